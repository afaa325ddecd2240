#pragma once

#include <QLayout>
#include <QList>

// A layout that places its items left to right at their size hints and wraps them into further
// rows when the width runs out; a row always takes at least one item, however narrow the
// rectangle. Items keep the insertion order, and the layout owns them.
class FlowLayout : public QLayout
{
    Q_OBJECT

public:
    // `margin` -1 takes the style's default.
    FlowLayout(QWidget* parent, int margin, int spacing);
    explicit FlowLayout(int spacing);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    Qt::Orientations expandingDirections() const override;
    // Large enough for the largest item's minimum size, plus the margins.
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    // Null outside 0 .. count() - 1.
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    // Places the items in `rect` (or only measures, with `testOnly`); returns the height used.
    int doLayout(const QRect& rect, bool testOnly) const;

    QList<QLayoutItem*> items;
};
