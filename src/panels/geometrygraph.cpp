#include "geometrygraph.h"

#include "edit/commands.h"
#include "edit/history.h"
#include "partproperties.h"
#include "programicon.h"
#include "treewidget.h"

#include "mesh/mesh.h"
#include "render/gfx.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <deque>

GeometryGraph::GeometryGraph(QWidget* parent) : QDockWidget(parent)
{
    current = this;
    setObjectName(QStringLiteral("geometryGraph"));
    setWindowTitle(tr("Geometry Graph"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    tree = new TreeWidget;
    tree->setObjectName(QStringLiteral("tree"));
    tree->setHeaderLabels({tr("Parts"), tr("ID"), QString()});
    tree->headerItem()->setIcon(eyeColumn, programIcon("view"));
    tree->headerItem()->setToolTip(eyeColumn, tr("Shown in the view"));
    // The names take the room they need; the tree scrolls sideways when the dock is narrower.
    tree->header()->setStretchLastSection(false);
    connect(tree, &QTreeWidget::itemExpanded, this, &GeometryGraph::fitColumns);
    connect(tree, &QTreeWidget::itemClicked, this, &GeometryGraph::updateSelection);
    connect(tree, &TreeWidget::itemsMoved, this, &GeometryGraph::rearrangeModel);
    layout->addWidget(tree);
    connect(tree, &TreeWidget::deleteRequested, this, &GeometryGraph::deleteSelection);
    connect(tree, &TreeWidget::renameRequested, this, &GeometryGraph::renameSelection);

    // Two by two, so the dock can stay narrow.
    auto* buttons = new QGridLayout;
    const auto addButton = [&](const char* icon, const QString& text, const char* name,
                               void (GeometryGraph::*slot)()) {
        auto* button = new QPushButton(programIcon(icon), text);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, slot);
        const int n = buttons->count();
        buttons->addWidget(button, n / 2, n % 2);
    };
    addButton("rename", tr("&Rename"), "rename", &GeometryGraph::renameSelection);
    addButton("delete", tr("&Delete"), "delete", &GeometryGraph::deleteSelection);
    addButton("merge", tr("&Merge"), "merge", &GeometryGraph::mergeSelection);
    addButton("view", tr("Show &all"), "showAll", &GeometryGraph::showAllParts);
    layout->addLayout(buttons);
    properties = new PartProperties;
    connect(properties, &PartProperties::partMoved, Gfx::instance(), &Gfx::updateGL);
    layout->addWidget(properties);
    setWidget(content);
}

namespace {

// Items remember their part's address (never followed, only compared), so the tree's shape
// survives a rebuild whatever the renumbering.
quintptr partKey(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::UserRole).value<quintptr>();
}

} // namespace

void GeometryGraph::refreshTree()
{
    QSet<quintptr> expanded;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->isExpanded())
            expanded.insert(partKey(*it));
    const int scrolled = tree->verticalScrollBar()->value();
    rebuildTree();
    if (!expanded.isEmpty())
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (expanded.contains(partKey(*it)))
                (*it)->setExpanded(true);
    tree->verticalScrollBar()->setValue(scrolled);
}

void GeometryGraph::showLoadedModel()
{
    rebuildTree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tree->topLevelItem(i)->setExpanded(true);
}

void GeometryGraph::rebuildTree()
{
    tree->clear();
    // Breadth-first, so that every item is made under a parent item that is not yet in the view
    // and the top level is inserted in one go: adding items to a shown tree one by one is slow.
    struct Pending
    {
        Mesh* part;
        QTreeWidgetItem* parent;
    };
    std::deque<Pending> pending{{Mesh::instance(), nullptr}};
    QList<QTreeWidgetItem*> topLevel;
    while (!pending.empty()) {
        const Pending p = pending.front();
        pending.pop_front();
        auto* item = new QTreeWidgetItem(p.parent, {p.part->name, QString::number(p.part->ID)});
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(p.part)));
        item->setToolTip(0, p.part->name);
        showVisibility(item, *p.part);
        if (!p.parent)
            topLevel.append(item);
        if (p.part->child)
            pending.push_back({p.part->child, item});
        if (p.part->next)
            pending.push_back({p.part->next, p.parent});
    }
    tree->insertTopLevelItems(0, topLevel);
    fitColumns();
    properties->showPart(Gfx::instance()->selection());
    tree->update();
}

void GeometryGraph::updateSelection(QTreeWidgetItem* item, int column)
{
    if (column == eyeColumn) {
        if (Mesh* part = Mesh::instance()->getMesh(item->text(1).toInt())) {
            part->hiddenInView = !part->hiddenInView;
            showVisibility(item, *part);
            Gfx::instance()->updateGL();
        }
    }
    if (tree->selectedItems().size() == 1)
        emit objectSelected(item->text(1).toInt());
}

void GeometryGraph::updateSelectionID(int id)
{
    properties->showPart(id);
    // No part selected: no item looks selected either.
    if (id < 0) {
        tree->clearSelection();
        tree->setCurrentItem(nullptr);
        return;
    }
    // The first item in pre-order whose ID text is exactly `id`. The iterator keeps its own
    // stack, so any depth of the tree is searched.
    const QString text = QString::number(id);
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(1) == text) {
            makeCurrent(*it);
            return;
        }
    }
}

void GeometryGraph::showVisibility(QTreeWidgetItem* item, const Mesh& part)
{
    static const QIcon eye = programIcon("view");
    item->setIcon(eyeColumn, part.hiddenInView ? QIcon(eye.pixmap(16, QIcon::Disabled)) : eye);
    item->setToolTip(eyeColumn,
                     part.hiddenInView ? tr("Hidden in the view: click to show")
                                       : tr("Shown in the view: click to hide"));
}

void GeometryGraph::showAllParts()
{
    for (Mesh* part : Mesh::instance()->getTree())
        part->hiddenInView = false;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (const Mesh* part = Mesh::instance()->getMesh((*it)->text(1).toInt()))
            showVisibility(*it, *part);
    Gfx::instance()->updateGL();
}

void GeometryGraph::fitColumns()
{
    for (int column = 0; column < tree->columnCount(); ++column)
        tree->resizeColumnToContents(column);
}

void GeometryGraph::showSelectedPart()
{
    properties->showPart(Gfx::instance()->selection());
}

void GeometryGraph::makeCurrent(QTreeWidgetItem* item)
{
    // Scrolling to an item opens every branch above it: an item deeper than the tree opens
    // branches becomes current without being scrolled to.
    const bool scroll = tree->hasAutoScroll();
    tree->setAutoScroll(scroll && TreeWidget::depth(item) <= TreeWidget::deepestShown);
    tree->setCurrentItem(item);
    tree->setAutoScroll(scroll);
}

void GeometryGraph::deleteSelection()
{
    Gfx* gfx = Gfx::instance();
    const int selected = gfx->selection();
    if (selected < 0)
        return;
    History::record(tr("delete part"), [&] {
        deletePart(selected);
        gfx->updateSelection(-1);
    });
    refreshTree();
    gfx->updateGL();
}

void GeometryGraph::renameSelection()
{
    const Mesh* selected = Mesh::instance()->getMesh(Gfx::instance()->selection());
    if (!selected)
        return;
    bool accepted = false;
    // The dialog shows the current name selected, so typing replaces it.
    const QString name = QInputDialog::getText(this, tr("Object name"), tr("enter new name"),
                                               QLineEdit::Normal, selected->name, &accepted);
    // Looked up once the dialog is answered: the part is named by its ID at that moment.
    Mesh* part = Mesh::instance()->getMesh(Gfx::instance()->selection());
    if (accepted && part)
        History::record(tr("rename part"), [&] { part->name = name; });
    refreshTree();
}

void GeometryGraph::mergeSelection()
{
    const QList<int> ids = selectedIDs();
    if (ids.isEmpty())
        return;
    Gfx* gfx = Gfx::instance();
    bool merged = false;
    History::record(tr("merge parts"), [&] {
        merged = mergeSiblings(ids);
        if (merged)
            gfx->updateSelection(-1);
    });
    if (!merged) {
        QMessageBox::critical(this, tr("Merging error"),
                              tr("Could not merge selected objects. You must select objects "
                                 "with the same parent"),
                              QMessageBox::Ok);
        return;
    }
    refreshTree();
    gfx->updateGL();
}

QList<int> GeometryGraph::selectedIDs() const
{
    QList<int> ids;
    for (const QTreeWidgetItem* item : tree->selectedItems())
        ids.append(item->text(1).toInt());
    return ids;
}

void GeometryGraph::rearrangeModel()
{
    // When the items no longer match the model's parts nothing changes: the tree shows the
    // model again.
    History::record(tr("move parts in the tree"), [this] { arrangeParts(tree->placements()); });
    refreshTree();
    Gfx* gfx = Gfx::instance();
    // The selection keeps its number, which may now name another part.
    updateSelectionID(gfx->selection());
    gfx->updateGL();
}
