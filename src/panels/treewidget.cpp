/*
 * Reports what the user does in the tree of parts as signals. A drop is judged by comparing
 * placements() before and after it, while delete and rename are only requested, not carried out
 * here.
 */
#include "treewidget.h"

#include <QDropEvent>
#include <QKeyEvent>

#include <deque>

TreeWidget::TreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(3);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

// Walks the tree level by level, so a parent comes before its children: A with child B, then
// top-level C, gives A, C, B. Column 1 holds the part's id; -1 stands for no parent.
std::vector<PartPlacement> TreeWidget::placements() const
{
    std::vector<PartPlacement> arrangement;
    std::deque<QTreeWidgetItem*> pending;
    for (int i = 0; i < topLevelItemCount(); ++i)
        pending.push_back(topLevelItem(i));
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.front();
        pending.pop_front();
        QTreeWidgetItem* parent = item->parent();
        arrangement.push_back({item->text(1).toInt(), parent ? parent->text(1).toInt() : -1});
        for (int i = 0; i < item->childCount(); ++i)
            pending.push_back(item->child(i));
    }
    return arrangement;
}

void TreeWidget::dropEvent(QDropEvent* event)
{
    // The view moves the items itself (or refuses the drop: onto an item's own subtree, outside
    // the items); only a changed arrangement is passed on to the model.
    const std::vector<PartPlacement> before = placements();
    QTreeWidget::dropEvent(event);
    if (placements() != before)
        emit itemsMoved();
}

// Counting stops at deepestShown + 1, enough to tell that an item lies too deep.
int TreeWidget::depth(const QTreeWidgetItem* item)
{
    int above = 0;
    for (const QTreeWidgetItem* p = item->parent(); p && above <= deepestShown; p = p->parent())
        ++above;
    return above;
}

void TreeWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_F2) {
        event->accept();
        if (event->key() == Qt::Key_Delete)
            emit deleteRequested();
        else
            emit renameRequested();
        return;
    }
    QTreeWidgetItem* item = currentItem();
    if (event->key() != Qt::Key_Asterisk || !item) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    // An item at depth 1 gets deepestShown - 1 further levels. The test matters because
    // expandRecursively() takes -1 as "no limit".
    const int levels = deepestShown - depth(item);
    if (levels >= 0)
        expandRecursively(indexFromItem(item), levels);
    event->accept();
}
