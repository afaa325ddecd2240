/*
 * Exercises the UnitScript engine through its single shared instance: binding pieces, expanding
 * includes, scheduling Lua threads and answering console commands. A test builds Lua code against
 * a small model, starts threads through ORVA::runCommand or the main script through call(), and
 * advances time with run(seconds, false). Coroutines talk to the engine by yielding values with a
 * command code last: 1 sleeps, 2 waits, 3 sets the signal mask and 4 ends. Finished or stopped
 * threads move from threads to freeThreads, from which later starts take them. The model has to
 * exist before build(), and a MessageLog collects only from its creation on, so its place before
 * or after build() decides whether build messages count.
 */
#include "support/scripttest.h"

#include "script/scriptsource.h"
#include "script/unitscript.h"

#include "mesh/mesh.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <lua.hpp>

using ORVA::UnitScript;

namespace {

// A unit with two pieces and a few thread bodies that yield the engine's commands directly.
const char* const unitCode = R"(
__name = "Tank"
Tank = { __piece_list = { "turret", "gun", "missing" } }
function Tank:nap(seconds) coroutine.yield(seconds, 1) logmsg("awake") end
function Tank:masked(mask) coroutine.yield(mask, 3) while true do coroutine.yield(0, 1) end end
function Tank:waiter() coroutine.yield(0, 2) logmsg("resumed") end
function Tank:forever() while true do coroutine.yield(0, 1) end end
function Tank:broken() coroutine.yield(0, 1) error("broken on purpose") end
function Tank:counter() local n = 0 while true do n = n + 1 logmsg("count " .. n) coroutine.yield(0, 1) end end
function Tank:twice(n) return n * 2 end
function Tank:yes() return true end
)";

// Every call hands out the same object, so tests read and change one common engine state.
UnitScript* script()
{
    return UnitScript::instance();
}

// The list holds base pointers, hence the cast. The index is a place in the list, not a thread id,
// and at() throws when no such thread is live.
UnitScript* liveThread(int index)
{
    return static_cast<UnitScript*>(script()->threads.at(size_t(index)));
}

// QVERIFY leaves only this helper, with the test marked as failed.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestScriptEngine : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row.
    void init()
    {
        // Some tests point the data folder at a temporary one that is deleted when they end;
        // clearing the path keeps it from reaching the next test.
        ORVA::setDataFolder(QString());
        // GUN is in capitals while the unit code says gun, so binding it depends on ignoring case.
        makeModel({QStringLiteral("turret"), QStringLiteral("GUN")});
    }

    // A piece's script index is its place in __piece_list, counted from 0. The missing piece keeps
    // its slot: pieceCount() is 3 and piece(2) is null, so the indices of the other pieces stay in
    // step with the list. The root is not in the list and has -1.
    void buildBindsPiecesByNameAnyCase()
    {
        MessageLog log;
        build(unitCode);
        // The piece the model lacks is named, once.
        QCOMPARE(log.messages.size(), 1);
        QVERIFY2(log.contains(QStringLiteral("the model has no piece named missing;")),
                 qPrintable(log.messages.join('\n')));
        Mesh* root = Mesh::instance();
        QCOMPARE(root->getPieceByName("turret")->scriptIndex, 0);
        QCOMPARE(root->getPieceByName("gun")->scriptIndex, 1);
        QCOMPARE(root->scriptIndex, -1);
        QCOMPARE(script()->name, QStringLiteral("Tank"));
        QCOMPARE(script()->pieceCount(), 3);
        QCOMPARE(script()->piece(1), root->getPieceByName("gun"));
        QCOMPARE(script()->piece(2), nullptr);
        // A loaded script with nothing to run gives 0, which differs from the -1 given when no
        // script is loaded.
        QCOMPARE(script()->run(0.1f, false), 0);
    }

    // The chunk itself is valid Lua but sets no __name and no unit table, so the build drops the
    // Lua state again.
    void buildWithoutUnitLoadsNoScript()
    {
        MessageLog log;
        build(QStringLiteral("x = 1"));
        QVERIFY(log.messages.contains("[error] [lua] could not find the unit structure!"));
        QCOMPARE(script()->luaState, nullptr);
        QCOMPARE(script()->run(0.1f, false), -1);
    }

    // The loaded column tells the two failures apart: code that does not compile leaves no Lua
    // state, while code that compiles and then fails keeps it.
    void buildErrorsShowMessageAndChunk_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("syntax") << "x = = 1" << false;
        QTest::newRow("run time") << "error('at the top')" << true;
    }

    void buildErrorsShowMessageAndChunk()
    {
        QFETCH(QString, code);
        QFETCH(bool, loaded);
        MessageLog log;
        script()->load(code);
        QVERIFY(log.messages.size() >= 2);
        QVERIFY(log.messages[0].startsWith("[error] [lua] [string \"test\"]:"));
        // The lines around the one in error, which is the last.
        const int line = log.messages[0].section(':', 1, 1).toInt();
        QVERIFY(log.messages[1].startsWith(QStringLiteral("[error] %1: ").arg(line - 2)));
        QVERIFY(log.messages[1].endsWith(QStringLiteral("\n%1: ").arg(line) + code));
        QCOMPARE(script()->luaState != nullptr, loaded);
    }

    // The folder is empty, so no header file can be read. The chunk therefore brings its own
    // __units and cloneUnitScript, and the empty log shows that the absence is not reported.
    void missingHeaderReadsAsEmpty()
    {
        QTemporaryDir folder;
        ORVA::setDataFolder(folder.path());
        MessageLog log;
        build(QStringLiteral(
            "__units = {}\n"
            "function cloneUnitScript(name, id) __units[id] = { __threads = {} } end\n"
            "__name = 'U' U = { __piece_list = { 'turret' } }"));
        QCOMPARE(log.messages, QStringList());
        QCOMPARE(Mesh::instance()->getPieceByName("turret")->scriptIndex, 0);
        QCOMPARE(script()->run(0.1f, false), 0);
    }

    // Each row gives a text and what must be left of it. With two spaces, the opening quote is
    // taken for the closing quote of an empty name, so the rest of the line stays as text. Without
    // a closing quote the name runs to the end of the text. A missing file leaves nothing in its
    // place.
    void includes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expanded");
        QTest::newRow("replaced") << QByteArray("a #include \"part.lua\" b")
                                  << QByteArray("a PART b");
        QTest::newRow("lower case") << QByteArray("#include \"Lower.LUA\"") << QByteArray("LOWER");
        QTest::newRow("nested") << QByteArray("#include \"outer.lua\"") << QByteArray("<PART>");
        QTest::newRow("two spaces")
            << QByteArray("#include  \"part.lua\" b") << QByteArray("part.lua\" b");
        QTest::newRow("missing file") << QByteArray("x#include \"none.lua\"y") << QByteArray("xy");
        QTest::newRow("no closing quote")
            << QByteArray("x#include \"part.lua") << QByteArray("xPART");
        QTest::newRow("parent refused") << QByteArray("#include \"../secret\"") << QByteArray();
        QTest::newRow("inner parent refused")
            << QByteArray("#include \"a/../../secret\"") << QByteArray();
        QTest::newRow("absolute refused")
            << QByteArray("#include \"/etc/hostname\"") << QByteArray();
        // One expansion replaces at most 20 directives, which also ends files that include each
        // other. The 21st stays in the text as written.
        QTest::newRow("21st left") << QByteArray("#include \"part.lua\"").repeated(21)
                                   << QByteArray("PART").repeated(20) + "#include \"part.lua\"";
    }

    void includes()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expanded);
        QTemporaryDir folder;
        writeFile(folder.filePath("scripts/part.lua"), "PART");
        writeFile(folder.filePath("scripts/lower.lua"), "LOWER");
        writeFile(folder.filePath("scripts/outer.lua"), "<#include \"part.lua\">");
        // This file is really there, one level above scripts, so an empty result in the parent
        // rows comes from the refusal and not from a missing file.
        writeFile(folder.filePath("secret"), "SECRET");
        ORVA::setDataFolder(folder.path());
        MessageLog log;
        QCOMPARE(ORVA::expandIncludes(text), expanded);
        // The row's name is part of the check: rows with refused in their name must log that word
        // and the others must not, so renaming a row changes what it tests.
        QCOMPARE(log.contains("refused"), QByteArray(QTest::currentDataTag()).contains("refused"));
    }

    // The durations are binary fractions, so their sums are exact and the last step meets the end
    // of the sleep without rounding.
    void sleepEndsOnTheStepThatUsesUpItsTime()
    {
        build(unitCode);
        MessageLog log;
        // start_thread only queues the thread; its body first runs in the next pass.
        ORVA::runCommand("start_thread(this, Tank.nap, this, 0.5)");
        script()->run(0.25f, false); // starts, and yields (0.5, 1)
        QVERIFY(liveThread(0)->sleeping);
        // The pass that started the sleep does not count towards it. These two use up 0.25 of the
        // 0.5 seconds, so the thread must still be asleep.
        script()->run(0.125f, false);
        script()->run(0.125f, false);
        QVERIFY(!log.contains("awake"));
        script()->run(0.25f, false); // exactly the rest
        QVERIFY(log.contains("awake"));
        QVERIFY(script()->threads.empty());
    }

    // The thread's mask is 2. 3 & 2 is 2 and stops it, 4 & 2 is 0 and leaves it running.
    void signalStopsThreadsWhoseMaskItShares_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("3 shares bit 2") << 3 << true;
        QTest::newRow("4 shares nothing") << 4 << false;
    }

    void signalStopsThreadsWhoseMaskItShares()
    {
        QFETCH(int, signal);
        QFETCH(bool, stopped);
        build(unitCode);
        ORVA::runCommand("start_thread(this, Tank.masked, this, 2)");
        // The mask is set by the thread's own first yield, so a pass is needed before the signal;
        // until then there is no mask of 2 to match.
        script()->run(0.1f, false);
        QCOMPARE(liveThread(0)->signalMask, 2);
        ORVA::runCommand(QStringLiteral("signal(this, %1)").arg(signal));
        // The signal clears running at once but leaves the thread in the list until a pass takes
        // it out, so liveThread(0) can still be read here.
        QCOMPARE(liveThread(0)->running, !stopped);
    }

    // Code 2 sets waiting, and passing time does not clear it: ten passes of a second each leave
    // the thread where it was.
    void waitingThreadIsNeverResumed()
    {
        build(unitCode);
        MessageLog log;
        ORVA::runCommand("start_thread(this, Tank.waiter, this)");
        for (int i = 0; i < 10; ++i)
            script()->run(1.0f, false);
        QVERIFY(liveThread(0)->waiting);
        QVERIFY(!log.contains("resumed"));
    }

    // Follows two threads into the free list. One ended by returning and keeps its coroutine when
    // reused; the other was stopped in the middle of a yield, and resuming its coroutine would
    // continue the old body instead of starting the new one.
    void stoppedThreadIsReusedWithItsId()
    {
        build(unitCode);
        lua_State* vm = script()->luaState;
        ORVA::runCommand("start_thread(this, Tank.forever, this)");
        ORVA::runCommand("start_thread(this, Tank.nap, this, 0)");
        script()->run(0.1f, false);
        script()->run(0.1f, false); // the nap ends: its thread is free, its coroutine ended well
        auto* napper = static_cast<UnitScript*>(script()->freeThreads.at(0));
        lua_State* ended = napper->luaState;
        ORVA::runCommand("first = __units[0].__threads[1]");
        ORVA::runCommand("start_thread(this, Tank.forever, this)");
        // The reused thread goes to the end of the list but keeps id 1, so list order and ids need
        // not agree.
        QCOMPARE(script()->threads.back(), napper);
        QCOMPARE(napper->threadId, 1);
        QCOMPARE(napper->luaState, ended);

        // A thread stopped while suspended gets a new coroutine under the same id.
        ORVA::runCommand("signal(this, 0)"); // nothing shares no bit
        // Stops thread 0 by hand while it is suspended in its sleep; the next pass moves it to the
        // free list. It is entry 0 there because the napper has been taken out again.
        script()->threads.front()->running = false;
        script()->run(0.1f, false);
        auto* suspended = static_cast<UnitScript*>(script()->freeThreads.at(0));
        lua_State* old = suspended->luaState;
        ORVA::runCommand("start_thread(this, Tank.nap, this, 1)");
        QCOMPARE(suspended->threadId, 0);
        QVERIFY(suspended->luaState != old);
        MessageLog log;
        // The Lua side holds coroutines in __threads under the thread's id, so entry 0 must be
        // filled again after the replacement.
        ORVA::runCommand("logmsg(tostring(__units[0].__threads[0] ~= nil))");
        QCOMPARE(log.messages, QStringList{"[info] [lua] true"});
        QVERIFY(vm == script()->luaState);
    }

    // Both threads yield in the first pass and the broken one fails in the second. The counter
    // reaches 3 in the third pass, so the error did not cost it a turn.
    void errorStopsOnlyItsThread()
    {
        build(unitCode);
        MessageLog log;
        ORVA::runCommand("start_thread(this, Tank.counter, this)");
        ORVA::runCommand("start_thread(this, Tank.broken, this)");
        for (int i = 0; i < 3; ++i)
            script()->run(0.1f, false);
        QVERIFY(log.contains("[error] [lua] [string \"test\"]:"));
        QVERIFY(log.contains("broken on purpose"));
        QVERIFY(log.contains("count 3"));
        QVERIFY(liveThread(0)->running);
        QCOMPARE(script()->freeThreads.size(), size_t(1));
    }

    // The starter runs in the first pass and adds the counter to the list during it. The new
    // thread must wait, so a pass handles only the threads that were there when it began.
    void threadStartedDuringAPassRunsInTheNext()
    {
        build(QString(unitCode)
              + "function Tank:starter() start_thread(self, Tank.counter, self) end");
        MessageLog log;
        ORVA::runCommand("start_thread(this, Tank.starter, this)");
        script()->run(0.1f, false);
        QVERIFY(!log.contains("count 1"));
        script()->run(0.1f, false);
        QVERIFY(log.contains("count 1"));
    }

    // Values are taken from the end, the code first and then its argument. In 5, 3, 0.5, 1 the
    // sleep of 0.5 is handled first and then the mask 5. In 0.5, 1, 9 the unknown 9 is returned
    // and the sleep beneath it is not carried out, so the script keeps running awake.
    void yieldedCodesAreReturned_data()
    {
        QTest::addColumn<QString>("yield");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("sleeping");
        QTest::addColumn<bool>("running");
        QTest::newRow("sleep") << "0.5, 1" << 0 << true << true;
        QTest::newRow("end") << "0, 4" << 0 << false << false;
        QTest::newRow("unknown code stays") << "0.5, 1, 9" << 9 << false << true;
        QTest::newRow("two commands") << "5, 3, 0.5, 1" << 0 << true << true;
    }

    void yieldedCodesAreReturned()
    {
        QFETCH(QString, yield);
        QFETCH(int, result);
        QFETCH(bool, sleeping);
        QFETCH(bool, running);
        build(QString(unitCode) + "function Tank:main() coroutine.yield(" + yield + ") end");
        script()->call("main", nullptr, 0);
        QCOMPARE(script()->run(0.1f, false), result);
        QCOMPARE(script()->sleeping, sleeping);
        QCOMPARE(script()->running, running);
        // 0.1 seconds do not use up the sleep of 0.5, and a main script still asleep makes run()
        // give -2.
        if (sleeping)
            QCOMPARE(script()->run(0.1f, false), -2);
    }

    // execute() runs a function to its end and turns the answer into an int: 21 gives 42 and true
    // gives 1. call() only prepares the main script, which run() then resumes. An unknown name
    // gives -2 and an error from execute(), but just a debug message from call().
    void callAndExecute()
    {
        build(unitCode);
        MessageLog log;
        int parameters[] = {21};
        QCOMPARE(script()->execute("twice", parameters, 1), 42);
        QCOMPARE(script()->execute("yes", nullptr, 0), 1);
        QCOMPARE(script()->execute("nothing", nullptr, 0), -2);
        script()->call("nothing", nullptr, 0);
        QCOMPARE(log.messages,
                 (QStringList{"[error] [lua] execute: function not found `nothing`",
                              "[debug] [lua] call: function not found `nothing`"}));
        QVERIFY(!script()->running);
        parameters[0] = 0;
        script()->call("nap", parameters, 1);
        QVERIFY(script()->running);
        // Two arguments wait for the first resume: the unit itself, as self, and the one
        // parameter.
        QCOMPARE(script()->resumeArgs, 2);
        QCOMPARE(script()->run(0.1f, false), 0);
        QVERIFY(script()->sleeping);
        // The VM's own state is free for console commands while the main script sleeps.
        ORVA::runCommand("logmsg('console')");
        // The nap was for 0 seconds, so this pass wakes it; it logs and returns, which ends the
        // main script.
        QCOMPARE(script()->run(0.1f, false), 0);
        QVERIFY(log.contains("[info] [lua] console"));
        QVERIFY(log.contains("[info] [lua] awake"));
        QVERIFY(!script()->running);
    }

    // Three commands make four messages: a command that does not compile is followed by its own
    // text, while one that fails at run time gives its message alone.
    void consoleCommands()
    {
        build(unitCode);
        MessageLog log;
        ORVA::runCommand("x = = 2");
        ORVA::runCommand("error('failed here')");
        ORVA::runCommand("logmsg(12)");
        QCOMPARE(log.messages.size(), 4);
        QVERIFY(log.messages[0].startsWith("[error] [lua] [string \"user command\"]:1:"));
        QCOMPARE(log.messages[1], QStringLiteral("[error] x = = 2"));
        QVERIFY(log.messages[2].endsWith("failed here"));
        QCOMPARE(log.messages[3], QStringLiteral("[info] [lua] 12"));
        // Failed commands leave nothing on the VM's stack.
        QCOMPARE(lua_gettop(script()->luaState), 0);
    }

    // The four mouse functions add up to 0. time() lies within the 86400 seconds of one day, so
    // the check holds at whatever hour the test runs.
    void globalsAndFixedAnswers()
    {
        build(unitCode);
        MessageLog log;
        ORVA::runCommand("logmsg(mouse_x() + mouse_y() + mouse_z() + mouse_b())");
        ORVA::runCommand("local t = time() logmsg(tostring(t >= 0 and t < 86400))");
        script()->dumpDebugInfo();
        QCOMPARE(log.messages,
                 (QStringList{"[info] [lua] 0", "[info] [lua] true",
                              "[debug] [script] sorry dumpDebugInfo not implemented "
                              "for this type of script"}));
        QCOMPARE(script()->typeName(), "UnitScript");
    }
};

// Needs no display, and the moc file must follow the class because Q_OBJECT is used in a source
// file.
QTEST_GUILESS_MAIN(TestScriptEngine)
#include "tst_scriptengine.moc"
