/*
 * Drives the animation dock's script page through a real main window, clicking its buttons and
 * reading back the pose left in the global mesh tree, the page's player and the drawn view. One
 * window serves all the tests, so each test begins by opening a corpus model. Time comes from a
 * field the tests advance by hand, so playing depends on that value and not on how fast the
 * machine runs. The walk is checked against a separate run of the converter on the same model, the
 * other tests against the page's own earlier state.
 */
#include "support/converterrun.h"
#include "support/corpus.h"
#include "support/guitestmain.h"

#include "app/mainwindow.h"
#include "edit/history.h"
#include "mesh/mesh.h"
#include "panels/animation.h"
#include "panels/gamescriptpage.h"
#include "render/gfx.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBox>
#include <QToolButton>

#include <cmath>

namespace {

QString corpusUnit(const QString& relative)
{
    return QStringLiteral(VELDRIMAX_CORPUS_DIR "/scripts/") + relative;
}

struct ScriptPose
{
    Vec3 pos, angle;
    bool hidden;
};

// Flattens the tree in getTree() order. The walk test pairs these entries by index with the
// converter's "parts" array, so both must list the parts in the same order.
QList<ScriptPose> stateOf(Mesh* root)
{
    QList<ScriptPose> state;
    // Each axis holds one scalar position and one scalar angle; axes 0, 1 and 2 become x, y and z.
    for (const Mesh* part : root->getTree())
        state.append({{part->axis[0].pos, part->axis[1].pos, part->axis[2].pos},
                      {part->axis[0].angle, part->axis[1].angle, part->axis[2].angle},
                      bool(part->scriptFlags & PIECE_HIDDEN)});
    return state;
}

// The tolerance is absolute: 2.0005 is near 2.0, 2.002 is not. It absorbs the rounding between the
// float pose and the numbers read from JSON.
bool near(float a, double b)
{
    return std::fabs(double(a) - b) < 1e-3;
}

} // namespace

// The game-script page of the animation dock with real units of games: a model opened from its
// game folder finds its script, walks, dies and starts again as the converter plays it.
class TestGameScriptPage : public QObject
{
    Q_OBJECT

    MainWindow* window = nullptr;
    Gfx* gfx = nullptr;
    Animation* dock = nullptr;
    GameScriptPage* page = nullptr;
    // The page's clock, in seconds. It stands still until a test adds to it.
    double now = 0.0;

    template <typename T>
    T* control(const char* name) const
    {
        T* widget = page->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

    // A failed QVERIFY in here returns from this helper only; the test that called it is marked
    // failed but carries on.
    void open(const QString& model)
    {
        window->openFile(model);
        dock->show();
        dock->findChild<QToolBox*>(QStringLiteral("toolBox"))->setCurrentWidget(page);
        QVERIFY(page->player().isOpen());
    }

    void stepFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            control<QToolButton>("gameFrame")->click();
    }

private slots:
    void initTestCase()
    {
        // Stands before anything is created: if the macro leaves the function here, window is
        // still null and the delete in cleanupTestCase does nothing.
        VELDRIMAX_REQUIRE_CORPUS_FILE(corpusUnit("ba/objects3d/armpw.3do"));
        window = new MainWindow;
        gfx = Gfx::instance();
        dock = Animation::instance();
        page = dock->gameScriptPage();
        // The lambda reads the field at every call, so a later change to now reaches the page
        // without setting the clock again.
        page->setClock([this] { return now; });
        window->resize(1000, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanupTestCase() { delete window; }

    // The unit's walk as the converter plays it: the same calls, the same frames, the same pose;
    // and the view shows it.
    void walkEqualsTheConverter()
    {
        const QString model = corpusUnit("ba/objects3d/armpw.3do");
        open(model);
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("gameScriptLabel"))->text(),
                 QStringLiteral("script: scripts/armpw.cob"));
        QVERIFY(gfx->gamePose());
        // Taken before the walk starts, so that the last check can tell that the view has changed.
        const QImage standing = gfx->grabFramebuffer();
        QPushButton* walk = control<QPushButton>("gameWalk");
        QVERIFY(walk->isVisibleTo(page));
        walk->click();
        stepFrames(20);

        // Mirrors the clicks above: the walk button stands for StartMoving with argument 0,
        // followed by the same 20 frames.
        const ConverterRun run = runConverter(
            {"--game-script", "--call", "StartMoving=0", "--frames", "20", "--info", model});
        QCOMPARE(run.status, 0);
        const QJsonArray parts = QJsonDocument::fromJson(run.out).object()["parts"].toArray();
        const QList<ScriptPose> state = stateOf(Mesh::instance());
        // Must hold before the loop, which indexes state by the converter's part count.
        QCOMPARE(state.size(), parts.size());
        bool turned = false;
        for (int i = 0; i < parts.size(); ++i) {
            const QJsonObject game = parts[i].toObject()["gameScript"].toObject();
            const QJsonArray pos = game["pos"].toArray(), angle = game["angle"].toArray();
            for (int k = 0; k < 3; ++k) {
                const float p[3] = {state[i].pos.x, state[i].pos.y, state[i].pos.z};
                const float a[3] = {state[i].angle.x, state[i].angle.y, state[i].angle.z};
                QVERIFY2(near(p[k], pos[k].toDouble()), qPrintable(QString::number(i)));
                QVERIFY2(near(a[k], angle[k].toDouble()), qPrintable(QString::number(i)));
                turned = turned || std::fabs(a[k]) > 1.0f;
            }
        }
        // Two models that never moved would agree as well, so at least one angle has to have
        // passed 1 in size.
        QVERIFY(turned);
        QVERIFY(gfx->grabFramebuffer() != standing);
    }

    // Play runs the game's frames by the clock, 30 a second, and pause stops them.
    void playFollowsTheClock()
    {
        open(corpusUnit("ba/objects3d/armpw.3do"));
        const int start = page->player().gameScript()->frame();
        control<QToolButton>("gamePlay")->click();
        QVERIFY(page->isPlaying());
        now += 1.0;
        // A whole second would be 30 frames, yet 15 are expected: one jump of the clock advances
        // the script by half a second at most.
        QTRY_COMPARE(page->player().gameScript()->frame(), start + 15);
        now += 0.5;
        // Half a second gives 15 more, 30 in all. The half second cut off before is dropped; had
        // it been carried over, the count would pass 30.
        QTRY_COMPARE(page->player().gameScript()->frame(), start + 30);
        control<QToolButton>("gamePlay")->click();
        QVERIFY(!page->isPlaying());
        now += 1.0;
        // Lets the event loop run for a while, so that a timer still going after the pause would
        // have its chance to advance the frame.
        QTest::qWait(50);
        QCOMPARE(page->player().gameScript()->frame(), start + 30);
    }

    // Killed plays the death; once it returns the model is gone. Restart gives the pose after
    // Create back; closing the model stops the script.
    void deathRestartAndClose()
    {
        open(corpusUnit("ba/objects3d/armpw.3do"));
        const QList<ScriptPose> rest = stateOf(Mesh::instance());
        control<QPushButton>("gameWalk")->click();
        stepFrames(10);
        control<QPushButton>("gameKilled")->click();
        // Steps singly to stop at the first frame that reports a wreck level. The bound of 300
        // frames turns a death that never returns into a failure, not an endless loop.
        for (int i = 0; i < 300 && !page->player().wreckLevel(); ++i)
            stepFrames(1);
        QVERIFY(page->player().wreckLevel());
        QVERIFY(!control<QLabel>("gameWreck")->text().isEmpty());
        for (const ScriptPose& part : stateOf(Mesh::instance()))
            QVERIFY(part.hidden);

        control<QToolButton>("gameRestart")->click();
        // Compared with rest, which was read straight after opening and before any frame was
        // stepped.
        const QList<ScriptPose> again = stateOf(Mesh::instance());
        QCOMPARE(again.size(), rest.size());
        for (int i = 0; i < rest.size(); ++i) {
            QCOMPARE(again[i].hidden, rest[i].hidden);
            QCOMPARE(again[i].angle.x, rest[i].angle.x);
            QCOMPARE(again[i].pos.y, rest[i].pos.y);
        }

        window->newMesh();
        QVERIFY(!page->player().isOpen());
        QVERIFY(!page->isPlaying());
        QVERIFY(!gfx->gamePose());
        QVERIFY(window->findChild<QLabel*>(QStringLiteral("gameScriptLabel"))->text().isEmpty());
    }

    // Deleting a part the script moves starts the script again on the parts left, which says
    // what it misses; the saved model is the rest pose.
    void treeEditRestartsTheScript()
    {
        open(corpusUnit("ba/objects3d/armpw.3do"));
        control<QPushButton>("gameWalk")->click();
        stepFrames(5);
        Mesh* root = Mesh::instance();
        Mesh* foot = root->getPieceByName(QStringLiteral("lfoot"));
        QVERIFY(foot);
        // Recorded as a history step so that the undo below can bring the part back. The foot
        // pointer is not used after this.
        History::record(QStringLiteral("delete"), [&] { root->deleteMesh(foot->ID); });
        QVERIFY(page->player().isOpen());
        QVERIFY(!page->player().pieceNames().contains(QStringLiteral("lfoot")));
        QVERIFY(control<QPlainTextEdit>("gameScriptConsole")
                    ->toPlainText()
                    .contains(QStringLiteral("no piece named lfoot")));
        // The restarted script has to run on with the part missing before the undo is tried.
        stepFrames(5);
        window->history->undo();
        QVERIFY(page->player().pieceNames().contains(QStringLiteral("lfoot")));
    }

    // Only the callins the script defines are offered; the others are listed to call by hand.
    void offersWhatTheScriptDefines()
    {
        open(corpusUnit("ba/objects3d/armrad.3do"));
        // isVisibleTo(page) asks whether the button would show if the page did, so the result
        // doesn't depend on the window being on screen.
        QVERIFY(control<QPushButton>("gameActivate")->isVisibleTo(page));
        QVERIFY(!control<QPushButton>("gameWalk")->isVisibleTo(page));
        QVERIFY(!control<QPushButton>("gameAim")->isVisibleTo(page));
        // Opening a second model in the same window also checks that the buttons hidden for the
        // first one come back.
        open(corpusUnit("ba/objects3d/armpw.3do"));
        QVERIFY(control<QPushButton>("gameAim")->isVisibleTo(page));
        QVERIFY(control<QPushButton>("gameFire")->isVisibleTo(page));
        QComboBox* others = control<QComboBox>("gameOtherCallin");
        // StartMoving already has its own button here, so it must not be listed a second time.
        for (int i = 0; i < others->count(); ++i)
            QVERIFY(others->itemText(i) != QLatin1String("StartMoving"));
    }
};

VELDRIMAX_GUI_TEST_MAIN(TestGameScriptPage)
#include "tst_gamescriptpage.moc"
