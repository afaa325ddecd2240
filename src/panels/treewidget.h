#pragma once

#include "mesh/reparent.h"

#include <QTreeWidget>

#include <vector>

// The geometry graph's tree: one item per part, the part's ID as the text of column 1 (column 2
// holds the eye that hides the part in the view). Items are
// rearranged by dragging them inside the tree; the parts follow through itemsMoved().
class TreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TreeWidget(QWidget* parent = nullptr);

    // The arrangement the items show, read from their ID texts: top-level items first, then the
    // children of each item breadth-first, every list in the order shown.
    std::vector<PartPlacement> placements() const;

    // The view lays out an open branch with one nested call per level, so in a long chain of
    // parts it never opens branches deeper than this (that would exhaust the stack).
    static constexpr int deepestShown = 1000;
    // How many items lie above `item`, counted up to deepestShown + 1.
    static int depth(const QTreeWidgetItem* item);

signals:
    // A drop has rearranged the items.
    void itemsMoved();
    // Delete and F2, the usual keys of a list of things.
    void deleteRequested();
    void renameRequested();

protected:
    void dropEvent(QDropEvent* event) override;
    // "*" opens the current item's branches down to deepestShown only; Delete and F2 ask for
    // their commands.
    void keyPressEvent(QKeyEvent* event) override;
};
