#include "support/guitestmain.h"
#include "support/modalanswer.h"

#include "app/mainwindow.h"
#include "mesh/mesh.h"
#include "panels/aboutwindow.h"
#include "panels/animation.h"
#include "panels/geometrygraph.h"
#include "panels/history.h"
#include "panels/shadereditor.h"
#include "panels/surfaceproperties.h"
#include "panels/textureviewer.h"
#include "panels/toolbox.h"
#include "render/gfx.h"

#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QPointer>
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
    QTemporaryDir folder;
    int dialogsAsked = 0;
    QString dialogAnswer;

    QString status() const { return window->statusBarWidget->currentMessage(); }

    // Makes the file dialogs answer `name` and count how often they were asked.
    void answerDialogsWith(const QString& name)
    {
        dialogsAsked = 0;
        dialogAnswer = name;
    }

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
        auto dialog = [this](const QString&, const QString&) {
            ++dialogsAsked;
            return dialogAnswer;
        };
        window->askOpenFileName = dialog;
        window->askSaveFileName = dialog;
    }

    void startsInItsDefaultState()
    {
        QCOMPARE(window->size(), QSize(640, 480));
        const QRect desktop = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(window->pos(), QPoint((desktop.width() - 640) / 2, (desktop.height() - 480) / 2));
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
        for (QToolBar* bar : window->findChildren<QToolBar*>()) {
            bars << bar->windowTitle();
            QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        }
        QCOMPARE(bars, QStringList({"&File", "&Create", "&Geometry", "&Edit"}));
    }

    void aboutTextIsEnglishWithoutALanguage()
    {
        const QString about =
            AboutWindow::instance()->findChild<QTextEdit*>(QStringLiteral("aboutText"))->toPlainText();
        QVERIFY(!about.contains(QLatin1String("ABOUT_TEXT")));
        QVERIFY(about.contains(QLatin1String("Veldrimax")));
    }

    void ctrlHoldsEditMode_data()
    {
        QTest::addColumn<bool>("startInEdit");
        QTest::addColumn<int>("modeWhileHeld");
        QTest::addColumn<int>("modeAfter");
        QTest::newRow("from view mode") << false << int(Gfx::EditMode) << int(Gfx::ViewMode);
        QTest::newRow("from edit mode") << true << int(Gfx::EditMode) << int(Gfx::EditMode);
    }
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
        QVERIFY(!window->temporaryEdit);
        window->setViewMode();
    }

    void viewShortcutsSetTheSceneMatrix()
    {
        Gfx* gfx = Gfx::instance();
        const float c = std::cos(float(M_PI / 2.0));
        QCOMPARE(c, -4.371139e-08f);
        gfx->camera.pos = Vec3(1, 2, 3);
        QTest::keyClick(window, Qt::Key_X, Qt::ControlModifier);
        // Rows (c, 0, -1), (0, 1, 0), (1, 0, c), stored column-major.
        const float fromX[16] = {c, 0, 1, 0, 0, 1, 0, 0, -1, 0, c, 0, 0, 0, 0, 1};
        QVERIFY(std::equal(fromX, fromX + 16, gfx->sceneMatrix));
        QCOMPARE(gfx->camera.pos, Vec3(0, 0, 30));

        QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
        const float fromY[16] = {1, 0, 0, 0, 0, c, 1, 0, 0, -1, c, 0, 0, 0, 0, 1};
        QVERIFY(std::equal(fromY, fromY + 16, gfx->sceneMatrix));

        QTest::keyClick(window, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(std::equal(fromY, fromY + 16, gfx->sceneMatrix));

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
        QTest::newRow("a name from an S3O import asks") << "model.s3o" << "saved" << 1 << "saved.vlx";
        QTest::newRow("a VLX name is used as it is") << "mine.vlx" << "" << 0 << "mine.vlx";
        QTest::newRow("an upper-case VLX is kept") << "" << "LOUD.VLX" << 1 << "LOUD.VLX";
    }
    void saveNames()
    {
        QFETCH(QString, current);
        QFETCH(QString, answer);
        QFETCH(int, asked);
        QFETCH(QString, written);
        buildTwoParts();
        window->filename = current.isEmpty() ? QString() : folder.filePath(current);
        answerDialogsWith(answer.isEmpty() ? QString() : folder.filePath(answer));
        window->saveMesh();
        QCOMPARE(dialogsAsked, asked);
        QVERIFY(QFile::exists(folder.filePath(written)));
        QCOMPARE(window->filename, folder.filePath(written));
        QCOMPARE(status(), QStringLiteral("mesh saved"));
        QCOMPARE(window->windowTitle(), "Veldrimax - " + folder.filePath(written) + "[*]");
        QVERIFY(!window->isWindowModified());
    }

    void failedLoadKeepsNameAndTitle()
    {
        buildTwoParts();
        window->filename = folder.filePath(QStringLiteral("kept.vlx"));
        window->updateTitle();
        const QString title = window->windowTitle();
        window->setStatusBarMessage(QStringLiteral("before"));
        answerDialogsWith(folder.filePath(QStringLiteral("missing.vlx")));
        auto box = answerNextModal();
        window->loadMesh();
        QVERIFY(box->seen);
        QCOMPARE(window->filename, folder.filePath(QStringLiteral("kept.vlx")));
        QCOMPARE(window->windowTitle(), title);
        QVERIFY(status() != QLatin1String("mesh loaded"));
    }

    void unreadableFileForgetsTheNameOfTheLostModel()
    {
        buildTwoParts();
        const QString kept = folder.filePath(QStringLiteral("lost.vlx"));
        QVERIFY(Mesh::instance()->saveVLX(kept).isOk());
        const qint64 keptSize = QFileInfo(kept).size();
        window->filename = kept;
        window->updateTitle();
        const QString garbage = folder.filePath(QStringLiteral("garbage.s3o"));
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(64, 'x'));
        file.close();
        answerDialogsWith(garbage);
        auto box = answerNextModal();
        window->loadMesh();
        QVERIFY(box->seen);
        QVERIFY(Mesh::instance()->isEmptyModel());
        QVERIFY(window->filename.isEmpty());
        QCOMPARE(window->windowTitle(), QStringLiteral("Veldrimax[*]"));
        // Save asks for a name instead of writing the empty model over the last file.
        answerDialogsWith(QString());
        window->saveMesh();
        QCOMPARE(dialogsAsked, 1);
        QCOMPARE(QFileInfo(kept).size(), keptSize);
    }

    void partialLoadKeepsTheModelButNotTheName()
    {
        buildTwoParts();
        const QString path = folder.filePath(QStringLiteral("cut.vlx"));
        QVERIFY(Mesh::instance()->saveVLX(path).isOk());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.resize(file.size() - 6); // the second part's record ends early
        file.close();
        window->filename = folder.filePath(QStringLiteral("original.vlx"));
        answerDialogsWith(path);
        auto box = answerNextModal();
        window->loadMesh();
        QVERIFY(box->seen);
        QCOMPARE(Mesh::instance()->name, QStringLiteral("hull"));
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
        answerDialogsWith(folder.filePath(QStringLiteral("no/such/folder/x")));
        auto box = answerNextModal();
        window->saveMeshAs();
        QVERIFY(box->seen);
        QCOMPARE(window->filename, folder.filePath(QStringLiteral("kept.vlx")));
        QCOMPARE(window->windowTitle(),
                 "Veldrimax - " + folder.filePath(QStringLiteral("kept.vlx")) + "[*]");
        QVERIFY(status() != QLatin1String("mesh saved"));
    }

    void newStartsFromConstructionDefaults()
    {
        Mesh* root = buildTwoParts();
        root->pos = Vec3(1, 2, 3);
        root->animFlags = ANIM_ROTATION | ANIM_TRANSLATION;
        root->translate0 = Vec3(1, 1, 1);
        root->vertexProgram = root->fragmentProgram = QStringLiteral("void main() {}");
        root->shader.loadMemory(root->vertexProgram, root->fragmentProgram);
        root->flag |= SURFACE_GLSL;
        // As if just saved: New asks nothing.
        window->history->setDocument(QString());
        window->newMesh();
        QCOMPARE(Mesh::instance(), root);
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

    void deletingTheWindowDeletesItsViewportAndPanels()
    {
        window->showToolBox();
        QPointer<Gfx> viewport = Gfx::instance();
        QCOMPARE(window->centralWidget(), viewport.data());
        const QList<QPointer<QWidget>> panels = {GeometryGraph::instance(), TextureViewer::instance(),
                                                 SurfaceProperties::instance(), ShaderEditor::instance(),
                                                 Animation::instance(), ToolBox::instance()};
        for (const QPointer<QWidget>& panel : panels)
            QVERIFY(panel);
        delete window;
        QVERIFY(viewport.isNull());
        for (const QPointer<QWidget>& panel : panels)
            QVERIFY(panel.isNull());
        QVERIFY(!GeometryGraph::instance() && !ToolBox::instance() && !Animation::instance());

        // A new window starts from a viewport and panels of its own; the toolbox waits for its
        // command.
        window = new MainWindow;
        QVERIFY(GeometryGraph::instance());
        QCOMPARE(window->centralWidget(), Gfx::instance());
        QVERIFY(!ToolBox::instance());
    }

    // Last: the switch ends the program's event loop.
    void frenchIsStoredAndTheProgramQuits()
    {
        auto box = answerNextModal();
        QTimer::singleShot(0, window, &MainWindow::setFrench);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(box->title, QStringLiteral("Warning"));
        QCOMPARE(box->text, QStringLiteral("The program has to be restarted"));
        QCOMPARE(appSettings().value(QStringLiteral("language")).toString(), QStringLiteral("fr"));
        QCOMPARE(status(), QStringLiteral("Language set to French"));
    }

    void cleanupTestCase() { delete window; }
};

VELDRIMAX_GUI_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
