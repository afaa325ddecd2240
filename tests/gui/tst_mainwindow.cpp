/*
 * Tests the main window through its commands, keys, menus and docks against the real viewport and
 * the shared root mesh, and reads the outcome from the status bar, the title, the settings and the
 * files written. One window is made in initTestCase, with its file dialogs replaced by stubs that
 * count the calls and return a prepared name. Tests run in the order they are declared and share
 * the window, the settings and the model, so several of them undo their changes at the end. The
 * start-up check comes first for that reason. The test near the end that deletes the window makes
 * a new one, and the last two depend on the unsaved model made in it.
 */
#include "support/guitestmain.h"
#include "support/modalanswer.h"

#include "app/mainwindow.h"
#include "edit/history.h"
#include "mesh/mesh.h"
#include "panels/aboutwindow.h"
#include "panels/animation.h"
#include "panels/geometrygraph.h"
#include "panels/modelproperties.h"
#include "panels/shadereditor.h"
#include "panels/surfaceproperties.h"
#include "panels/textureviewer.h"
#include "panels/toolbox.h"
#include "render/gfx.h"
#include "render/viewoptions.h"

#include <QAbstractButton>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

// The main window as a person meets it: start-up state, file commands and their outcomes, the
// keyboard, and the language switch (last: it ends the program).
class TestMainWindow : public QObject
{
    Q_OBJECT

    MainWindow* window = nullptr;
    // Models and exports of all tests go here, under names that some tests share. Qt deletes it
    // with the test object.
    QTemporaryDir folder;
    // Set back to zero by answerDialogsWith, not between tests, so a test that checks the count
    // has to call that first.
    int dialogsAsked = 0;
    QString dialogAnswer;
    QString lastDialog;          // "caption|filter" of the last file dialog
    bool objPiecesShown = false; // the OBJ export's piece-tree choice as the dialog showed it
    // What the stub writes back as the user's choice on the next OBJ export.
    bool objPiecesAnswer = false;

    QString status() const { return window->statusBarWidget->currentMessage(); }

    // Makes the file dialogs answer `name` and count how often they were asked.
    void answerDialogsWith(const QString& name)
    {
        dialogsAsked = 0;
        dialogAnswer = name;
    }

    // Fills the shared root in place with one triangle named hull and hangs a copy of it below as
    // turret: 2 parts, 6 vertices and 2 triangles in all. Tests rely on these names and totals.
    // computeInfo comes last, once the geometry and the tree are complete.
    static Mesh* buildTwoParts()
    {
        Mesh* root = Mesh::instance();
        root->clearModel();
        root->name = QStringLiteral("hull");
        root->vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        root->index = {0, 1, 2};
        root->child = new Mesh;
        root->child->name = QStringLiteral("turret");
        root->child->vertex = root->vertex;
        root->child->index = root->index;
        root->computeInfo();
        return root;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        window = new MainWindow;
        // Stands in for both the open and the save dialog. The members are read at each call, so
        // answerDialogsWith can change the answer later without installing the stub again.
        auto dialog = [this](const QString& caption, const QString& filter) {
            ++dialogsAsked;
            lastDialog = caption + '|' + filter;
            return dialogAnswer;
        };
        window->askOpenFileName = dialog;
        window->askSaveFileName = dialog;
        window->askObjExportFileName = [this, dialog](const QString& caption, const QString& filter,
                                                      bool& pieces) {
            // The flag goes both ways. Its incoming value is what the dialog would show as the
            // current choice, so it is noted before the answer overwrites it.
            objPiecesShown = pieces;
            pieces = objPiecesAnswer;
            return dialog(caption, filter);
        };
    }

    void startsInItsDefaultState()
    {
        // The expected place is computed from the same function that firstWindowFitsTheScreen
        // checks with fixed numbers, so this holds on a screen of any size.
        const QRect first = MainWindow::defaultWindowGeometry(
            QGuiApplication::primaryScreen()->availableGeometry());
        QCOMPARE(window->size(), first.size());
        QCOMPARE(window->pos(), first.topLeft());
        // The "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it as it was
        // set, although the user does not see it.
        QCOMPARE(window->windowTitle(), QStringLiteral("Veldrimax[*]"));
        QCOMPARE(status(), QStringLiteral("Veldrimax started"));
        QVERIFY(window->viewModeButton->isChecked());
        QVERIFY(!window->editModeButton->isChecked() && !window->animateModeButton->isChecked());
        QCOMPARE(Gfx::instance()->mode(), int(Gfx::ViewMode));

        QStringList menus;
        for (QAction* a : window->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, QStringList({"&File", "&Edit", "&View", "&Interface", "&Model", "&Help"}));
        QStringList bars;
        // The bars are found in the order in which they were added to the window, so the list
        // below also fixes their order.
        for (QToolBar* bar : window->findChildren<QToolBar*>()) {
            bars << bar->windowTitle();
            QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        }
        QCOMPARE(bars, QStringList({"&File", "&Create", "&Geometry", "&Edit", "&View"}));
    }

    void aboutTextIsEnglishWithoutALanguage()
    {
        const QString about = AboutWindow::instance()
                                  ->findChild<QTextEdit*>(QStringLiteral("aboutText"))
                                  ->toPlainText();
        // ABOUT_TEXT is the lookup key. If it showed up in the window, the English text behind it
        // would not have been found.
        QVERIFY(!about.contains(QLatin1String("ABOUT_TEXT")));
        QVERIFY(about.contains(QLatin1String("Veldrimax")));
    }

    // A language the program has no catalogue for is English, the about text included.
    void unknownLanguageIsEnglish_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("none") << QString();
        QTest::newRow("no file") << QStringLiteral("de");
        QTest::newRow("English") << QStringLiteral("en");
    }

    void unknownLanguageIsEnglish()
    {
        QFETCH(QString, language);
        appSettings().setValue(QStringLiteral("language"), language);
        // The language is read from the settings when the translation is installed, so the value
        // has to be stored first.
        installTranslation();
        // Key, context and the third argument, which tells equal keys apart, must all match for
        // the text to be found.
        const QString about =
            QCoreApplication::translate("AboutWindow", "ABOUT_TEXT", "text of about window");
        // The setting is removed and the translation installed again before the checks, so that a
        // failing row cannot change the language of later tests.
        appSettings().remove(QStringLiteral("language"));
        installTranslation();
        QVERIFY(about.startsWith(QLatin1String("<h2>Veldrimax</h2>")));
        QCOMPARE(QCoreApplication::translate("MainWindow", "&File"), QStringLiteral("&File"));
    }

    void ctrlHoldsEditMode_data()
    {
        QTest::addColumn<bool>("startInEdit");
        QTest::addColumn<int>("modeWhileHeld");
        QTest::addColumn<int>("modeAfter");
        QTest::newRow("from view mode") << false << int(Gfx::EditMode) << int(Gfx::ViewMode);
        QTest::newRow("from edit mode") << true << int(Gfx::EditMode) << int(Gfx::EditMode);
    }
    // Holding Ctrl switches to edit mode for as long as it is down. From view mode the release
    // goes back to view; from edit mode there is nothing to go back to, so it stays in edit.
    void ctrlHoldsEditMode()
    {
        QFETCH(bool, startInEdit);
        QFETCH(int, modeWhileHeld);
        QFETCH(int, modeAfter);
        startInEdit ? window->setEditMode() : window->setViewMode();
        QTest::keyPress(window, Qt::Key_Control, Qt::ControlModifier);
        QCOMPARE(Gfx::instance()->mode(), modeWhileHeld);
        QVERIFY(window->editModeButton->isChecked());
        QTest::keyRelease(window, Qt::Key_Control, Qt::NoModifier);
        QCOMPARE(Gfx::instance()->mode(), modeAfter);
        // The flag has to be cleared in both cases, or a later release of Ctrl could change the
        // mode again.
        QVERIFY(!window->temporaryEdit);
        window->setViewMode();
    }

    // The view keys turn the scene and frame the model from that side, whatever its size.
    void viewShortcutsSetTheSceneMatrix()
    {
        Gfx* gfx = Gfx::instance();
        // In float, the cosine of a quarter turn is a tiny negative number, not zero. The matrices
        // are compared for exact equality below, so the expected ones must hold this very value.
        const float c = std::cos(float(M_PI / 2.0));
        QCOMPARE(c, -4.371139e-08f);
        Mesh* root = buildTwoParts();
        // Just the root grows, to corners at 0 and 500; the turret keeps its size. A camera with a
        // fixed distance would fail to frame this model.
        for (Vec3& v : root->vertex)
            v = v * 500.0f;
        // An arbitrary place, so that the checks prove that the key moved the camera.
        gfx->camera.pos = Vec3(1, 2, 3);
        QTest::keyClick(window, Qt::Key_X, Qt::ControlModifier);
        // Rows (c, 0, -1), (0, 1, 0), (1, 0, c), stored column-major.
        const float fromX[16] = {c, 0, 1, 0, 0, 1, 0, 0, -1, 0, c, 0, 0, 0, 0, 1};
        QVERIFY(std::equal(fromX, fromX + 16, gfx->sceneMatrix));
        // Looking along -z from beyond the whole model (its corners turned to z = 0 and -500),
        // at its centre.
        QCOMPARE(gfx->camera.dir, Vec3(0, 0, -1));
        QVERIFY2(gfx->camera.pos.z > 500.0f, qPrintable(QString::number(gfx->camera.pos.z)));
        // The turn about the y axis leaves heights alone. The model reaches from 0 to 500 in y, so
        // its centre is at 250.
        QVERIFY(qAbs(gfx->camera.pos.y - 250.0f) < 1.0f);
        QVERIFY(gfx->camera.zfar > gfx->camera.pos.z + 500.0f);

        QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
        const float fromY[16] = {1, 0, 0, 0, 0, c, 1, 0, 0, -1, c, 0, 0, 0, 0, 1};
        QVERIFY(std::equal(fromY, fromY + 16, gfx->sceneMatrix));

        // With Shift added, the combination must not count as the view key: the matrix from Ctrl+Y
        // stays as it is.
        QTest::keyClick(window, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(std::equal(fromY, fromY + 16, gfx->sceneMatrix));

        // The front view is the identity, and it is also the state that later tests of the view
        // keys start from.
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        QVERIFY(std::equal(identity, identity + 16, gfx->sceneMatrix));
    }

    void saveNames_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QString>("written");
        // Saving to a model.s3o would put one format under another's name, so the command asks.
        // The answer has no extension and gets .vlx added.
        QTest::newRow("a name from an S3O import asks") << "model.s3o"
                                                        << "saved" << 1 << "saved.vlx";
        QTest::newRow("a VLX name is used as it is") << "mine.vlx"
                                                     << "" << 0 << "mine.vlx";
        // The check for the extension ignores case: LOUD.VLX does not become LOUD.VLX.vlx.
        QTest::newRow("an upper-case VLX is kept") << ""
                                                   << "LOUD.VLX" << 1 << "LOUD.VLX";
    }
    void saveNames()
    {
        QFETCH(QString, current);
        QFETCH(QString, answer);
        QFETCH(int, asked);
        QFETCH(QString, written);
        buildTwoParts();
        // An empty column stands for no name. It must not go through filePath, which would turn it
        // into the path of the folder.
        window->filename = current.isEmpty() ? QString() : folder.filePath(current);
        answerDialogsWith(answer.isEmpty() ? QString() : folder.filePath(answer));
        window->saveMesh();
        QCOMPARE(dialogsAsked, asked);
        QVERIFY(QFile::exists(folder.filePath(written)));
        QCOMPARE(window->filename, folder.filePath(written));
        QCOMPARE(status(), QStringLiteral("mesh saved"));
        // A successful save takes over the new name in three places: the window's file name, the
        // title and, through the modified flag, the state of the document.
        QCOMPARE(window->windowTitle(), "Veldrimax - " + folder.filePath(written) + "[*]");
        QVERIFY(!window->isWindowModified());
    }

    // The file dialogs' captions and filters, which the table of formats now puts together.
    void fileDialogs_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("open") << "loadMesh"
                              << "open|All model files (*.vlx *.VLX *.asc *.ASC *.s3o *.S3O "
                                 "*.3do *.3DO *.3ds *.3DS *.obj *.OBJ);;"
                                 "Veldrimax meshs(*.vlx);;ASCII file(*.asc);;Spring "
                                 "Model(*.s3o);;ORVA object(*.3do);;3D Studio model(*.3ds);;OBJ "
                                 "model(*.obj);;all files(*.*)";
        QTest::newRow("save as") << "saveMeshAs"
                                 << "save as|Veldrimax meshs(*.vlx)";
        QTest::newRow("OBJ") << "exportMeshOBJ"
                             << "Export to OBJ|OBJ model(*.obj)";
        QTest::newRow("S3O") << "exportMeshS3O"
                             << "Export to S3O|Spring model(*.s3o)";
    }
    void fileDialogs()
    {
        QFETCH(QString, command);
        QFETCH(QString, dialog);
        // The dialog is cancelled, so the command ends after asking and no file is read or
        // written.
        answerDialogsWith(QString());
        // The command is called by its name from the data table, which works for slots and
        // invokable methods. The call returns false when the name is not found.
        QVERIFY(QMetaObject::invokeMethod(window, command.toLatin1().constData()));
        QCOMPARE(dialogsAsked, 1);
        QCOMPARE(lastDialog, dialog);
    }

    // The dialogs start in the folder of the model last opened or saved.
    void dialogsStartInTheLastModelsFolder()
    {
        QTemporaryDir other;
        // A folder of its own, so that the result cannot come from a file that an earlier test
        // used.
        const QString file = other.filePath(QStringLiteral("unit.vlx"));
        QVERIFY(buildTwoParts()->saveVLX(file).isOk());
        window->openFile(file);
        QCOMPARE(window->dialogFolder(), QFileInfo(other.path()).absoluteFilePath());
        // Clearing the name leaves the list of recent files as the source of the folder. Both
        // checks expect the same path but reach it in different ways.
        window->filename.clear();
        // Without a file of its own, the last recent file's folder.
        QCOMPARE(window->dialogFolder(), QFileInfo(other.path()).absoluteFilePath());
    }

    void standardKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("new") << "&New" << QKeySequence(Qt::CTRL | Qt::Key_N);
        QTest::newRow("open") << "&Open" << QKeySequence(Qt::CTRL | Qt::Key_O);
        QTest::newRow("save") << "&Save" << QKeySequence(Qt::CTRL | Qt::Key_S);
        QTest::newRow("save as") << "Save as" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    }
    void standardKeys()
    {
        QFETCH(QString, text);
        QFETCH(QKeySequence, key);
        // The File menu is taken by position, which startsInItsDefaultState has fixed as the
        // first.
        QMenu* file = window->menuBar()->actions().first()->menu();
        const QList<QAction*> actions = file->actions();
        // Actions are matched by their text with the ampersand, so "&Save" does not also find
        // "Save as".
        const auto action = std::find_if(actions.begin(), actions.end(),
                                         [&](QAction* a) { return a->text() == text; });
        // Must come before the line below, since the end iterator may not be dereferenced.
        QVERIFY(action != actions.end());
        QCOMPARE((*action)->shortcut(), key);
    }

    // Off by default: Ctrl+X/Y/Z turn the view. On (and stored): Ctrl+Z undoes, Ctrl+Y redoes,
    // and the view keys take Alt.
    void ctrlZIsUndoSetting()
    {
        auto* setting = window->findChild<QAction*>(QStringLiteral("ctrlZUndo"));
        QAction* undo = window->findChild<QAction*>(QStringLiteral("undo"));
        QAction* redo = window->findChild<QAction*>(QStringLiteral("redo"));
        QVERIFY(setting && undo && redo);
        // The test expects the setting to be off at the start and switches it off again at the
        // end. The view key tests need it that way.
        QVERIFY(setting->isCheckable() && !setting->isChecked());
        QCOMPARE(undo->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::ALT | Qt::Key_Backspace)});
        Gfx* gfx = Gfx::instance();
        // The first matrix element is 1 for the front view and about 0 after the turn to the X
        // side. It would miss the Y view, which also has 1 there, so the test uses X to turn and Z
        // to go back.
        const auto turned = [gfx] { return gfx->sceneMatrix[0] != 1.0f; };
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!turned());

        setting->setChecked(true);
        QVERIFY(appSettings().value(QStringLiteral("keys.ctrlZUndo")).toBool());
        QVERIFY(undo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
        QVERIFY(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
        QVERIFY(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
        // Once Ctrl+Z and Ctrl+X are no longer view keys, the scene must stay as it is after both.
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!turned());
        // The same two views are now reached with Alt, which shows that the keys have moved and
        // not just been dropped.
        QTest::keyClick(window, Qt::Key_X, Qt::AltModifier);
        QVERIFY(turned());
        QTest::keyClick(window, Qt::Key_Z, Qt::AltModifier);
        QVERIFY(!turned());

        setting->setChecked(false);
        QVERIFY(!appSettings().value(QStringLiteral("keys.ctrlZUndo")).toBool());
        QVERIFY(!undo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
        // After switching off, Alt must be without effect and Ctrl must turn the view again, so
        // the old keys are replaced in both directions.
        QTest::keyClick(window, Qt::Key_X, Qt::AltModifier);
        QVERIFY(!turned());
        QTest::keyClick(window, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(turned());
        // Back to the front view for the tests that follow.
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    }

    // The View menu's drawing choices reach the viewport and the settings; colour dialogs that
    // are cancelled change nothing.
    void viewChoicesAreKept()
    {
        Gfx* gfx = Gfx::instance();
        // Holds as long as no earlier test has left a drawing choice behind, which is why this one
        // resets its own at the end.
        QCOMPARE(gfx->viewOptions(), ViewOptions());
        window->findChild<QAction*>(QStringLiteral("wireframeOverSolid"))->trigger();
        window->findChild<QAction*>(QStringLiteral("grid"))->trigger();
        window->findChild<QAction*>(QStringLiteral("unitBounds"))->trigger();
        QColor answer = QColor(10, 20, 30);
        // The lambda holds a reference to answer, so assigning a new colour before each trigger
        // decides what the next colour dialog returns.
        window->askColour = [&answer](const QColor&, const QString&) { return answer; };
        window->findChild<QAction*>(QStringLiteral("background"))->trigger();
        answer = QColor(200, 0, 0);
        window->findChild<QAction*>(QStringLiteral("teamColour"))->trigger();
        // An invalid colour is what a cancelled colour dialog returns. The background must remain
        // the 10, 20, 30 chosen before.
        answer = QColor();
        window->findChild<QAction*>(QStringLiteral("background"))->trigger();

        // Starts from the defaults and changes just the five choices made above, so a side effect
        // on another option makes the comparison fail.
        ViewOptions expected;
        expected.surfaces = ViewOptions::Surfaces::WireframeOverSolid;
        expected.grid = false;
        expected.unitBounds = true;
        expected.background = QColor(10, 20, 30);
        expected.teamColour = QColor(200, 0, 0);
        QCOMPARE(gfx->viewOptions(), expected);
        QCOMPARE(storedViewOptions(), expected);
        // The colour is stored as text in hex: 10 is 0a, 20 is 14 and 30 is 1e.
        QCOMPARE(appSettings().value(QStringLiteral("view.background")).toString(),
                 QStringLiteral("#0a141e"));

        // The grid and unit bounds actions toggle, so a second trigger undoes the first. The
        // surfaces and the two colours have to be chosen again by value.
        window->findChild<QAction*>(QStringLiteral("solid"))->trigger();
        window->findChild<QAction*>(QStringLiteral("grid"))->trigger();
        window->findChild<QAction*>(QStringLiteral("unitBounds"))->trigger();
        answer = ViewOptions().background;
        window->findChild<QAction*>(QStringLiteral("background"))->trigger();
        answer = ViewOptions().teamColour;
        window->findChild<QAction*>(QStringLiteral("teamColour"))->trigger();
        QCOMPARE(storedViewOptions(), ViewOptions());
    }

    // An opened model is seen from above and the side, framed; the status bar gives its totals
    // and the grid's size.
    void openShowsTheModelAndItsTotals()
    {
        Mesh* root = buildTwoParts();
        // An image made here and bound to the viewport, so the totals have one texture with a
        // known size to report.
        root->tex.push_back(Gfx::instance()->bindTexture(QImage(64, 32, QImage::Format_RGB32)));
        const QString file = folder.filePath(QStringLiteral("totals.vlx"));
        QVERIFY(root->saveVLX(file).isOk());
        const float front[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // The view is set to the front first. Otherwise a view left over from before could pass
        // for the one that opening a file sets.
        std::copy(front, front + 16, Gfx::instance()->sceneMatrix);
        window->openFile(file);
        const Matrix4 view = Gfx::threeQuarterView();
        QVERIFY(std::equal(view.m, view.m + 16, Gfx::instance()->sceneMatrix));
        // Two parts with one triangle of three vertices each give the 6 and the 2. The size in
        // brackets is that of the texture bound above.
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("modelTotals"))->text(),
                 QStringLiteral("parts: 2, vertices: 6, triangles: 2, textures: 1 (64x32)"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("gridSize"))->text(),
                 QStringLiteral("grid: 0.2 units"));
        // A change of the model shows once the command refreshes the window.
        Mesh::instance()->child->next = new Mesh;
        // The new part is counted first and the window refreshed after it; the label does not
        // follow the mesh by itself.
        Mesh::instance()->computeInfo();
        window->refreshAndRedraw();
        QVERIFY(window->findChild<QLabel*>(QStringLiteral("modelTotals"))
                    ->text()
                    .startsWith(QLatin1String("parts: 3,")));
    }

    // A model with many textures (an OBJ with a material per part) makes the totals a long line:
    // it must not widen the window past the screen, and the whole line stays in the tool tip.
    void longTotalsDoNotWidenTheWindow()
    {
        Mesh* root = buildTwoParts();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Measured on the visible window before the textures are added, as the value to compare
        // with later.
        const int narrowest = window->minimumSizeHint().width();
        // Thirty sizes from 100x100 to 129x129, all different. The last, 100 + 29, is the one the
        // label has to end with.
        for (int i = 0; i < 30; ++i)
            root->tex.push_back(
                Gfx::instance()->bindTexture(QImage(100 + i, 100 + i, QImage::Format_RGB32)));
        window->refreshAndRedraw();
        // A changed label asks for a new layout through a posted event. Sending these events now
        // makes the size hint current; without it, the comparison could pass on the old value.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* totals = window->findChild<QLabel*>(QStringLiteral("modelTotals"));
        QVERIFY(totals->text().endsWith(QLatin1String("129x129)")));
        QCOMPARE(totals->toolTip(), totals->text());
        QCOMPARE(window->minimumSizeHint().width(), narrowest);
        window->hide();
        // Leaves no long texture list behind in the shared model and the label.
        root->clearModel();
        window->refreshAndRedraw();
    }

    // The Windows menu checks the docks that are open; choosing a checked one closes it.
    void windowsMenuChecksOpenDocks()
    {
        auto* menu = window->findChild<QMenu*>(QStringLiteral("windowsMenu"));
        QVERIFY(menu);
        // The entries are picked by position: 0 is the geometry graph and 3 the toolbox.
        QAction* graph = menu->actions().at(0);
        QAction* toolBox = menu->actions().at(3);
        // The check marks are brought up to date when the menu is about to show. Sending the
        // signal by hand does that without opening a popup, so it has to be repeated after every
        // change.
        emit menu->aboutToShow();
        QVERIFY(graph->isChecked());
        // The toolbox may not have been made yet, which counts as closed. isHidden() is asked
        // because isVisible() is also false for an open dock whose main window is not on screen.
        QCOMPARE(toolBox->isChecked(), ToolBox::instance() && !ToolBox::instance()->isHidden());
        graph->trigger();
        QVERIFY(GeometryGraph::instance()->isHidden());
        emit menu->aboutToShow();
        QVERIFY(!graph->isChecked());
        // The second trigger brings the dock back, so the test ends in the state it started from.
        graph->trigger();
        QVERIFY(!GeometryGraph::instance()->isHidden());
        emit menu->aboutToShow();
        QVERIFY(graph->isChecked());
    }

    void failedLoadKeepsNameAndTitle()
    {
        buildTwoParts();
        window->filename = folder.filePath(QStringLiteral("kept.vlx"));
        // The name was set directly, without a load or save, so the title has to be refreshed by
        // hand.
        window->updateTitle();
        const QString title = window->windowTitle();
        // Overwrites a "mesh loaded" that an earlier test may have left, which would spoil the
        // last check.
        window->setStatusBarMessage(QStringLiteral("before"));
        answerDialogsWith(folder.filePath(QStringLiteral("missing.vlx")));
        // loadMesh returns once the error box is closed, so the answer has to be waiting before
        // the call.
        auto box = answerNextModal();
        window->loadMesh();
        QVERIFY(box->seen);
        QCOMPARE(window->filename, folder.filePath(QStringLiteral("kept.vlx")));
        QCOMPARE(window->windowTitle(), title);
        QVERIFY(status() != QLatin1String("mesh loaded"));
    }

    // A file that its reader cannot make sense of leaves the model on screen, its name and the
    // title as they were; the error box has the reader's title.
    void corruptFileKeepsTheModelAndItsName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("boxTitle");
        // The bytes do not form a valid header, so the reader has to give up with a message of its
        // own.
        QTest::newRow("S3O") << "garbage.s3o" << QByteArray(64, 'x') << "Spring Model Loader error";
        QTest::newRow("OBJ") << "garbage.obj" << QByteArray(64, '\xff') << "open";
    }
    void corruptFileKeepsTheModelAndItsName()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, boxTitle);
        buildTwoParts();
        const QString kept = folder.filePath(QStringLiteral("kept.vlx"));
        // As in the test above, a known name and title are set up first, to be found unchanged
        // after the error.
        window->filename = kept;
        window->updateTitle();
        const QString title = window->windowTitle();
        const QString garbage = folder.filePath(file);
        // The file does exist and can be opened, so this takes the reader's failure path and not
        // the one for a missing file.
        QFile out(garbage);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        answerDialogsWith(garbage);
        auto box = answerNextModal();
        window->loadMesh();
        QVERIFY(box->seen);
        QCOMPARE(box->title, boxTitle);
        // Every format's box names the file.
        QVERIFY2(box->text.contains(file), qPrintable(box->text));
        // Both parts are checked, because a reader that emptied the tree before it noticed the
        // error would lose the turret.
        QCOMPARE(Mesh::instance()->name, QStringLiteral("hull"));
        QVERIFY(Mesh::instance()->child && Mesh::instance()->child->name == "turret");
        QCOMPARE(window->filename, kept);
        QCOMPARE(window->windowTitle(), title);
    }

    // Opening names the textures that did not load; exporting names the pictures written.
    void statusNamesMissingAndWrittenTextures()
    {
        buildTwoParts();
        Mesh* root = Mesh::instance();
        // The first slot has no picture, just the name of a file in texSource. The second holds a
        // real image. After loading, the status line may therefore name just the first as not
        // found.
        root->tex = {0, Gfx::instance()->bindTexture(QImage(2, 2, QImage::Format_ARGB32))};
        root->texSource = {{QStringLiteral("arm/gone.dds"), 0}};
        const QString unit = folder.filePath(QStringLiteral("unit.s3o"));
        QVERIFY(root->saveS3O(unit).isOk());
        answerDialogsWith(unit);
        window->loadMesh();
        QCOMPARE(status(), QStringLiteral("mesh loaded; textures not found: arm/gone.dds"));

        // The second slot gets a fresh picture that was not read from a file, so the export has to
        // write one. The status line names it with its full path, in the platform's own
        // separators.
        root->tex[1] = Gfx::instance()->bindTexture(QImage(3, 3, QImage::Format_ARGB32));
        const QString copy = folder.filePath(QStringLiteral("copy.s3o"));
        answerDialogsWith(copy);
        window->exportMeshS3O();
        QCOMPARE(status(),
                 "mesh export succesful; texture written to "
                     + QDir::toNativeSeparators(folder.filePath(QStringLiteral("copy1.png"))));
    }

    // The export dialog's choice writes the piece tree for the S3O tools, and is remembered.
    void objExportWritesThePieceTreeWhenAsked()
    {
        buildTwoParts();
        const QString obj = folder.filePath(QStringLiteral("pieces.obj"));
        answerDialogsWith(obj);
        // The first of three exports. Each one shows the choice made in the one before.
        objPiecesAnswer = true;
        window->exportMeshOBJ();
        QCOMPARE(dialogsAsked, 1);
        QFile file(obj);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The object line carries the part's name, its offset in x, y and z, and the name of its
        // parent. The leading newline makes sure that the match starts a line.
        QVERIFY(file.readAll().contains("\no turret,ox=0,oy=0,oz=0,p=hull\n"));
        QVERIFY(status().startsWith(QLatin1String("mesh export succesful")));
        objPiecesAnswer = false;
        window->exportMeshOBJ();
        // The second export shows true, remembered from the first, and its answer is false. The
        // third one therefore has to show false.
        QVERIFY(objPiecesShown);
        window->exportMeshOBJ();
        QVERIFY(!objPiecesShown);
    }

    // Model > Properties shows the unit's size in file units; what the user leaves alone comes
    // back exactly, and "Compute from geometry" gives the geometry's; the change is one step.
    void modelPropertiesDialog()
    {
        Mesh* root = buildTwoParts();
        // A third has no exact decimal or binary form, so a value that went through the rounded
        // spin box would come back different.
        root->unitBounds = UnitBounds{1.0f / 3.0f, 2.5f, Vec3(0.1f, 0.2f, 0.3f)};
        {
            // The dialog lives in a block of its own, so it is gone before the window opens
            // another one for the same model.
            ModelProperties dialog(root);
            auto* radius = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("radius"));
            // The boxes show twice the stored values: 1/3 becomes 0.6667 after rounding to four
            // places, and the height 2.5 becomes 5.0.
            QCOMPARE(radius->value(), 0.6667);
            QCOMPARE(dialog.findChild<QDoubleSpinBox*>(QStringLiteral("height"))->value(), 5.0);
            QVERIFY(!dialog.changed());
            // Half of the 0.6667 on show would be 0.33335. Getting the stored third back proves
            // that an untouched field is not read from its box.
            QCOMPARE(dialog.bounds(), *root->unitBounds);
            dialog.findChild<QDoubleSpinBox*>(QStringLiteral("height"))->setValue(9.0);
            UnitBounds expected = *root->unitBounds;
            // Typing 9.0 stores 4.5. The radius beside it still has to be the exact third, so each
            // field is tracked by itself.
            expected.height = 4.5f;
            QCOMPARE(dialog.bounds(), expected);
            dialog.findChild<QPushButton*>(QStringLiteral("compute"))->click();
            QCOMPARE(dialog.bounds(), computeUnitBounds(root));
        }
        auto box = answerNextModal();
        window->findChild<QAction*>(QStringLiteral("modelProperties"))->trigger();
        QVERIFY(box->seen);
        // The dialog was opened from the menu and closed without an edit, so the model must hold
        // the very same numbers as before.
        QCOMPARE(root->unitBounds, (UnitBounds{1.0f / 3.0f, 2.5f, Vec3(0.1f, 0.2f, 0.3f)}));
    }

    void partialLoadKeepsTheModelButNotTheName()
    {
        buildTwoParts();
        const QString path = folder.filePath(QStringLiteral("cut.vlx"));
        // A complete file is written first and then shortened, so that the first part can still be
        // read.
        QVERIFY(Mesh::instance()->saveVLX(path).isOk());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.resize(file.size() - 6); // the second part's record ends early
        file.close();
        // A name different from the one being loaded. The check for an empty name then tells apart
        // keeping the old one, taking the new one and having none.
        window->filename = folder.filePath(QStringLiteral("original.vlx"));
        answerDialogsWith(path);
        auto box = answerNextModal();
        window->loadMesh();
        QVERIFY(box->seen);
        QCOMPARE(Mesh::instance()->name, QStringLiteral("hull"));
        // With no name, the next save asks for one, so the incomplete model cannot silently
        // replace either file.
        QVERIFY(window->filename.isEmpty());
        QCOMPARE(window->windowTitle(), QStringLiteral("Veldrimax[*]"));
        QVERIFY(status() != QLatin1String("mesh loaded"));
    }

    void failedSaveChangesNothing()
    {
        buildTwoParts();
        window->filename = folder.filePath(QStringLiteral("kept.vlx"));
        window->updateTitle();
        window->setStatusBarMessage(QStringLiteral("before"));
        // The folders in this path do not exist, so the file cannot be created and the save ends
        // in an error box.
        answerDialogsWith(folder.filePath(QStringLiteral("no/such/folder/x")));
        auto box = answerNextModal();
        window->saveMeshAs();
        QVERIFY(box->seen);
        // Had the name been taken over before the write succeeded, the window would now point to a
        // file that does not exist.
        QCOMPARE(window->filename, folder.filePath(QStringLiteral("kept.vlx")));
        QCOMPARE(window->windowTitle(),
                 "Veldrimax - " + folder.filePath(QStringLiteral("kept.vlx")) + "[*]");
        QVERIFY(status() != QLatin1String("mesh saved"));
    }

    void newStartsFromConstructionDefaults()
    {
        Mesh* root = buildTwoParts();
        // Each of these members is moved away from its default, so that one which the reset
        // forgets shows up in the comparison below.
        root->pos = Vec3(1, 2, 3);
        root->animFlags = ANIM_ROTATION | ANIM_TRANSLATION;
        root->translate0 = Vec3(1, 1, 1);
        root->vertexProgram = root->fragmentProgram = QStringLiteral("void main() {}");
        root->shader.loadMemory(root->vertexProgram, root->fragmentProgram);
        root->flag |= SURFACE_GLSL;
        // As if just saved: New asks nothing.
        window->history->setDocument(QString());
        window->newMesh();
        // New resets the root where it is and does not replace it, so pointers to the root stay
        // valid.
        QCOMPARE(Mesh::instance(), root);
        // The expected values come from a newly constructed mesh, so they follow when a default in
        // the class changes.
        const Mesh fresh;
        QCOMPARE(root->pos, fresh.pos);
        QCOMPARE(root->animFlags, fresh.animFlags);
        QCOMPARE(root->translate0, fresh.translate0);
        QCOMPARE(root->flag, fresh.flag);
        QVERIFY(root->vertexProgram.isEmpty() && !root->shader.loaded);
        QVERIFY(root->isEmptyModel());
        QVERIFY(window->filename.isEmpty());
        QCOMPARE(Gfx::instance()->selection(), -1);
    }

    void firstWindowFitsTheScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        // The rows fit one rule: three quarters of the available size, but at least 1024 x 768,
        // centred. Here 1280 * 3/4 is 960, so the minimum applies, and the margins are (1280 -
        // 1024) / 2 = 128 and (1024 - 768) / 2 = 128.
        QTest::newRow("1280 x 1024") << QRect(0, 0, 1280, 1024) << QRect(128, 128, 1024, 768);
        QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << QRect(240, 135, 1440, 810);
        // The available area starts at y = 40. Three quarters of 1040 is 780, which leaves 130
        // above the window, and 40 + 130 = 170.
        QTest::newRow("below a panel") << QRect(0, 40, 1920, 1040) << QRect(240, 170, 1440, 780);
        // The screen is smaller than the minimum, so the available area wins and the window fills
        // it.
        QTest::newRow("small screen") << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
    }

    void firstWindowFitsTheScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        QCOMPARE(MainWindow::defaultWindowGeometry(available), expected);
    }

    void storedPlaceStaysOnTheScreen_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("inside") << QRect(100, 50, 800, 600) << QRect(100, 50, 800, 600);
        // A window larger than the area is cut to its size, 1920 x 1040, and then fits at one
        // place only, its top left corner.
        QTest::newRow("from a larger screen")
            << QRect(300, 200, 2560, 1400) << QRect(0, 40, 1920, 1040);
        // The size is kept and the window moved back: the right edge allows x up to 1920 - 800 =
        // 1120, and the bottom edge at 40 + 1040 = 1080 allows y up to 1080 - 600 = 480.
        QTest::newRow("past the right and bottom")
            << QRect(1500, 900, 800, 600) << QRect(1120, 480, 800, 600);
        // The two directions are handled separately: x is raised to 0, while y is already inside
        // and stays at 100.
        QTest::newRow("on a screen to the left, gone")
            << QRect(-1700, 100, 800, 600) << QRect(0, 100, 800, 600);
        QTest::newRow("above the panel") << QRect(10, 0, 800, 600) << QRect(10, 40, 800, 600);
    }

    void storedPlaceStaysOnTheScreen()
    {
        QFETCH(QRect, stored);
        QFETCH(QRect, expected);
        // The available area is the same for all rows: a screen of 1920 x 1080 with a panel 40
        // high at its top.
        QCOMPARE(MainWindow::keptOnScreen(stored, QRect(0, 40, 1920, 1040)), expected);
    }

    // Shown at its first size, every tool bar shows all its buttons: none behind an overflow.
    void everyToolButtonIsVisible()
    {
        window->show();
        // The layout decides which buttons fit once the window is really shown, so the test has to
        // wait for that.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        for (QToolBar* bar : window->findChildren<QToolBar*>()) {
            // A tool bar hides the buttons that do not fit and offers them behind its extension
            // button. Separators are skipped, as a missing one hides no command.
            for (QAction* action : bar->actions())
                QVERIFY2(action->isSeparator() || bar->widgetForAction(action)->isVisible(),
                         qPrintable(bar->windowTitle() + ": " + action->text()));
        }
        QVERIFY(window->viewModeButton->isVisible() && window->animateModeButton->isVisible());
        window->hide();
    }

    void openFramesTheModelAndClearsTheSelection()
    {
        Mesh* root = Mesh::instance();
        root->clearModel();
        // Far larger than the models of the other tests, so a camera left at its old distance
        // would stand inside it.
        root->vertex = {{0, 0, 0}, {5000, 0, 0}, {0, 5000, 0}};
        root->index = {0, 1, 2};
        root->computeInfo();
        const QString file = folder.filePath(QStringLiteral("large.vlx"));
        QVERIFY(root->saveVLX(file).isOk());
        // Selects the root, so that the -1 expected after loading shows a real change.
        Gfx::instance()->updateSelection(0);
        dialogAnswer = file;
        window->loadMesh();
        QCOMPARE(Gfx::instance()->selection(), -1);
        // The camera has to stand back further than the model's size, with the far plane behind
        // the model's front, or it would be cut away.
        QVERIFY(Gfx::instance()->camera.pos.z > 5000.0f);
        QVERIFY(Gfx::instance()->camera.zfar > Gfx::instance()->camera.pos.z);
    }

    // The surface properties dock follows the selection, reports on the status bar and opens
    // the shader editor.
    void surfacePropertiesIsConnected()
    {
        SurfaceProperties* dock = SurfaceProperties::instance();
        QCOMPARE(dock->parent(), window);
        buildTwoParts();
        // Index 1 is the turret: the root has 0, and -1 stands for no selection. The dock's title
        // follows in the same call, with no event loop in between.
        Gfx::instance()->updateSelection(1);
        QCOMPARE(dock->windowTitle(), QStringLiteral("Surface properties - turret"));
        Gfx::instance()->updateSelection(-1);
        QCOMPARE(dock->windowTitle(), QStringLiteral("Surface properties"));

        // The signal is sent from outside the dock to test its connection to the status bar and
        // nothing else.
        emit dock->statusMessage(QStringLiteral("from the dock"));
        QCOMPARE(status(), QStringLiteral("from the dock"));
        // Hidden first, so that its being visible afterwards is the work of the button.
        ShaderEditor::instance()->hide();
        dock->findChild<QPushButton*>(QStringLiteral("shader"))->click();
        QVERIFY(ShaderEditor::instance()->isVisible());
        ShaderEditor::instance()->hide();
    }

    void deletingTheWindowDeletesItsViewportAndPanels()
    {
        // The toolbox is not made with the window but on request, so it has to be opened here to
        // be in the list.
        window->showToolBox();
        // A QPointer turns null when its object is deleted. A plain pointer would keep its old
        // address and prove nothing.
        QPointer<Gfx> viewport = Gfx::instance();
        QCOMPARE(window->centralWidget(), viewport.data());
        const QList<QPointer<QWidget>> panels = {
            GeometryGraph::instance(), TextureViewer::instance(), SurfaceProperties::instance(),
            ShaderEditor::instance(),  Animation::instance(),     ToolBox::instance()};
        for (const QPointer<QWidget>& panel : panels)
            QVERIFY(panel);
        delete window;
        QVERIFY(viewport.isNull());
        for (const QPointer<QWidget>& panel : panels)
            QVERIFY(panel.isNull());
        // The instance() functions must return null as well. Otherwise code that asks for a panel
        // would get a deleted one.
        QVERIFY(!GeometryGraph::instance() && !ToolBox::instance() && !Animation::instance());

        // A new window starts from a viewport and panels of its own; the toolbox waits for its
        // command.
        window = new MainWindow;
        QVERIFY(GeometryGraph::instance());
        QCOMPARE(window->centralWidget(), Gfx::instance());
        QVERIFY(!ToolBox::instance());
    }

    // Cancelling the unsaved-changes question leaves the language and the program as they were.
    void cancelledLanguageSwitchChangesNothing()
    {
        // Adds an object and so marks the model as modified, which is what brings up the question.
        // The next test relies on this state too.
        window->createEmpty();
        QVERIFY(window->isWindowModified());
        auto box = answerNextModal(QDialogButtonBox::Cancel);
        window->setFrench();
        QVERIFY(box->seen);
        QCOMPARE(box->text, QStringLiteral("Save changes to the new model?"));
        // The setting must be absent, not just unchanged: the earlier language test removed it.
        QVERIFY(!appSettings().contains(QStringLiteral("language")));
        QVERIFY(!status().startsWith(QLatin1String("Language set to")));
    }

    // Last: the switch ends the program's event loop. The modified model is asked about once.
    void frenchIsStoredAndTheProgramQuits()
    {
        QVERIFY(window->isWindowModified());
        // Quitting closes the windows on screen.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QStringList asked;
        QTimer answering;
        // Two boxes come one after the other while setFrench is running, so a repeating timer
        // looks for whichever is open, notes its text and closes it.
        connect(&answering, &QTimer::timeout, [&asked] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The timer also fires when no box is open, or when one exists but is not yet on
            // screen; it then tries again at the next tick.
            if (!box || !box->isVisible())
                return;
            asked << box->text();
            // The question about changes has a Discard button. The restart notice has none, so its
            // OK button is pressed instead.
            QAbstractButton* discard = box->button(QMessageBox::Discard);
            (discard ? discard : box->button(QMessageBox::Ok))->click();
        });
        answering.start(10);
        // Called from inside the event loop started below, because a request to quit made before
        // exec() would be lost.
        QTimer::singleShot(0, window, &MainWindow::setFrench);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // Ends the loop after ten seconds if the program does not quit. The code 99 then fails the
        // comparison with 0, so a missing quit is a failed test and not a hang.
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
        // The exact list shows that the question came once and before the notice. Closing the
        // windows on quitting must not ask it again.
        QCOMPARE(
            asked,
            QStringList({"Save changes to the new model?", "The program has to be restarted"}));
        QCOMPARE(appSettings().value(QStringLiteral("language")).toString(), QStringLiteral("fr"));
        QCOMPARE(status(), QStringLiteral("Language set to French"));
    }

    void cleanupTestCase()
    {
        // The window made by the test that deleted the first one, or the first one itself if that
        // test did not run.
        delete window;
        // A second run of the suite (the test script's retry) starts in English again.
        appSettings().remove(QStringLiteral("language"));
        // Writes the removal to the store now rather than at some later time.
        appSettings().sync();
    }
};

VELDRIMAX_GUI_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
