#include "support/guitestmain.h"
#include "support/modalanswer.h"
#include "support/modelbuilder.h"

#include "app/mainwindow.h"
#include "edit/history.h"
#include "mesh/mesh.h"
#include "panels/geometrygraph.h"
#include "panels/textureviewer.h"
#include "panels/treewidget.h"
#include "render/gfx.h"

#include <QDoubleSpinBox>
#include <QDrag>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <map>

namespace {

// The model of most cases, IDs in brackets, positions relative to the parent:
//
//   hull [0] (1,0,0)
//   +- turret [1] (0,2,0)
//   |  +- barrel [2] (0,0,3)
//   +- wing [3] (4,0,0)
//   flag [4] (0,0,-1)
const std::initializer_list<PartSketch> fivePieces = {{"hull", -1, {1, 0, 0}},
                                                      {"turret", 0, {0, 2, 0}},
                                                      {"barrel", 1, {0, 0, 3}},
                                                      {"wing", 0, {4, 0, 0}},
                                                      {"flag", -1, {0, 0, -1}}};

// Writes each item as name#ID, with its children in brackets by recursion and siblings parted by
// spaces. fivePieces gives hull#0(turret#1(barrel#2) wing#3) flag#4; an item without children gets
// no brackets.
QString itemsStructure(const QList<QTreeWidgetItem*>& items)
{
    QStringList parts;
    for (QTreeWidgetItem* item : items) {
        QString text = item->text(0) + '#' + item->text(1);
        if (item->childCount()) {
            QList<QTreeWidgetItem*> children;
            for (int i = 0; i < item->childCount(); ++i)
                children << item->child(i);
            text += '(' + itemsStructure(children) + ')';
        }
        parts << text;
    }
    return parts.join(' ');
}

// Every part's name, ID, relative and model position.
QString modelState()
{
    Mesh* root = Mesh::instance();
    // The nesting comes first, then one line per part, so comparing two such texts catches a
    // moved, renamed, renumbered or merged part.
    QStringList lines{treeStructure(root)};
    for (Mesh* p : root->getTree()) {
        // The model position adds up the offsets of the ancestors: barrel is at (1,0,0) + (0,2,0)
        // + (0,0,3) = (1,2,3).
        const Vec3 m = root->getPosition(p->ID);
        lines << QStringLiteral("%1 #%2 (%3 %4 %5) at (%6 %7 %8) %9 vertices")
                     .arg(p->name)
                     .arg(p->ID)
                     .arg(p->pos.x)
                     .arg(p->pos.y)
                     .arg(p->pos.z)
                     .arg(m.x)
                     .arg(m.y)
                     .arg(m.z)
                     .arg(p->vertex.size());
    }
    return lines.join('\n');
}

// Keyed by name because re-parenting changes the IDs. Names must be unique in the model, or a
// later part would overwrite an earlier one in the map.
std::map<QString, Vec3> modelPositions()
{
    std::map<QString, Vec3> placed;
    Mesh* root = Mesh::instance();
    for (Mesh* p : root->getTree())
        placed[p->name] = root->getPosition(p->ID);
    return placed;
}

} // namespace

// The geometry graph dock with real widgets: the tree it shows, selection both ways, its three
// buttons and re-parenting by dragging items with the mouse.
class TestGeometryGraph : public QObject
{
    Q_OBJECT

    MainWindow* window = nullptr;
    GeometryGraph* graph = nullptr;
    TreeWidget* tree = nullptr;
    QTemporaryDir folder;

    QString shown() const
    {
        QList<QTreeWidgetItem*> top;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            top << tree->topLevelItem(i);
        return itemsStructure(top);
    }

    // What a refused drop must leave exactly as it was: items, expansion, current and selected.
    QString treeState() const
    {
        QStringList lines{shown()};
        // The iterator also visits items inside closed branches, so a change hidden from view
        // still alters the text.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            lines << QStringLiteral("%1 %2 %3 %4")
                         .arg((*it)->text(0))
                         .arg((*it)->isExpanded())
                         .arg((*it)->isSelected())
                         .arg(*it == tree->currentItem());
        return lines.join('\n');
    }

    // The model in the form of shown().
    static QString modelShown(Mesh* first = Mesh::instance())
    {
        QStringList parts;
        // Follows next for siblings and recurses into child, without using the tree widget. The
        // result can therefore serve as an independent check of shown().
        for (Mesh* p = first; p; p = p->next) {
            QString text = p->name + '#' + QString::number(p->ID);
            parts << (p->child ? text + '(' + modelShown(p->child) + ')' : text);
        }
        return parts.join(' ');
    }

    // Searches names at every depth and returns the first match, or null when there is none. Most
    // callers use the result unchecked, so the name they pass has to be in the tree.
    QTreeWidgetItem* item(const QString& name) const
    {
        const QList<QTreeWidgetItem*> found =
            tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
        return found.isEmpty() ? nullptr : found.first();
    }

    void show(std::initializer_list<PartSketch> parts)
    {
        buildModel(parts);
        graph->refreshTree();
        // Items under a closed parent have no rectangle on screen, so everything is opened before
        // a case clicks or drags by item position.
        tree->expandAll();
        tree->clearSelection();
        // Selection is cleared on both sides, in the tree and in Gfx, so that nothing from the
        // case before carries over.
        Gfx::instance()->updateSelection(-1);
    }

    void click(const QString& name, Qt::KeyboardModifiers modifiers = {})
    {
        // visualItemRect() answers in viewport coordinates, which is why the click goes to the
        // viewport and not to the tree itself.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers,
                          tree->visualItemRect(item(name)).center());
    }

    void press(const char* button)
    {
        // The button is found by its object name, not its label. click() runs the handler
        // directly, so a modal dialog opened there holds this call until it is closed.
        graph->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    }

    // Drags the item `name` with the mouse and lets go at `target` (viewport coordinates). The
    // press and the first moves start the tree's own drag (its QDrag, its MIME data); the move to
    // the target and the release then reach that drag's event loop from a timer.
    bool drag(const QString& name, QPoint target)
    {
        // The events are sent to the native window, so both points are first mapped from the
        // viewport to the window.
        QWindow* handle = tree->window()->windowHandle();
        const auto inWindow = [this](QPoint p) {
            return tree->viewport()->mapTo(tree->window(), p);
        };
        const QPoint from = inWindow(tree->visualItemRect(item(name)).center());
        const QPoint to = inWindow(target);
        // A finished drag's QDrag may still wait for its deletion.
        const QList<QDrag*> earlier = tree->findChildren<QDrag*>();
        bool dropped = false;
        // The move that starts the drag may not return until the drag is over, as the drag runs
        // its own event loop. A timer still fires inside that loop and can finish the gesture from
        // there.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [&] {
            const QList<QDrag*> drags = tree->findChildren<QDrag*>();
            const auto isEarlier = [&](QDrag* d) { return earlier.contains(d); };
            // True also for an empty list, so the timer keeps waiting until a drag appears that
            // was not there at the start.
            if (std::all_of(drags.begin(), drags.end(), isEarlier))
                return;
            // Stopped before the mouse events, since handling them may run the timer again and
            // release the button twice.
            poll.stop();
            QTest::mouseMove(handle, to);
            QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
            dropped = true;
        });
        poll.start();
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        // One pixel more than the distance Qt asks for, so already the first move counts as the
        // start of a drag.
        const int step = QApplication::startDragDistance() + 1;
        for (int i = 1; i <= 4 && !dropped; ++i)
            QTest::mouseMove(handle, from + QPoint(i * step, 0));
        // True means that a drag began and the button was released at the target, not that the
        // drop was accepted; the refused drops return true as well. False means that no drag
        // started before the wait ran out.
        return QTest::qWaitFor([&] { return dropped; });
    }

    // The middle of an item means a drop onto it, making the dragged part its child. above() aims
    // one pixel below the top edge, which means a drop before the item, as its sibling.
    QPoint onto(const QString& name) const { return tree->visualItemRect(item(name)).center(); }
    QPoint above(const QString& name) const
    {
        const QRect r = tree->visualItemRect(item(name));
        return {r.center().x(), r.top() + 1};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        window = new MainWindow;
        graph = GeometryGraph::instance();
        tree = graph->findChild<TreeWidget*>(QStringLiteral("tree"));
        QVERIFY(tree);
        window->resize(900, 950);
        window->show();
        graph->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The right area is shared with the other docks: give the tree room for every part, so
        // that no drop point lies in the margin where a drag scrolls the view.
        window->resizeDocks({graph, TextureViewer::instance()}, {600, 200}, Qt::Vertical);
        QTRY_VERIFY(tree->viewport()->height() > 250);
    }

    void cleanupTestCase() { delete window; }

    void isARightDockWithItsTreeAndButtons()
    {
        QCOMPARE(graph->windowTitle(), QStringLiteral("Geometry Graph"));
        QCOMPARE(window->dockWidgetArea(graph), Qt::RightDockWidgetArea);
        QCOMPARE(graph->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        QCOMPARE(tree->headerItem()->text(0), QStringLiteral("Parts"));
        QCOMPARE(tree->headerItem()->text(1), QStringLiteral("ID"));
        QCOMPARE(tree->dragDropMode(), QAbstractItemView::InternalMove);
        QCOMPARE(tree->selectionMode(), QAbstractItemView::ExtendedSelection);
        const QList<QPushButton*> buttons = graph->findChildren<QPushButton*>();
        QStringList texts;
        for (QPushButton* b : buttons) {
            texts << b->text();
            QVERIFY(!b->icon().availableSizes().isEmpty()); // the image file was read
        }
        QCOMPARE(texts, QStringList({"&Rename", "&Delete", "&Merge", "Show &all"}));
    }

    void showsTheTopLevelOpenWithDepthFirstIds()
    {
        buildModel({{"hull", -1, {}}, {"left", 0, {}}, {"right", 0, {}}});
        graph->refreshTree();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* hull = tree->topLevelItem(0);
        QCOMPARE(hull->childCount(), 2);
        QCOMPARE(shown(), QStringLiteral("hull#0(left#1 right#2)"));
        // refreshTree() on a new model opens the top level only, which is why show() has to expand
        // the rest itself.
        QVERIFY(hull->isExpanded());
        QVERIFY(!hull->child(0)->isExpanded());

        buildModel(fivePieces);
        graph->refreshTree();
        // IDs run depth first: barrel, inside turret, gets 2 before wing, the next child of hull,
        // gets 3.
        QCOMPARE(shown(), QStringLiteral("hull#0(turret#1(barrel#2) wing#3) flag#4"));
    }

    // A rename, a delete and a merge rebuild the tree; the branches that were open stay open.
    void editsKeepTheTreesShape()
    {
        // The number after a name is the parent's place in this list, or -1 for the top level, so
        // flap with 4 belongs to wing. The list is in depth-first order, which makes each part's
        // place equal to its ID.
        buildModel({{"hull", -1, {}},
                    {"turret", 0, {}},
                    {"barrel", 1, {}},
                    {"gun", 2, {}},
                    {"wing", 0, {}},
                    {"flap", 4, {}},
                    {"flag", -1, {}}});
        graph->refreshTree();
        item("turret")->setExpanded(true);
        item("barrel")->setExpanded(true);
        Gfx::instance()->updateSelection(Mesh::instance()->getPieceByName("gun")->ID);
        {
            // The answer has to exist before the button is pressed, and it has to stay alive until
            // the dialog is done.
            auto asked = answerNextModal(QDialogButtonBox::Ok, QStringLiteral("cannon"));
            press("rename");
        }
        QVERIFY(item("hull")->isExpanded() && item("turret")->isExpanded());
        // The closed wing matters as much as the open branches: a rebuild that simply opened
        // everything would fail here.
        QVERIFY(item("barrel")->isExpanded() && !item("wing")->isExpanded());
        QCOMPARE(item("cannon")->text(1), QStringLiteral("3"));

        Gfx::instance()->updateSelection(Mesh::instance()->getPieceByName("flap")->ID);
        press("delete");
        QVERIFY(item("turret")->isExpanded() && item("barrel")->isExpanded());
        // With flap (5) gone, flag moves up from 6 to 5 while the parts before it keep their IDs.
        QCOMPARE(shown(), QStringLiteral("hull#0(turret#1(barrel#2(cannon#3)) wing#4) flag#5"));
    }

    void selectionFollowsBothWays()
    {
        show(fivePieces);
        QSignalSpy selected(graph, &GeometryGraph::objectSelected);
        click("wing");
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toInt(), 3);
        QCOMPARE(Gfx::instance()->selection(), 3);

        Gfx::instance()->updateSelection(2);
        QCOMPARE(tree->currentItem(), item("barrel"));
        // Cleared, no item keeps the look of a selection.
        Gfx::instance()->updateSelection(-1);
        QCOMPARE(tree->currentItem(), nullptr);
        QVERIFY(tree->selectedItems().isEmpty());
    }

    // A long name is shown whole (the column fits it), and in full in its tooltip.
    void namesAreShownWhole()
    {
        const QString name = QStringLiteral("a_rather_long_piece_name_of_a_big_unit_turret_barrel");
        buildModel({{"hull", -1, {}}});
        Mesh::instance()->name = name;
        graph->refreshTree();
        QTreeWidgetItem* hull = tree->topLevelItem(0);
        QCOMPARE(hull->toolTip(0), name);
        QVERIFY(tree->columnWidth(0) >= tree->fontMetrics().horizontalAdvance(name));
    }

    // The eye hides a part in the view only: no step of the history, nothing saved; "Show all"
    // brings every part back.
    void eyeHidesThePartInTheView()
    {
        show(fivePieces);
        const size_t steps = History::instance()->count();
        QTreeWidgetItem* turret = item("turret");
        const QPoint eye(tree->columnViewportPosition(2) + tree->columnWidth(2) / 2,
                         tree->visualItemRect(turret).center().y());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, eye);
        Mesh* part = Mesh::instance()->getMesh(1);
        QVERIFY(part->hiddenInView);
        QVERIFY(!Mesh::instance()->hiddenInView);
        QCOMPARE(History::instance()->count(), steps);
        graph->refreshTree();
        QVERIFY(Mesh::instance()->getMesh(1)->hiddenInView);
        press("showAll");
        QVERIFY(!Mesh::instance()->getMesh(1)->hiddenInView);
    }

    // The selected part's offset, typed, moves it as one step; the other coordinates keep
    // their exact values. Its counts are shown beside.
    void partPropertiesMoveThePart()
    {
        show(fivePieces);
        Mesh::instance()->getMesh(1)->pos.z = 0.123456f;
        Gfx::instance()->updateSelection(1);
        auto* x = graph->findChild<QDoubleSpinBox*>(QStringLiteral("offsetX"));
        auto* y = graph->findChild<QDoubleSpinBox*>(QStringLiteral("offsetY"));
        QVERIFY(x && y && x->isEnabled());
        QCOMPARE(y->value(), 2.0);
        QCOMPARE(graph->findChild<QLabel*>(QStringLiteral("partCounts"))->text(),
                 QStringLiteral("vertices: 3, triangles: 1, textures: 0"));
        x->setValue(1.5);
        const Mesh* turret = Mesh::instance()->getMesh(1);
        QCOMPARE(turret->pos, Vec3(1.5f, 2.0f, 0.123456f));
        QCOMPARE(History::instance()->undoText(), QStringLiteral("move part"));
        History::instance()->undo();
        QCOMPARE(Mesh::instance()->getMesh(1)->pos.x, 0.0f);
        QCOMPARE(x->value(), 0.0);
        Gfx::instance()->updateSelection(-1);
        QVERIFY(!x->isEnabled());
    }

    // A chain of parts far deeper than the view can open: selecting its last part makes that
    // item current (without opening the branches above it), a shallow part is still scrolled
    // into view, and "*" opens no more levels than the view can lay out.
    void aPartDeepInALongChainBecomesCurrent()
    {
        constexpr int length = 100000;
        Mesh* root = Mesh::instance();
        root->clearModel();
        Mesh* part = root;
        for (int i = 0; i < length; ++i) {
            part->vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
            part->index = {0, 1, 2};
            // No child is made in the last round, so the chain has exactly `length` parts, with
            // IDs 0 to length - 1.
            if (i + 1 < length)
                part = part->child = new Mesh;
        }
        root->computeInfo();
        graph->refreshTree();
        Gfx::instance()->updateSelection(length - 1);
        QCOMPARE(tree->currentItem()->text(1), QString::number(length - 1));
        Gfx::instance()->updateSelection(3);
        QCOMPARE(tree->currentItem()->text(1), QStringLiteral("3"));
        QVERIFY(tree->currentItem()->parent()->isExpanded());
        // "*" on the first part opens its branches as deep as the view can lay them out.
        tree->setCurrentItem(tree->topLevelItem(0));
        QTest::keyClick(tree, Qt::Key_Asterisk);
        QTreeWidgetItem* below = tree->topLevelItem(0);
        // The items at depth 0 up to deepestShown - 1 must be open. After the loop `below` is the
        // item at depth deepestShown, and its child must still be closed. The chain has to be
        // longer than that for the child to exist.
        for (int i = 0; i < TreeWidget::deepestShown; ++i) {
            QVERIFY(below->isExpanded());
            below = below->child(0);
        }
        QVERIFY(!below->child(0)->isExpanded());
        QTest::qWait(50); // the view lays itself out and paints with the chain in it
        // The long chain is removed at once so that the following cases do not start with it in
        // the tree.
        root->clearModel();
        graph->refreshTree();
    }

    void aClickWithTwoSelectedEmitsNothing()
    {
        show(fivePieces);
        click("turret");
        Gfx::instance()->updateSelection(1);
        // Made after the first click, so only the Ctrl click is watched. That click leaves two
        // items selected, and the viewport must keep the single part it had.
        QSignalSpy selected(graph, &GeometryGraph::objectSelected);
        click("wing", Qt::ControlModifier);
        QCOMPARE(tree->selectedItems().size(), 2);
        QCOMPARE(selected.count(), 0);
        QCOMPARE(Gfx::instance()->selection(), 1);
    }

    void rename_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cancelled") << false << "gun"
                                   << "turret";
        QTest::newRow("empty name") << true << ""
                                    << "";
        QTest::newRow("new name") << true << "gun"
                                  << "gun";
    }
    void rename()
    {
        QFETCH(bool, accept);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        show(fivePieces);
        Gfx::instance()->updateSelection(1);
        auto asked =
            answerNextModal(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel, typed);
        press("rename");
        QVERIFY(asked->seen);
        QCOMPARE(asked->title, QStringLiteral("Object name"));
        QCOMPARE(asked->text, QStringLiteral("enter new name"));
        // The field starts with the current name, selected: typing replaces it.
        QCOMPARE(asked->shownValue, QStringLiteral("turret"));
        QCOMPARE(asked->shownSelected, QStringLiteral("turret"));
        QCOMPARE(Mesh::instance()->getMesh(1)->name, expected);
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), expected);
    }

    void renameWithoutSelectionAsksNothing()
    {
        show(fivePieces);
        // No answer is arranged here, because without a selection no dialog may open and press()
        // must return by itself.
        press("rename");
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(Mesh::instance()->getMesh(1)->name, QStringLiteral("turret"));
    }

    void deleteRemovesTheSelectedPart()
    {
        show(fivePieces);
        Gfx::instance()->updateSelection(1);
        press("delete");
        // barrel goes together with its parent turret.
        QCOMPARE(treeStructure(Mesh::instance()), QStringLiteral("hull(wing) flag"));
        QCOMPARE(shown(), QStringLiteral("hull#0(wing#1) flag#2"));
        // The number must be dropped because IDs have moved up: 1 was turret and would now mean
        // wing.
        QCOMPARE(Gfx::instance()->selection(), -1);
    }

    // F2 renames and Delete deletes the selected part, pressed in the tree.
    void keysRenameAndDelete()
    {
        show(fivePieces);
        Gfx::instance()->updateSelection(1);
        auto asked = answerNextModal(QDialogButtonBox::Ok, QStringLiteral("gun"));
        QTest::keyClick(tree, Qt::Key_F2);
        QVERIFY(asked->seen);
        QCOMPARE(Mesh::instance()->getMesh(1)->name, QStringLiteral("gun"));
        QTest::keyClick(tree, Qt::Key_Delete);
        QCOMPARE(treeStructure(Mesh::instance()), QStringLiteral("hull(wing) flag"));
    }

    void deleteWithNothingSelectedDoesNothing()
    {
        show(fivePieces);
        const QString model = modelState();
        const QString items = treeState();
        press("delete");
        QCOMPARE(modelState(), model);
        QCOMPARE(treeState(), items);
    }

    void mergeOfPartsWithDifferentParentsIsRefused()
    {
        show(fivePieces);
        click("turret");
        // turret is a child of hull while flag is at the top level, so the two have different
        // parents.
        click("flag", Qt::ControlModifier);
        const QString model = modelState();
        auto box = answerNextModal(QDialogButtonBox::Ok);
        press("merge");
        QVERIFY(box->seen);
        QCOMPARE(box->title, QStringLiteral("Merging error"));
        QCOMPARE(box->text,
                 QStringLiteral("Could not merge selected objects. You must select "
                                "objects with the same parent"));
        QCOMPARE(modelState(), model);
    }

    void mergeOfSiblingsMergesIntoTheFirstSelected()
    {
        show(fivePieces);
        // wing is clicked first although turret stands above it in the tree. This shows that the
        // order of selection, not the order in the tree, decides which part survives.
        click("wing");
        click("turret", Qt::ControlModifier);
        press("merge");
        Mesh* root = Mesh::instance();
        QCOMPARE(treeStructure(root), QStringLiteral("hull(wing(barrel)) flag"));
        QCOMPARE(shown(), QStringLiteral("hull#0(wing#1(barrel#2)) flag#3"));
        // The surviving part holds the vertices of both.
        QCOMPARE(root->getMesh(1)->vertex.size(), size_t(6));
        // barrel stays where it was: at (1,2,3) in the model.
        QCOMPARE(root->getPosition(2), Vec3(1, 2, 3));
        QCOMPARE(Gfx::instance()->selection(), -1);
        QVERIFY(tree->selectedItems().isEmpty());
    }

    void mergeWithTheRootSelectedSecondLeavesAValidRoot()
    {
        show(fivePieces);
        click("flag");
        // hull is the root object and is selected second, so it is the part that disappears. flag
        // has to take over as root and adopt hull's children.
        click("hull", Qt::ControlModifier);
        press("merge");
        Mesh* root = Mesh::instance();
        QCOMPARE(treeStructure(root), QStringLiteral("flag(turret(barrel) wing)"));
        QCOMPARE(shown(), QStringLiteral("flag#0(turret#1(barrel#2) wing#3)"));
        QCOMPARE(root->vertex.size(), size_t(6));
        QCOMPARE(root->getPosition(2), Vec3(1, 2, 3));
        // The model goes on working from its new root.
        auto discard = answerNextModal(QDialogButtonBox::Discard);
        window->newMesh();
        QVERIFY(Mesh::instance()->isEmptyModel());
        // An empty model still has its root, which the tree shows as one item.
        QCOMPARE(tree->topLevelItemCount(), 1);
    }

    void dropOntoAPartKeepsEveryPartInPlace()
    {
        show(fivePieces);
        const std::map<QString, Vec3> before = modelPositions();
        QVERIFY(drag("barrel", onto("wing")));
        QCOMPARE(treeStructure(Mesh::instance()), QStringLiteral("hull(turret wing(barrel)) flag"));
        QCOMPARE(shown(), QStringLiteral("hull#0(turret#1 wing#2(barrel#3)) flag#4"));
        // The part's place in the model must not change, so its relative position has to make up
        // for the new parent.
        QCOMPARE(modelPositions(), before);
        // barrel was at (1,2,3) in the model and wing is at (1,0,0) + (4,0,0) = (5,0,0), so
        // barrel's new offset is (1,2,3) - (5,0,0) = (-4,2,3).
        QCOMPARE(Mesh::instance()->getMesh(3)->pos, Vec3(-4, 2, 3));
    }

    void dropKeepsTheSelectionNumber()
    {
        show(fivePieces);
        Gfx::instance()->updateSelection(3); // wing
        QVERIFY(drag("barrel", onto("wing")));
        // The selection is a number, not a part. After the drop wing has ID 2 and barrel 3, so the
        // unchanged 3 now selects barrel.
        QCOMPARE(Gfx::instance()->selection(), 3);
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("barrel"));
    }

    void childDroppedBeforeTheRootBecomesTheRoot()
    {
        show(fivePieces);
        Mesh* oldRoot = Mesh::instance();
        const std::map<QString, Vec3> before = modelPositions();
        QVERIFY(drag("turret", above("hull")));
        // Fetched again because the drop makes another object the root; oldRoot still points to
        // hull.
        Mesh* root = Mesh::instance();
        QCOMPARE(root->name, QStringLiteral("turret"));
        QCOMPARE(root->next, oldRoot);
        QCOMPARE(treeStructure(root), QStringLiteral("turret(barrel) hull(wing) flag"));
        QCOMPARE(shown(), QStringLiteral("turret#0(barrel#1) hull#2(wing#3) flag#4"));
        QCOMPARE(modelPositions(), before);

        // The old root is an ordinary part now: New and Open delete it with the rest.
        auto discard = answerNextModal(QDialogButtonBox::Discard);
        window->newMesh();
        QVERIFY(Mesh::instance()->isEmptyModel());
        QCOMPARE(tree->topLevelItemCount(), 1);

        show(fivePieces);
        const QString file = folder.filePath(QStringLiteral("five.vlx"));
        // Saved before the drag, so loading must bring back the original nesting and not the one
        // left by the drop.
        QVERIFY(Mesh::instance()->saveVLX(file).isOk());
        QVERIFY(drag("turret", above("hull")));
        // Stands in for the file dialog, so loadMesh() gets the path without asking anyone.
        window->askOpenFileName = [&](const QString&, const QString&) { return file; };
        auto discardAgain = answerNextModal(QDialogButtonBox::Discard);
        window->loadMesh();
        QCOMPARE(treeStructure(Mesh::instance()), QStringLiteral("hull(turret(barrel) wing) flag"));
        QCOMPARE(shown(), QStringLiteral("hull#0(turret#1(barrel#2) wing#3) flag#4"));
        // Shown as a loaded model, although the root object is no longer the one it started with.
        QVERIFY(item("hull")->isExpanded() && !item("turret")->isExpanded());
    }

    void dragOfSeveralItemsKeepsModelAndTreeAlike()
    {
        // A part and its own child dragged together: where each lands is the view's own
        // business; the model must end up as the tree shows it, every part in place.
        show(fivePieces);
        click("turret");
        click("barrel", Qt::ControlModifier);
        click("wing", Qt::ControlModifier);
        const std::map<QString, Vec3> before = modelPositions();
        // Pressing on an item that is already selected keeps the whole selection, so all three
        // parts take part in the drag.
        QVERIFY(drag("turret", onto("flag")));
        QCOMPARE(shown(), modelShown());
        // Tree and model would also agree if nothing had moved, so this demands that the drop
        // changed the nesting.
        QVERIFY(treeStructure(Mesh::instance())
                != QStringLiteral("hull(turret(barrel) wing) flag"));
        QCOMPARE(modelPositions(), before);
    }

    void refusedDropsChangeNothing_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        // In both rows a part would end up inside itself. Moving hull under barrel, for example,
        // would make a loop that no walk over the tree could leave.
        QTest::newRow("onto itself") << "turret"
                                     << "turret";
        QTest::newRow("into its own subtree") << "hull"
                                              << "barrel";
    }
    void refusedDropsChangeNothing()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        show(fivePieces);
        tree->collapseItem(item("wing"));
        click(dragged); // the press that starts the drag selects the item
        // Both snapshots are taken after the click, which itself changes the selected and current
        // item.
        const QString model = modelState();
        const QString items = treeState();
        Mesh* root = Mesh::instance();
        QVERIFY(drag(dragged, onto(target)));
        // Compares the root object itself, which the two texts cannot tell apart from an equal
        // copy.
        QCOMPARE(Mesh::instance(), root);
        QCOMPARE(modelState(), model);
        QCOMPARE(treeState(), items);
    }

    void dropOnAStaleTreeShowsTheModelAgain()
    {
        show(fivePieces);
        // A part added behind the tree's back: the items no longer name every part.
        Mesh* root = Mesh::instance();
        root->getMesh(3)->next = new Mesh;
        root->getMesh(3)->next->name = QStringLiteral("fin");
        // Renumbers the model but not the items: fin becomes 4 and flag 5, while the tree still
        // shows flag as 4.
        root->computeInfo();
        const QString model = modelState();
        QVERIFY(drag("barrel", onto("wing")));
        // The drop is discarded because the items no longer match the parts. The model stays as it
        // is and the tree is rebuilt from it, now including fin.
        QCOMPARE(modelState(), model);
        QCOMPARE(shown(), QStringLiteral("hull#0(turret#1(barrel#2) wing#3 fin#4) flag#5"));
    }
};

VELDRIMAX_GUI_TEST_MAIN(TestGeometryGraph)
#include "tst_geometrygraph.moc"
