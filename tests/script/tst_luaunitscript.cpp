/*
 * Feeds small Lua scripts, written inline, to LuaUnitScript and checks the poses, messages and
 * thread counts they leave. A test passes a body to load(), which puts a shared header in front of
 * it, then drives the result with start() for Create, step() for frames and call() for named
 * functions. The scripts report back by turning parts about the y axis: a number computed in Lua
 * becomes a rotation that rot() reads. Messages arrive in a list owned by the test object, which
 * load() empties, so it has to be checked before the next load.
 */
#include "script/luaunitscript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// These follow the order of the names in testModel(); barrel, the third part, is index 2 and is
// written as a plain 2 where it is needed.
constexpr int BASE = 0, TURRET = 1;
constexpr int Y = 1;

// The list is still empty when the first value is chosen, so base gets -1; turret and barrel get
// 0, the index of base.
GameModel testModel()
{
    GameModel model;
    for (const char* name : {"base", "turret", "barrel"})
        model.parts.push_back({QString::fromLatin1(name), model.parts.empty() ? -1 : 0, Vec3()});
    return model;
}

const char* const header = "local base, turret, barrel = piece('base', 'turret', 'barrel')\n";

} // namespace

class TestLuaUnitScript : public QObject
{
    Q_OBJECT

    QTemporaryDir game;
    QStringList messages;

    QString scripts() const { return game.filePath("scripts"); }

    // Gives null when the script is refused. The reason goes to error if the caller passed one,
    // which is how a test expects a refusal; otherwise it is printed as a warning, so an
    // unexpected failure can be read in the test's output.
    std::unique_ptr<LuaUnitScript> load(const QByteArray& body, QString* error = nullptr)
    {
        messages.clear();
        QString failure;
        std::unique_ptr<LuaUnitScript> s = LuaUnitScript::load("unit.lua", header + body, scripts(),
                                                               testModel(), UnitFacts(), failure);
        if (error)
            *error = failure;
        else if (!s)
            qWarning("%s", qPrintable(failure));
        // There is no script to attach the sink to until loading has succeeded, so the list holds
        // what is reported through the sink from here on. The lambda keeps this, and the test
        // object outlives the scripts, which are local to the tests.
        if (s)
            s->setMessageSink([this](const QString& m) { messages << m; });
        return s;
    }

    // A Turn without a speed sets the angle at once and the pose is not wrapped to one full turn,
    // so values such as 7 or 1000 come back exactly and can serve as counters.
    static float rot(const LuaUnitScript& s, int part) { return s.animation().pose(part).rot[Y]; }

    // Creates the missing folders first, because opening a file for writing does not.
    void writeFile(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private slots:
    void initTestCase() { QVERIFY(game.isValid()); }

    // StartThread runs the thread at once; Sleep(ms) gives max(1, ⌊ms/33⌋) frames.
    void threadsRunAtOnceAndSleepInFrames()
    {
        auto s = load("function script.Create()\n"
                      "  StartThread(function() Turn(turret, y_axis, 1) Sleep(100)\n"
                      "                         Turn(turret, y_axis, 2) Sleep(10)\n"
                      "                         Turn(turret, y_axis, 3) end)\n"
                      "end\n");
        QVERIFY(s);
        s->start();
        QCOMPARE(rot(*s, TURRET), 1.0f);
        // Sleep(100) is ⌊100/33⌋ = 3 frames: two steps leave the first angle, the third brings the
        // second one.
        s->step(2);
        QCOMPARE(rot(*s, TURRET), 1.0f);
        s->step(1);
        QCOMPARE(rot(*s, TURRET), 2.0f);
        // ⌊10/33⌋ is 0, raised to 1 frame. The thread ends after this turn, so none is left to
        // count.
        s->step(1);
        QCOMPARE(rot(*s, TURRET), 3.0f);
        QCOMPARE(s->threadCount(), 0);
        QVERIFY(messages.isEmpty());
    }

    // Signal ends the sleeping and waiting threads whose mask matches: numbers as bits, other
    // values only themselves; the caller goes on.
    void signalsMatchBitsOrTheSameValue()
    {
        auto s = load("local SIG = {}\n"
                      "local function ticker(part, mask)\n"
                      "  SetSignalMask(mask)\n"
                      "  local n = 0\n"
                      "  while true do n = n + 1 Turn(part, y_axis, n) Sleep(0) end\n"
                      "end\n"
                      "function script.Create()\n"
                      "  StartThread(ticker, base, SIG) StartThread(ticker, turret, 2)\n"
                      "end\n"
                      "function script.Stop() Signal(SIG) Signal(4) end\n"
                      "function script.StopAll() Signal(2) end\n");
        QVERIFY(s);
        s->start();
        // Each ticker turned to 1 during start(), and Sleep(0) lasts one frame, so three steps
        // bring both to 4.
        s->step(3);
        QCOMPARE(rot(*s, BASE), 4.0f);
        // SIG is a table and matches only the ticker given that same table, so base stops at 4.
        // Signal(4) shares no bit with mask 2, and turret counts on from 4 to 7.
        s->call("Stop", {});
        s->step(3);
        QCOMPARE(rot(*s, BASE), 4.0f);
        QCOMPARE(rot(*s, TURRET), 7.0f);
        s->call("StopAll", {});
        s->step(3);
        QCOMPARE(rot(*s, TURRET), 7.0f);
        QCOMPARE(s->threadCount(), 0);
    }

    // The waiter goes on in the frame the turn ends.
    void waitForTurnResumesInTheFrameTheTurnEnds()
    {
        auto s = load("function script.Create()\n"
                      "  Turn(turret, y_axis, 1, 3)\n"
                      "  WaitForTurn(turret, y_axis)\n"
                      "  Move(barrel, y_axis, 5)\n"
                      "end\n");
        QVERIFY(s);
        s->start();
        int frames = 0;
        // One radian at 3 a second, with 30 frames a second, is 0.1 a frame and so 10 frames. The
        // bound of 100 makes a turn that does not end fail the test instead of hanging it.
        while (s->animation().has(TURRET, Y, GameAnimation::Kind::Turn) && frames < 100) {
            QCOMPARE(s->animation().pose(2).move[Y], 0.0f);
            s->step(1);
            ++frames;
        }
        QCOMPARE(frames, 10);
        // No step lies between the end of the loop and this check: the move must have been made in
        // the frame that finished the turn.
        QCOMPARE(s->animation().pose(2).move[Y], 5.0f);
    }

    // An error or an endless loop ends its thread with one message; the others go on.
    void failingThreadsStopAlone()
    {
        auto s =
            load("function script.Create()\n"
                 "  StartThread(function() local n = 0\n"
                 "    while true do n = n + 1 Turn(base, y_axis, n) Sleep(1) end end)\n"
                 "end\n"
                 "function script.Fail() StartThread(function() Sleep(1) error('broken') end) end\n"
                 "function script.Hang() StartThread(function() while true do end end) end\n");
        QVERIFY(s);
        s->start();
        s->call("Fail", {});
        s->call("Hang", {});
        s->step(4);
        // The ticker set 1 in start() and adds one in each of the four steps; it is also the one
        // thread left at the end.
        QCOMPARE(rot(*s, BASE), 5.0f);
        QCOMPARE(messages,
                 QStringList({"[error] unit.lua:7: stopped after 10000000 instructions "
                              "without yielding (the limit of one step)",
                              "[error] unit.lua:6: broken"}));
        QCOMPARE(s->threadCount(), 1);
    }

    // A thread that eats the memory up dies of it, and what it held is free again at once: the
    // script goes on allocating.
    void memoryIsFreedAfterAThreadDiesOfIt()
    {
        // Appending #t makes every string different. Lua can share equal strings, so the number
        // ensures that each round takes about another megabyte.
        auto s = load("function script.Hungry() StartThread(function()\n"
                      "  local t, b = {}, string.rep('x', 1000000)\n"
                      "  while true do t[#t + 1] = b .. #t end end) end\n"
                      "function script.Small() local b = string.rep('y', 4000000)\n"
                      "  Turn(base, y_axis, #b / 1000000) end\n");
        QVERIFY(s);
        s->start();
        // The thread runs at once, so it has already died when call() returns and no step is
        // needed.
        s->call("Hungry", {});
        QVERIFY2(messages.join('\n').contains("not enough memory"),
                 qPrintable(messages.join('\n')));
        messages.clear();
        s->call("Small", {});
        QCOMPARE(messages, QStringList());
        // 4000000 / 1000000 is 4, so the large string was really built after the failure.
        QCOMPARE(rot(*s, BASE), 4.0f);
    }

    // These bodies do their work at the top level, so they fail inside load() and not in start().
    // For the binary chunk, loadstring returns nil and a message, and assert turns that into the
    // error which refuses the script.
    void scriptsThatCannotBeLoadedAreRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing piece")
            << QByteArray("local x = piece('tower')\n") << "piece not found: tower";
        QTest::newRow("syntax") << QByteArray("function (\n") << "unit.lua:2:";
        QTest::newRow("binary chunk")
            << QByteArray("assert(loadstring('\\27Lua'))\n") << "precompiled chunk refused";
        QTest::newRow("no files") << QByteArray("dofile('x')\n") << "dofile";
        QTest::newRow("no os") << QByteArray("os.exit()\n") << "os";
        QTest::newRow("no io") << QByteArray("io.open('x')\n") << "io";
        QTest::newRow("include outside")
            << QByteArray("include('../secret.lua')\n") << "cannot include scripts/../secret.lua";
    }

    void scriptsThatCannotBeLoadedAreRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        // The file exists just above the scripts folder, so the include row is refused for its
        // path and not because nothing is there.
        writeFile(game.filePath("secret.lua"), "return 1\n");
        QString error;
        QVERIFY(!load(text, &error));
        QVERIFY2(error.startsWith("unit.lua") && error.contains(message), qPrintable(error));
    }

    // Patterns within reach work, as methods too.
    void patternsWithinReachMatch()
    {
        // The match gives a = 'arm' and b = '2', and gsub's second result counts the 2 dots
        // replaced: 2 + 3 + 2 = 7.
        auto s = load(
            "function script.Create()\n"
            "  local a, b = ('arm_flare2'):match('(%a+)_flare(%d)')\n"
            "  Turn(base, y_axis, tonumber(b) + #a + select(2, string.gsub('a.b.c', '%.', '')))\n"
            "end\n");
        QVERIFY(s);
        s->start();
        QCOMPARE(rot(*s, BASE), 7.0f);
        QVERIFY(messages.isEmpty());
    }

    // include reads scripts/…, in any case, once; the script shares its environment.
    void includesComeFromTheScriptsFolderOnce()
    {
        writeFile(scripts() + "/Include/Util.lua",
                  "count = (count or 0) + 1\nreturn {n = count}\n");
        // Read once, the file gives a.n = 1, b.n = 1 and count = 1, which is 3; reading it twice
        // would give 1 + 2 + 2 = 5. The script sees count because the file sets it in the shared
        // environment.
        auto s = load("local a = include('include/util.lua')\n"
                      "local b = include('include/util.lua')\n"
                      "function script.Create() Turn(base, y_axis, a.n + b.n + count) end\n");
        QVERIFY(s);
        s->start();
        QCOMPARE(rot(*s, BASE), 3.0f);
    }

    // What the viewer does not play is named once and does nothing; getters give 0.
    void unknownGameFunctionsAreReportedOnce()
    {
        auto s = load("function script.Create()\n"
                      "  for i = 1, 3 do Spring.SetUnitNoSelect(unitID, true) end\n"
                      "  local h, m, p, c, b = Spring.GetUnitHealth(unitID)\n"
                      "  Turn(base, y_axis, Spring.GetUnitNeutral(unitID) + b)\n"
                      "  GG.Something.Deep(1)\n"
                      "  Spring.MoveCtrl.Enable(unitID)\n"
                      "  print('done', 1)\n"
                      "end\n");
        QVERIFY(s);
        s->start();
        // GetUnitNeutral is not played and gives 0, while the fifth result of GetUnitHealth is 1,
        // so the sum is 1.
        QCOMPARE(rot(*s, BASE), 1.0f);
        // Three calls of SetUnitNoSelect make one message, GetUnitNeutral the second and print the
        // third; the GG and MoveCtrl calls pass without any.
        QCOMPARE(messages.size(), 3);
        QVERIFY(messages[0].contains("Spring.SetUnitNoSelect is not played by the viewer"));
        QVERIFY(messages[1].contains("Spring.GetUnitNeutral"));
        QCOMPARE(messages[2], QString("[info] unit.lua: done 1"));
    }

    // AimWeapon1 goes to script.AimWeapon(1, heading, pitch); its answer comes back.
    void weaponCallinsGetTheirNumber()
    {
        auto s = load("function script.AimWeapon(n, heading, pitch)\n"
                      "  Turn(turret, y_axis, heading) return n == 1\n"
                      "end\n");
        QVERIFY(s);
        const GameScript::CallResult aim = s->call("AimWeapon1", {0.5, 0});
        QVERIFY(aim.found && aim.finished);
        // Lua's true comes back as 1.0. For AimWeapon2 the same function gets n = 2 and answers
        // false, which is 0.0.
        QCOMPARE(aim.value, 1.0);
        QCOMPARE(rot(*s, TURRET), 0.5f);
        QCOMPARE(s->call("AimWeapon2", {0.5, 0}).value, 0.0);
        QVERIFY(!s->call("FireWeapon1", {}).found);
    }

    // math.random draws from the script's own generator: two runs give the same numbers.
    void randomNumbersRepeatFromRunToRun()
    {
        const QByteArray text =
            "function script.Create() Turn(base, y_axis, math.random(1, 1000))\n"
            "  Turn(turret, y_axis, math.random()) end\n";
        auto a = load(text);
        auto b = load(text);
        QVERIFY(a && b);
        a->start();
        b->start();
        // Both scripts draw in the same order, an integer and then a fraction, so equal starting
        // states must give equal angles.
        QCOMPARE(rot(*a, BASE), rot(*b, BASE));
        QCOMPARE(rot(*a, TURRET), rot(*b, TURRET));
        QVERIFY(rot(*a, BASE) >= 1.0f && rot(*a, BASE) <= 1000.0f);
    }
};

// The guiless main runs the tests without a display. The moc file is included because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestLuaUnitScript)
#include "tst_luaunitscript.moc"
