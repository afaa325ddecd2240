#pragma once

#include <QDockWidget>
#include <QList>
#include <QPointer>

class Mesh;
class PartProperties;
class QTreeWidgetItem;
class TreeWidget;

// The dock that shows the model's part tree (name and ID of every part), selects parts, renames,
// deletes and merges them, and re-parents them by drag and drop. Items name their parts only by
// the ID in column 1; the tree is rebuilt from the model after every change.
class GeometryGraph : public QDockWidget
{
    Q_OBJECT

public:
    // Made by the main window, in its dock area.
    explicit GeometryGraph(QWidget* parent);
    // The graph the main window made; null before it and after the window is gone.
    static GeometryGraph* instance() { return current; }

signals:
    void objectSelected(int ID);

public slots:
    // Shows the model's tree again, keeping the items that were open open and the scroll
    // position.
    void refreshTree();
    // Shows a newly loaded model, its top-level parts open one level.
    void showLoadedModel();
    // An item was clicked: selects its part, unless several items are being gathered for a merge.
    void updateSelection(QTreeWidgetItem* item, int column);
    // Makes the item of part `id` current; -1 or an unknown ID changes nothing.
    void updateSelectionID(int id);
    void deleteSelection();
    void renameSelection();
    void mergeSelection();
    // Clears every part's "hidden in the view" (the eyes of column 2).
    void showAllParts();
    // Shows the selected part's offset and counts again, after a change made elsewhere (a drag
    // in the viewport).
    void showSelectedPart();

private:
    static inline QPointer<GeometryGraph> current;

    void rebuildTree();
    // Every column as wide as its texts (the names in full).
    void fitColumns();
    // The eye of column 2: open while the part is drawn, dimmed while it is hidden.
    void showVisibility(QTreeWidgetItem* item, const Mesh& part);
    QList<int> selectedIDs() const;
    // Makes `item` current, scrolled into view unless it lies too deep to be shown.
    void makeCurrent(QTreeWidgetItem* item);
    // The model follows a drop in the tree.
    void rearrangeModel();

    static constexpr int eyeColumn = 2;
    TreeWidget* tree = nullptr;
    PartProperties* properties = nullptr;
};
