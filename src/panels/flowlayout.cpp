#include "flowlayout.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, int margin, int spacing) : QLayout(parent)
{
    setContentsMargins(margin, margin, margin, margin);
    setSpacing(spacing);
}

FlowLayout::FlowLayout(int spacing)
{
    setSpacing(spacing);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items.append(item);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

QSize FlowLayout::minimumSize() const
{
    // From an empty size rather than an invalid one (-1, -1), so that an empty layout needs
    // exactly its margins.
    QSize size(0, 0);
    for (const QLayoutItem* item : items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < items.size() ? items.takeAt(index) : nullptr;
}

int FlowLayout::count() const
{
    return items.size();
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), true);
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

namespace {

// What the style puts between two push buttons, of the item's widget or else of the layout's; a
// style that names no such spacing (-1) adds nothing.
int styleSpacing(const QLayoutItem* item, const QWidget* parent, Qt::Orientation orientation)
{
    const QWidget* widget = item->widget() ? item->widget() : parent;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    return std::max(
        0, style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, orientation));
}

} // namespace

// The space between two items is the layout's spacing plus the style's.
int FlowLayout::doLayout(const QRect& rect, bool testOnly) const
{
    int x = rect.x();
    int y = rect.y();
    int lineHeight = 0;
    for (QLayoutItem* item : items) {
        const int spaceX = spacing() + styleSpacing(item, parentWidget(), Qt::Horizontal);
        const int spaceY = spacing() + styleSpacing(item, parentWidget(), Qt::Vertical);
        const QSize hint = item->sizeHint();
        // An item fits when its last column is inside the rectangle.
        if (x + hint.width() > rect.x() + rect.width() && lineHeight > 0) {
            x = rect.x();
            y += lineHeight + spaceY;
            lineHeight = 0;
        }
        if (!testOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + spaceX;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y();
}
