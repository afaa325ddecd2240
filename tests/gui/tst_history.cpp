/*
 * Drives the editor through its main window, docks, menus and simulated mouse input, and checks
 * that commands can be undone and redone, that unsaved work is asked about, and that files open by
 * name, by drop and from the recent list. Tests typically build a small model, run a command, then
 * compare serialized bytes, the step count, the selection, the file name or the window title with
 * what they were. The window, its history and the single model are shared by all tests, so step
 * counts are compared with a count taken earlier in the same test. Replies to modal dialogs are
 * set up before the command that opens them. Two tests replace the window and must fetch the
 * history again.
 */
#include "support/guitestmain.h"
#include "support/modalanswer.h"
#include "support/modelbuilder.h"

#include "app/mainwindow.h"
#include "edit/history.h"
#include "mesh/mesh.h"
#include "panels/animation.h"
#include "panels/geometrygraph.h"
#include "panels/imagelistview.h"
#include "panels/shadereditor.h"
#include "panels/surfaceproperties.h"
#include "panels/treewidget.h"
#include "render/gfx.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>

#include <functional>
#include <map>

namespace {

// The model as a file holds it, textures and program sources included, then which parts have
// a built program (the file keeps the sources only).
QByteArray savedBytes()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const Outcome written = Mesh::instance()->writeVLX(&buffer);
    // A failed write returns its message in place of model bytes, so a comparison that goes wrong
    // shows the reason.
    if (!written.isOk())
        return "not writable: " + written.message.toUtf8();
    // One character per part, in tree order. Without these marks, an undo that brought back the
    // sources but lost the built program would still compare equal.
    for (const Mesh* part : Mesh::instance()->getTree())
        buffer.putChar(part->shader.loaded ? 'B' : '-');
    return buffer.data();
}

// The single odd pixel at the corner makes the picture asymmetric; with one plain colour, a
// flipped texture would have the same bytes as before and the flip test would see no change.
QImage picture(QRgb colour)
{
    QImage image(8, 4, QImage::Format_ARGB32);
    image.fill(colour);
    image.setPixel(0, 0, qRgba(1, 2, 3, 255));
    return image;
}

// Delivers the event at once, without the event queue, so its effect is there when this returns.
// `button` is the one that caused the event and `held` the state after it: a move has no causing
// button, and a release has nothing held any more.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A drag with one button from press to release, through several moves.
void dragInViewport(Qt::MouseButton button, int steps)
{
    Gfx* gfx = Gfx::instance();
    const QPoint start(gfx->width() / 2, gfx->height() / 2);
    sendMouse(gfx, QEvent::MouseButtonPress, start, button, button);
    // Runs `steps` + 1 times, the first move being at the press point itself. With 4 steps the
    // offsets go from (0, 0) to (20, 12), and the release below comes at that same last point.
    for (int i = 0; i <= steps; ++i)
        sendMouse(gfx, QEvent::MouseMove, start + QPoint(5 * i, 3 * i), Qt::NoButton, button);
    sendMouse(gfx, QEvent::MouseButtonRelease, start + QPoint(5 * steps, 3 * steps), button,
              Qt::NoButton);
}

// Replies that press `buttons` in turn; an input dialog is accepted with what it offers.
QList<ModalReply> pressing(const QList<QDialogButtonBox::StandardButton>& buttons)
{
    // The empty text in each reply is what leaves an input dialog with its own value.
    QList<ModalReply> replies;
    for (QDialogButtonBox::StandardButton button : buttons)
        replies.append({button, QString()});
    return replies;
}

// Gives null when the dock has no child with both this object name and this type, so a renamed
// control shows up as a crash in the test that uses it.
template <class T>
T* surfaceControl(const char* name)
{
    return SurfaceProperties::instance()->findChild<T*>(QLatin1String(name));
}

// Presses a texture command of the surface dock on the hull's texture `index`.
std::function<void()> textureCommand(const char* button, int index, int dialogs = 0)
{
    // Only packs the command; it runs later, once the fixture exists. The button name is kept as a
    // bare pointer, which holds for the string literals passed in.
    return [button, index, dialogs] {
        SurfaceProperties::instance()->refreshGUI(); // the fixture was built under the dock
        // The selection comes before the click because the commands act on the selected thumbnail.
        surfaceControl<ImageListView>("thumbnails")->selectIndex(index);
        // One default reply for each dialog the command opens, for example two for a new texture
        // and none for a flip. The object has to stay alive until the click has returned.
        const auto answers = answerModals(QList<ModalReply>(dialogs));
        surfaceControl<QPushButton>(button)->click();
    };
}

// Looked up on each call instead of being stored, so no pointer to the control is kept from one
// test to the next.
QDoubleSpinBox* angle0X()
{
    return Animation::instance()->findChild<QDoubleSpinBox*>(QStringLiteral("angle0X"));
}

} // namespace

// Lets a test table carry a command as a column, and QFETCH take it out again by its type.
Q_DECLARE_METATYPE(std::function<void()>)

// The undo history through the commands a person uses, and what guards unsaved work.
class TestHistory : public QObject
{
    Q_OBJECT

    MainWindow* window = nullptr;
    // Taken from the window. Whoever replaces the window must set this again, or it points into
    // the deleted one.
    History* history = nullptr;
    // Files stay here for the whole run, so a test that checks whether a file exists has to remove
    // an earlier one first.
    QTemporaryDir folder;
    QString savedName; // what the save dialog answers

    QString status() const { return window->statusBarWidget->currentMessage(); }
    QString path(const char* name) const { return folder.filePath(QLatin1String(name)); }

    // Three parts: a hull of two separate triangles with two textures, a turret below it with
    // the sources of a program not built yet, a flag beside it with a built program.
    void buildFixture()
    {
        // The number after the name is the parent's place in this list, -1 for top level. The
        // tests select the parts by the same order: 0 is the hull, 1 the turret, 2 the flag.
        buildModel({{"hull", -1, {0, 0, 0}}, {"turret", 0, {1, 2, 3}}, {"flag", -1, {4, 0, 0}}});
        Mesh* hull = Mesh::instance();
        // Vertex 3 repeats vertex 0, for the weld.
        hull->vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {6, 5, 5}, {5, 6, 5}};
        // The triangles share no index, so they count as two components for the split although
        // they touch at the origin.
        hull->index = {0, 1, 2, 3, 4, 5};
        // Two numbers per vertex, so 12 for the 6 vertices. The repeated vertex 3 also has the
        // same pair as vertex 0, (0, 0).
        hull->tcoord = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
        hull->computeNormals();
        hull->tex = {Gfx::instance()->bindTexture(picture(qRgba(200, 100, 50, 255))),
                     Gfx::instance()->bindTexture(picture(qRgba(20, 30, 40, 255)))};
        hull->flag |= SURFACE_TEXTURED;
        Mesh* turret = hull->child;
        turret->vertexProgram = QStringLiteral("void main() { gl_Position = ftransform(); }");
        turret->fragmentProgram = QStringLiteral("void main() { gl_FragColor = vec4(1.0); }");
        turret->flag |= SURFACE_GLSL;
        Mesh* flag = hull->next;
        flag->vertexProgram = turret->vertexProgram;
        flag->fragmentProgram = turret->fragmentProgram;
        flag->flag |= SURFACE_GLSL;
        // Builds the flag's program straight away. The turret gets the same sources but no such
        // call, which leaves something for the build command to do.
        flag->shader.loadMemory(flag->vertexProgram, flag->fragmentProgram);
        // The fixture writes into the model directly and not through a recorded command, so the
        // derived values and the view have to be brought up to date by hand, in this order.
        Mesh::instance()->computeInfo();
        window->refreshAndRedraw();
    }

    // Selects a part by its number, or nothing with -1, and checks that the selection was taken. A
    // failed QCOMPARE leaves only this helper: the test is marked as failed, but its remaining
    // lines still run.
    void select(int id)
    {
        Gfx::instance()->updateSelection(id);
        QCOMPARE(Gfx::instance()->selection(), id);
    }

    TreeWidget* tree() const { return GeometryGraph::instance()->findChild<TreeWidget*>(); }
    QTreeWidgetItem* item(const QString& name) const
    {
        // The search has to be recursive because the turret is not a top-level row. An unknown
        // name gives null.
        return tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    }
    void pressGraphButton(const char* name)
    {
        GeometryGraph::instance()->findChild<QPushButton*>(QLatin1String(name))->click();
    }

    // A step that changes the model, recorded for the tests that need one.
    void mirrorTheHull()
    {
        // The mirror works on the selection, so the hull is selected first, whatever the test had
        // chosen before.
        select(0);
        window->mirrorX();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        window = new MainWindow;
        history = window->history;
        // Replaces the file dialog. The name is read when the window asks, so a test can set
        // `savedName` at any time before it saves. The replacement belongs to this window object
        // and is not carried over to a new one.
        window->askSaveFileName = [this](const QString&, const QString&) { return savedName; };
        window->resize(800, 600);
        window->show();
        // Waits until the window is really on screen, since later tests send mouse events at
        // positions taken from the viewport's size.
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void everyCommandIsUndoneAndRedone_data()
    {
        // Each row gives the part to select, the step's name as the Undo and Redo entries show it,
        // and the command itself.
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("step");
        QTest::addColumn<std::function<void()>>("command");
        MainWindow* w = window;
        // Only the name is fixed here. The test writes the file anew for each row, before the
        // command runs.
        const QString other = path("other.vlx");
        QTest::newRow("create") << 1 << "create cube" << std::function<void()>([w] {
            // The reply has to be a named variable: it must outlive the call below, which does not
            // return until its dialog is closed.
            auto size = answerNextModal(QDialogButtonBox::Ok);
            w->createCube();
        });
        QTest::newRow("transform")
            << 0 << "mirror X" << std::function<void()>([w] { w->mirrorX(); });
        QTest::newRow("flip") << 1 << "flip Y<>Z" << std::function<void()>([w] { w->flipYZ(); });
        QTest::newRow("split") << 0 << "split components"
                               << std::function<void()>([w] { w->splitMesh(); });
        QTest::newRow("merge all")
            << 1 << "merge all" << std::function<void()>([w] { w->mergeAll(); });
        QTest::newRow("rename") << 2 << "rename part" << std::function<void()>([this] {
            auto name = answerNextModal(QDialogButtonBox::Ok, QStringLiteral("renamed"));
            pressGraphButton("rename");
        });
        QTest::newRow("delete") << 0 << "delete part"
                                << std::function<void()>([this] { pressGraphButton("delete"); });
        // Works on the rows selected in the tree, not on the one part selected in the viewport, so
        // the old row selection is cleared before the two are chosen.
        QTest::newRow("merge parts") << 0 << "merge parts" << std::function<void()>([this] {
            tree()->clearSelection();
            item("hull")->setSelected(true);
            item("flag")->setSelected(true);
            pressGraphButton("merge");
        });
        QTest::newRow("tree drop")
            << 2 << "move parts in the tree" << std::function<void()>([this] {
                   // The view has moved the flag below the turret; the model follows.
                   QTreeWidgetItem* flag = tree()->takeTopLevelItem(1);
                   item("turret")->addChild(flag);
                   emit tree()->itemsMoved();
               });
        // In edit mode the right button moves the part and, in the next row, the left one moves
        // its origin. Both go back to view mode so that the rows after them start from it.
        QTest::newRow("part drag") << 1 << "move part" << std::function<void()>([w] {
            w->setEditMode();
            dragInViewport(Qt::RightButton, 4);
            w->setViewMode();
        });
        QTest::newRow("origin drag") << 1 << "move origin" << std::function<void()>([w] {
            w->setEditMode();
            dragInViewport(Qt::LeftButton, 4);
            w->setViewMode();
        });
        QTest::newRow("animation")
            << 1 << "edit the default animation" << std::function<void()>([] {
                   Animation::instance()
                       ->findChild<QCheckBox*>(QStringLiteral("rotation"))
                       ->click();
               });
        // Uses the turret, whose program is not built. The mark that savedBytes() adds for a built
        // program is what makes this step visible in the comparison.
        QTest::newRow("shader build") << 1 << "build the program" << std::function<void()>([] {
            ShaderEditor::instance()->findChild<QPushButton*>("buildButton")->click();
        });
        QTest::newRow("surface colour") << 0 << "edit the surface" << std::function<void()>([] {
            surfaceControl<QSpinBox>("objectColor0")->setValue(10);
        });
        QTest::newRow("surface flag")
            << 2 << "edit the surface"
            << std::function<void()>([] { surfaceControl<QCheckBox>("blended")->click(); });
        QTest::newRow("new texture") << 0 << "new texture" << textureCommand("newTexture", 0, 2);
        QTest::newRow("delete texture")
            << 0 << "delete texture" << textureCommand("deleteTexture", 0);
        QTest::newRow("flip texture") << 0 << "flip texture" << textureCommand("flipTexture", 1);
        // Takes the second texture, as the first has none to its left to change places with.
        QTest::newRow("move texture")
            << 0 << "move texture" << textureCommand("moveTextureLeft", 1);
        QTest::newRow("uv") << 0 << "texture coordinates" << textureCommand("basicUV", 0);
        QTest::newRow("weld") << 0 << "merge vertices" << textureCommand("mergeVertices", 0);
        QTest::newRow("ambient occlusion")
            << 0 << "ambient occlusion" << textureCommand("ambientOcclusion", 0, 3);
        // New and Open replace the whole model and are still ordinary steps: their undo must bring
        // back the earlier model together with its file name.
        QTest::newRow("new") << 1 << "new model" << std::function<void()>([w] { w->newMesh(); });
        QTest::newRow("open") << 1 << "open other.vlx" << std::function<void()>([w, other] {
            w->askOpenFileName = [other](const QString&, const QString&) { return other; };
            w->loadMesh();
        });
    }
    void everyCommandIsUndoneAndRedone()
    {
        QFETCH(int, selected);
        QFETCH(QString, step);
        QFETCH(std::function<void()>, command);
        // The file for the "open" row is written first, because building this model replaces
        // whatever is loaded; the fixture follows.
        buildModel({{"other", -1, {}}});
        QVERIFY(Mesh::instance()->saveVLX(path("other.vlx")).isOk());
        buildFixture();
        select(selected);
        // As if just saved: unmodified, so New and Open ask nothing.
        window->filename = path("fixture.vlx");
        // Makes the present state the saved one, against which later changes count as modified.
        history->setDocument(window->filename);
        window->updateTitle();
        const QByteArray before = savedBytes();
        const size_t steps = history->count();

        command();
        const QByteArray after = savedBytes();
        const int selectedAfter = Gfx::instance()->selection();
        QVERIFY(after != before);
        // Exactly one more: a command that recorded two steps would need two undos, and one that
        // recorded none could not be undone.
        QCOMPARE(history->count(), steps + 1);
        QCOMPARE(window->findChild<QAction*>("undo")->text(), "&Undo " + step);
        QVERIFY(window->findChild<QAction*>("undo")->isEnabled());
        const bool modifiedAfter = window->isWindowModified();
        // A new or opened model has no changes of its own, while each of the other commands leaves
        // the model modified.
        QCOMPARE(modifiedAfter, step != "new model" && step != "open other.vlx");
        const QString titleAfter = window->windowTitle();

        history->undo();
        QCOMPARE(savedBytes(), before);
        QCOMPARE(Gfx::instance()->selection(), selected);
        // Undoing back to the state given to setDocument() must also clear the modified mark, not
        // just restore the data.
        QVERIFY(!window->isWindowModified());
        QCOMPARE(window->filename, path("fixture.vlx"));
        QCOMPARE(window->findChild<QAction*>("redo")->text(), "&Redo " + step);
        // The graph shows the model it holds again.
        QCOMPARE(tree()->topLevelItem(0)->text(0), Mesh::instance()->name);

        history->redo();
        // Redo is held to the state noted right after the command: bytes, selection, modified mark
        // and title. As one step was undone, nothing is left to redo afterwards.
        QCOMPARE(savedBytes(), after);
        QCOMPARE(Gfx::instance()->selection(), selectedAfter);
        QCOMPARE(window->isWindowModified(), modifiedAfter);
        QCOMPARE(window->windowTitle(), titleAfter);
        QVERIFY(!window->findChild<QAction*>("redo")->isEnabled());
    }

    void aModelReadInPartIsNoFilesAlsoAfterRedo()
    {
        // Two parts, so that the first is still whole when the end of the file is cut off.
        buildModel({{"hull", -1, {}}, {"turret", 0, {}}});
        const QString cut = path("cut.vlx");
        QVERIFY(Mesh::instance()->saveVLX(cut).isOk());
        QFile file(cut);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.resize(file.size() - 6); // the second part's record ends early
        file.close();
        buildFixture();
        window->filename = path("fixture.vlx");
        history->setDocument(window->filename);
        auto message = answerNextModal();
        window->openFile(cut);
        // The model read so far is kept but not tied to the cut file: it has no name and counts as
        // modified. Undo returns to the fixture's name, and redo must not turn the model into an
        // unmodified cut.vlx.
        QVERIFY(window->filename.isEmpty());
        QVERIFY(window->isWindowModified());
        history->undo();
        QCOMPARE(window->filename, path("fixture.vlx"));
        history->redo();
        QVERIFY(window->filename.isEmpty());
        QVERIFY(window->isWindowModified());
    }

    void commandsThatChangeNothingLeaveNoStep()
    {
        buildFixture();
        // With nothing selected, the three commands below have nothing to work on. None of them
        // may add an empty step that the user would have to undo.
        select(-1);
        const size_t steps = history->count();
        window->mirrorX();
        window->splitMesh();
        pressGraphButton("delete");
        QCOMPARE(history->count(), steps);
    }

    void aDragIsOneStep()
    {
        buildFixture();
        select(1);
        // A copy of the position, to compare with after the undo.
        const Vec3 start = Mesh::instance()->getMesh(1)->pos;
        const size_t steps = history->count();
        window->setEditMode();
        dragInViewport(Qt::RightButton, 10);
        window->setViewMode();
        // Makes sure the 11 moves had an effect; otherwise the undo check below would pass with a
        // part that never moved.
        QVERIFY(Mesh::instance()->getMesh(1)->pos != start);
        QCOMPARE(history->count(), steps + 1);
        history->undo();
        QCOMPARE(Mesh::instance()->getMesh(1)->pos, start);
    }

    void editsOfOneControlJoinUntilTheFocusMoves()
    {
        buildFixture();
        // Its value is never used. The address serves as the key that tells the history which
        // edits come from the same control.
        int control = 0;
        History::record(
            "colour", [] { Mesh::instance()->color = 0x11223344u; }, &control);
        // Counts the first edit too. The two after it join that step, so the number stays the
        // same.
        const size_t steps = history->count();
        for (uint32_t colour : {0x55667788u, 0x99AABBCCu})
            History::record(
                "colour", [colour] { Mesh::instance()->color = colour; }, &control);
        QCOMPARE(history->count(), steps);
        // Back where it started: no step at all.
        History::record(
            "colour", [] { Mesh::instance()->color = 0xFFFFFFFF; }, &control);
        // The joined step now ends on the colour it began with, so it is removed and the count
        // falls by one.
        QCOMPARE(history->count(), steps - 1);

        History::record(
            "colour", [] { Mesh::instance()->color = 1; }, &control);
        // Sent by hand in place of a real change of focus. It ends the joining, so colour 2
        // becomes a step of its own although the key is the same: the count goes from `steps` - 1
        // to `steps` with colour 1, then to `steps` + 1.
        emit qApp->focusChanged(nullptr, window);
        History::record(
            "colour", [] { Mesh::instance()->color = 2; }, &control);
        QCOMPARE(history->count(), steps + 1);
        history->undo();
        // One undo takes back only the edit made after the focus moved.
        QCOMPARE(Mesh::instance()->color, 1u);
    }

    void spinBoxEditsAreOneStep()
    {
        buildFixture();
        select(1);
        // This first value opens the step that the next three join, so the count is taken after
        // it.
        angle0X()->setValue(1);
        const size_t steps = history->count();
        for (double value : {12.0, 123.0, 30.0})
            angle0X()->setValue(value);
        QCOMPARE(history->count(), steps);
        QCOMPARE(Mesh::instance()->getMesh(1)->angle0.x, 30.0f);
        history->undo();
        // The undo goes to 0, the value before the first edit, and not to 1 or 123, which were
        // values within the same step. The control must follow the model as well.
        QCOMPARE(Mesh::instance()->getMesh(1)->angle0.x, 0.0f);
        QCOMPARE(angle0X()->value(), 0.0);
    }

    void aColourEditKeepsNoTexturePixels()
    {
        buildFixture();
        Mesh* hull = Mesh::instance();
        Gfx* gfx = Gfx::instance();
        // The old texture is released before its handle is overwritten, as nothing would refer to
        // it afterwards.
        gfx->destroyTexture(hull->tex[0]);
        QImage large(512, 512, QImage::Format_ARGB32);
        large.fill(qRgba(10, 20, 30, 255));
        hull->tex[0] = gfx->bindTexture(large);
        const size_t used = history->memoryUsed();
        History::record("colour", [hull] { hull->color = 0x10203040; });
        // The picture takes 512 * 512 * 4 = 1048576 bytes, so a step that held a copy of it would
        // go far beyond this allowance of 100000.
        QVERIFY(history->memoryUsed() < used + 100000);
        // Deleting the texture keeps its picture, for the undo.
        History::record("delete", [] {
            Mesh::instance()->deleteMesh(0);
            Mesh::instance()->computeInfo();
        });
        // Measured from the same starting point. Once the part is deleted, the model no longer
        // holds the picture, so the history has to account for its full size.
        QVERIFY(history->memoryUsed() > used + 512 * 512 * 4);
        const QByteArray deleted = savedBytes();
        history->undo();
        QCOMPARE(Mesh::instance()->tex.size(), size_t(2));
        // The width tells the large picture from the fixture's own, which are 8 pixels wide.
        QCOMPARE(Gfx::instance()->textureWidth(Mesh::instance()->tex[0]), 512);
        history->redo();
        QCOMPARE(savedBytes(), deleted);
    }

    void theMemoryBoundDropsTheOldestSteps()
    {
        buildFixture();
        Mesh* hull = Mesh::instance();
        // Six steps, named "0" to "5", each giving all vertices its own number as x. The state
        // before step i therefore has x = i - 1, which tells later how far back the history
        // reaches.
        for (int i = 0; i < 6; ++i) {
            History::record(QString::number(i), [hull, i] {
                hull->vertex.assign(100000, Vec3(float(i), 0, 0));
                hull->index.clear();
            });
        }
        const size_t all = history->count();
        // Room for three of the vertex arrays and 100000 bytes besides. Lowering the limit must
        // drop steps at once, without waiting for the next record.
        history->setMemoryLimit(3 * 100000 * sizeof(Vec3) + 100000);
        QVERIFY(history->count() < all);
        QVERIFY(history->memoryUsed() <= 3 * 100000 * sizeof(Vec3) + 100000);
        // The newest step is still on top, so the dropped ones came from the old end.
        QCOMPARE(history->undoText(), QStringLiteral("5"));
        while (history->canUndo())
            history->undo();
        // The oldest that is left is undone to its own before state.
        QVERIFY(hull->vertex.size() == 100000 && hull->vertex[0].x >= 1.0f);
        // Back to 512 MiB, since the tests that follow use the same history.
        history->setMemoryLimit(size_t(512) << 20);
    }

    void aPartBeyondTheFileLimitsIsUndone()
    {
        buildFixture();
        Mesh* hull = Mesh::instance();
        hull->vertex.resize(40000);
        hull->normal.resize(40000);
        for (size_t i = 0; i < hull->vertex.size(); ++i)
            hull->vertex[i] = Vec3(float(i), float(i % 7), 1.0f);
        // Uses the first and the last vertices, so the indices reach up to the end of the array.
        hull->index = {0, 1, 2, 39997, 39998, 39999};
        hull->tcoord.assign(80000, 0.5f);
        // The vertices are compared directly, because savedBytes() goes through the file writer
        // and its limits.
        const std::vector<Vec3> vertices = hull->vertex;
        select(0);
        window->mirrorX();
        QVERIFY(hull->vertex != vertices);
        history->undo();
        QCOMPARE(Mesh::instance()->vertex.size(), size_t(40000));
        QVERIFY(Mesh::instance()->vertex == vertices);
    }

    void undoKeysLeaveTheViewKeysAlone()
    {
        QAction* undo = window->findChild<QAction*>("undo");
        QAction* redo = window->findChild<QAction*>("redo");
        QCOMPARE(undo->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Backspace));
        QVERIFY(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
        // Ctrl+X, Ctrl+Y and Ctrl+Z belong to the view, so neither action may claim one of them,
        // not even as a second shortcut.
        for (const QKeySequence& view :
             {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Y),
              QKeySequence(Qt::CTRL | Qt::Key_Z)}) {
            QVERIFY(!undo->shortcuts().contains(view));
            QVERIFY(!redo->shortcuts().contains(view));
        }
        // The undo action has to be in the second menu of the bar, not only reachable by its key.
        QVERIFY(window->menuBar()->actions().at(1)->menu()->actions().contains(undo));
    }

    // --- unsaved changes ---

    void aModifiedModelIsNeverDroppedUnasked_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("failing");
        QTest::addColumn<bool>("goesOn");
        const auto save = int(QDialogButtonBox::Save), discard = int(QDialogButtonBox::Discard),
                   cancel = int(QDialogButtonBox::Cancel);
        // Twelve rows: three ways to lose the model, each with four answers. Only a discard or a
        // save that succeeds lets the command go on.
        for (const char* command : {"new", "open", "close"}) {
            QTest::addRow("%s, cancel", command) << command << cancel << false << false;
            QTest::addRow("%s, discard", command) << command << discard << false << true;
            QTest::addRow("%s, save that fails", command) << command << save << true << false;
            QTest::addRow("%s, save", command) << command << save << false << true;
        }
    }
    void aModifiedModelIsNeverDroppedUnasked()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        QFETCH(bool, failing);
        QFETCH(bool, goesOn);
        buildModel({{"other", -1, {}}});
        QVERIFY(Mesh::instance()->saveVLX(path("other.vlx")).isOk());
        buildFixture();
        // Without a file name, saving has to ask for one, which leads to `savedName`, and the
        // question speaks of "the new model".
        window->filename.clear();
        history->setDocument(QString());
        mirrorTheHull();
        QVERIFY(window->isWindowModified());
        const QByteArray model = savedBytes();
        // The failing save is made by naming a folder that does not exist. The good file is
        // removed next, as an earlier row may have left it and its existence is checked below.
        savedName = failing ? path("no/such/folder/x.vlx") : path("saved.vlx");
        QFile::remove(path("saved.vlx"));
        window->askOpenFileName = [this](const QString&, const QString&) {
            return path("other.vlx");
        };

        QList<QDialogButtonBox::StandardButton> buttons{QDialogButtonBox::StandardButton(answer)};
        if (failing)
            buttons << QDialogButtonBox::Ok; // the save's own message
        const auto answers = answerModals(pressing(buttons));
        bool closed = false;
        if (command == "new")
            window->newMesh();
        else if (command == "open")
            window->loadMesh();
        else
            closed = window->close();
        QCOMPARE(answers->text, QStringLiteral("Save changes to the new model?"));
        // All the expected dialogs came up and no others: one question, and a second dialog only
        // when the save fails.
        QCOMPARE(answers->asked.size(), buttons.size());
        const bool saved = answer == int(QDialogButtonBox::Save) && !failing;
        QCOMPARE(QFile::exists(path("saved.vlx")), saved);
        // Closing does not replace the model, so its return value is checked. For New and Open,
        // the changed bytes show that the command went on.
        if (command == "close")
            QCOMPARE(closed, goesOn);
        else
            QCOMPARE(savedBytes() != model, goesOn);
        if (!goesOn)
            QVERIFY(window->isWindowModified() || saved);
        // A close that went through has hidden the window, which the next rows need on screen.
        window->show();
    }

    void theLanguageSwitchAsksFirst()
    {
        buildFixture();
        mirrorTheHull();
        // Read before the switch, so that a cancelled question can be shown to leave the setting
        // as it was.
        const QString language = appSettings().value(QStringLiteral("language")).toString();
        const auto answers = answerModals(pressing({QDialogButtonBox::Cancel}));
        window->setFrench();
        QCOMPARE(answers->asked.size(), 1);
        QCOMPARE(appSettings().value(QStringLiteral("language")).toString(), language);
    }

    void anUnmodifiedModelAsksNothing()
    {
        buildFixture();
        history->setDocument(QString());
        // This reply should stay unused. If a question did appear, Cancel would keep the model and
        // the checks below would fail instead of the test hanging on a dialog.
        const auto answers = answerModals(pressing({QDialogButtonBox::Cancel}));
        window->newMesh();
        QVERIFY(Mesh::instance()->isEmptyModel());
        // "[*]" is where Qt shows the modified mark; windowTitle() returns the text with that
        // placeholder still in it.
        QCOMPARE(window->windowTitle(), QStringLiteral("Veldrimax[*]"));
        QVERIFY(!window->isWindowModified());
        QVERIFY(answers->asked.isEmpty());
    }

    // --- opening by name, by drop, from the recent list ---

    void aFileNamedAtStartUpOpens_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("opens");
        QTest::newRow("good") << "good.vlx" << true;
        QTest::newRow("corrupt") << "corrupt.vlx" << false;
        QTest::newRow("missing") << "missing.vlx" << false;
    }
    void aFileNamedAtStartUpOpens()
    {
        QFETCH(QString, file);
        QFETCH(bool, opens);
        buildModel({{"good", -1, {}}});
        QVERIFY(Mesh::instance()->saveVLX(path("good.vlx")).isOk());
        QFile corrupt(path("corrupt.vlx"));
        QVERIFY(corrupt.open(QIODevice::WriteOnly));
        corrupt.write(QByteArray(40, 'x'));
        corrupt.close();
        // As the program starts: a window of its own with the empty model.
        delete window;
        // The model does not belong to the window and outlives it, so it is emptied separately,
        // before the new window is made.
        Mesh::instance()->clearModel();
        window = new MainWindow;
        history = window->history;
        window->show();
        // Only the files that cannot be opened bring up a message, so a reply is set up only for
        // those.
        std::unique_ptr<ModalAnswer> message = opens ? nullptr : answerNextModal();
        window->openFile(folder.filePath(file));
        // After a failure the model is still the empty one, without a name, and the window has not
        // taken over the file's name.
        QCOMPARE(Mesh::instance()->name, opens ? QStringLiteral("good") : QString());
        QCOMPARE(window->filename, opens ? folder.filePath(file) : QString());
        QCOMPARE(status() == QLatin1String("mesh loaded"), opens);
        QVERIFY(window->isVisible());
    }

    void aDroppedModelOpensAndOtherFilesAreRefused()
    {
        // Set again because the test before may have left a new window, which lacks the
        // replacement from initTestCase(). The recent-files test relies on it too.
        window->askSaveFileName = [this](const QString&, const QString&) { return savedName; };
        buildModel({{"dropped", -1, {}}});
        QVERIFY(Mesh::instance()->saveS3O(path("dropped.s3o")).isOk());
        // Empties the model, so that the name "dropped" found later can only have come from the
        // file.
        window->newMesh();
        auto drop = [this](const QString& file) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(file)});
            const QPoint at(window->width() / 2, window->height() / 2);
            // A real drag enters the window before it drops, so both events are sent, with the
            // same data, which has to outlive them. The result tells whether the drop was
            // accepted.
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &enter);
            QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &event);
            return event.isAccepted();
        };
        QVERIFY(drop(path("dropped.s3o")));
        // Waits for the name, as the opening may come after the drop event has already returned.
        QTRY_COMPARE(Mesh::instance()->name, QStringLiteral("dropped"));
        QCOMPARE(window->filename, path("dropped.s3o"));

        // No such file is ever written; the drop has to be refused, with the model left as it is.
        QVERIFY(!drop(path("notes.txt")));
        QCOMPARE(status(), QStringLiteral("Only model files can be dropped here"));
        QCOMPARE(Mesh::instance()->name, QStringLiteral("dropped"));
    }

    void recentFilesAreKeptNewestFirst()
    {
        QMenu* recent = nullptr;
        for (QMenu* menu : window->findChildren<QMenu*>()) {
            if (menu->title() == QLatin1String("Open &recent"))
                recent = menu;
        }
        QVERIFY(recent);
        // Holds `recent` by reference, so after the restart below it reads the new window's menu
        // without being made again.
        const auto entries = [&recent] {
            QStringList texts;
            for (QAction* a : recent->actions()) {
                if (!a->isSeparator() && a->text() != QLatin1String("Clear list"))
                    texts << a->text();
            }
            return texts;
        };
        buildModel({{"recent", -1, {}}});
        // Eleven saves for a list that holds ten, so recent0 is pushed out.
        for (int i = 0; i < 11; ++i) {
            savedName = folder.filePath(QStringLiteral("recent%1.vlx").arg(i));
            window->saveMeshAs();
        }
        QStringList expected;
        // The newest comes first: recent10 gets the key 1, and recent1, the tenth, gets (11 - 1) %
        // 10 = 0.
        for (int i = 10; i > 0; --i)
            expected << QStringLiteral("&%1 %2")
                            .arg((11 - i) % 10)
                            .arg(folder.filePath(QStringLiteral("recent%1.vlx").arg(i)));
        QCOMPARE(entries(), expected);

        // Opening one puts it first; one that is gone is taken off with a message.
        const auto choose = [&](int index) { recent->actions().at(index)->trigger(); };
        // The entries stand at the top of the menu, in the order 10, 9, 8, 7, so index 3 is
        // recent7. Opening it gives 7, 10, 9, 8 and so on, which is why recent9 is then found at
        // index 2.
        choose(3);
        QCOMPARE(window->filename, folder.filePath(QStringLiteral("recent7.vlx")));
        QVERIFY(entries().first().endsWith(QLatin1String("recent7.vlx")));
        QFile::remove(folder.filePath(QStringLiteral("recent9.vlx")));
        QVERIFY(entries().at(2).endsWith(QLatin1String("recent9.vlx")));
        choose(2);
        QVERIFY(status().contains(QLatin1String("no longer exists")));
        // The missing file leaves the list and nothing takes its place, so ten entries become
        // nine.
        QCOMPARE(entries().size(), 9);
        QVERIFY(!entries().join(' ').contains(QLatin1String("recent9.vlx")));

        // Kept across a restart.
        const QStringList kept = entries();
        delete window;
        window = new MainWindow;
        history = window->history;
        // The old menu went with its window, so the pointer has to be looked up again before
        // entries() is used.
        for (QMenu* menu : window->findChildren<QMenu*>()) {
            if (menu->title() == QLatin1String("Open &recent"))
                recent = menu;
        }
        QCOMPARE(entries(), kept);
        appSettings().sync();
        // Reads the stored list through a settings object of its own, with the names written out,
        // so a change of the place or the key under which the list is kept is noticed.
        QCOMPARE(QSettings(QStringLiteral("ORVA"), QStringLiteral("Veldrimax2"))
                     .value(QStringLiteral("recentFiles"))
                     .toStringList()
                     .size(),
                 kept.size());
        recent->actions().last()->trigger(); // "Clear list"
        QVERIFY(entries().isEmpty());
        // The clearing entry stays as the last one in the menu even when the list is empty, but
        // disabled.
        QVERIFY(!recent->actions().last()->isEnabled());
    }

    void cleanupTestCase() { delete window; }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the generated
// moc code has to be included after it.
VELDRIMAX_GUI_TEST_MAIN(TestHistory)
#include "tst_history.moc"
