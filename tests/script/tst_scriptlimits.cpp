/*
 * Loads unit scripts that never yield, exhaust memory or damage the engine's own tables, and
 * checks that each is stopped or refused with a logged error while the VM stays usable. A test
 * loads Lua source with build(), starts threads or runs code through runCommand(), and steps the
 * threads with run(). Results are read from a MessageLog, so whether it is created before or after
 * build() decides if the build's own messages count. The tests share the one UnitScript instance,
 * and init() makes a new model before each.
 */
#include "support/scripttest.h"

#include "script/unitscript.h"
#include "script/unitscriptvm.h"

#include "mesh/mesh.h"

#include <QTest>

#include <stdexcept>

using ORVA::runCommand;
using ORVA::UnitScript;

namespace {

// The counter thread logs once for each run(), because sleep(0) yields until the next one. A test
// that finds "count 2" therefore knows the thread was resumed after its first yield.
const char* const unitCode = R"(
__name = "Tank"
Tank = { __piece_list = { "turret" } }
function Tank:counter() local n = 0 while true do n = n + 1 logmsg("count " .. n) sleep(0) end end
)";

UnitScript* script()
{
    return UnitScript::instance();
}

// Also pasted into a regular expression below, so it must hold no characters that are special
// there.
const QString limitMessage = QStringLiteral("stopped after 10000000 instructions without yielding");

} // namespace

class TestScriptLimits : public QObject
{
    Q_OBJECT

private slots:
    void init() { makeModel({QStringLiteral("turret")}); }

    void endlessThreadsAreStoppedAndTheOthersGoOn_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("loop") << "while true do end";
        // pcall, xpcall and coroutine.resume hand an ordinary error back to the script, whose
        // outer loop would then start the next endless loop. These rows need a stop that the
        // script cannot catch and outlive.
        QTest::newRow("loop in pcall")
            << "while true do pcall(function() while true do end end) end";
        QTest::newRow("loop in xpcall") << "while true do xpcall(function() while true do end end, "
                                           "function(e) return e end) end";
        QTest::newRow("loop in a coroutine")
            << "while true do coroutine.resume(coroutine.create(function() while true do end end)) "
               "end";
        // error called without arguments fails at once, so the loop runs inside the handler
        // itself.
        QTest::newRow("loop in an error handler")
            << "xpcall(error, function() while true do end end)";
    }

    void endlessThreadsAreStoppedAndTheOthersGoOn()
    {
        QFETCH(QString, body);
        build(QString(unitCode) + "function Tank:spinner() " + body + " end");
        MessageLog log;
        runCommand("start_thread(this, Tank.counter, this) start_thread(this, Tank.spinner, this)");
        script()->run(0.1f, false);
        // The second run shows two things: the spinner is not resumed and reported again, and the
        // counter still gets its turn.
        script()->run(0.1f, false);
        QVERIFY2(log.messages.filter(QRegularExpression("^\\[error\\] \\[lua\\] .*" + limitMessage))
                         .size()
                     == 1,
                 qPrintable(log.messages.join('\n')));
        QVERIFY(log.contains("count 2"));
        // Only the counter is left, so the stopped thread was also removed from the list.
        QCOMPARE(script()->threads.size(), size_t(1));
    }

    void endlessConsoleCommandIsStopped()
    {
        build(unitCode);
        MessageLog log;
        runCommand("while true do end");
        QCOMPARE(log.messages.size(), 1);
        QVERIFY(log.messages[0].startsWith("[error] [lua] [string \"user command\"]:1: "
                                           + limitMessage));
        // A later command must still work, which shows the limit ended that one command and not
        // the VM.
        runCommand("logmsg('still here')");
        QCOMPARE(log.messages.last(), QStringLiteral("[info] [lua] still here"));
    }

    void endlessBuildIsStopped()
    {
        MessageLog log;
        script()->load(QString(unitCode) + "while true do end");
        // value() gives an empty string for a missing entry, so too few messages fail the test
        // instead of reading past the list.
        QVERIFY(log.messages.value(0).contains(limitMessage));
        QVERIFY(log.messages.value(1).startsWith("[error] -- orva.lh"));
    }

    void memoryIsCappedAndTheVMGoesOn()
    {
        // Eight characters doubled 20 times are 8 * 2^20 = 8388608 bytes. Appending #t makes each
        // string differ, so Lua has to allocate every one anew.
        build(QString(unitCode) + R"(
function Tank:hungry()
    local t, s = {}, "12345678"
    for i = 1, 20 do s = s .. s end -- 8 MB
    while true do t[#t + 1] = s .. #t end
end)");
        MessageLog log;
        runCommand("start_thread(this, Tank.hungry, this) start_thread(this, Tank.counter, this)");
        script()->run(0.1f, false);
        QVERIFY2(log.messages.contains("[error] [lua] not enough memory"),
                 qPrintable(log.messages.join('\n')));
        // The strings kept by the failed thread must be released by now; if they were still held,
        // the VM would stay close to its limit.
        QVERIFY(ORVA::unitScriptVMMemory() < ORVA::MEMORY_LIMIT / 2);
        script()->run(0.1f, false);
        QVERIFY(log.contains("count 2"));
        // Forty doublings would end at 2^40 bytes, so a console command meets the same limit as a
        // thread.
        runCommand("local s = 'x' for i = 1, 40 do s = s .. s end");
        QVERIFY(log.messages.last().endsWith("not enough memory"));
        runCommand("logmsg('still here')");
        QCOMPARE(log.messages.last(), QStringLiteral("[info] [lua] still here"));
    }

    void scriptsReachNoFiles()
    {
        build(unitCode);
        MessageLog log;
        // The names are joined into one answer: a single one that is still defined turns it into
        // false.
        runCommand("logmsg(tostring(dofile == nil and loadfile == nil and newproxy == nil and "
                   "io == nil and os == nil and require == nil))");
        QCOMPARE(log.messages, QStringList{"[info] [lua] true"});
    }

    void includeOutsideScriptsIsRefusedAndTheBuildGoesOn()
    {
        MessageLog log;
        build(QStringLiteral("#include \"../orva.lh\"\n") + unitCode);
        // The whole list is compared, so the refusal must be the only message. The piece count
        // then shows that the code after the refused line was still built.
        QCOMPARE(log.messages,
                 QStringList{"[error] [script] include \"../orva.lh\" refused: only "
                             "files inside scripts/ or the program's folder can be "
                             "included"});
        QCOMPARE(script()->pieceCount(), 1);
    }

    void missingInstanceOrThreadTable_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        // Index 0 is the unit that the console knows as "this", which is why damage done through
        // either name ends in these messages.
        const QString noUnit = QStringLiteral("[error] [lua] the unit's instance __units[0] is "
                                              "missing or is not a table");
        const QString noThreads =
            QStringLiteral("[error] [lua] cannot start a thread: "
                           "__units[0].__threads is missing or is not a table");
        QTest::newRow("no __units") << "__units = nil" << noUnit;
        QTest::newRow("__units a number") << "__units = 3" << noUnit;
        QTest::newRow("no __units[0]") << "__units[0] = nil" << noUnit;
        QTest::newRow("__units[0] a string") << "__units[0] = 'x'" << noUnit;
        QTest::newRow("no __threads") << "this.__threads = nil" << noThreads;
        QTest::newRow("__threads a number") << "this.__threads = 1" << noThreads;
    }

    void missingInstanceOrThreadTable()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        build(unitCode);
        runCommand(damage);
        // Created after the damage is done, so the first message comes from an attempt to start a
        // thread.
        MessageLog log;
        runCommand("_start_script(this, Tank.counter, this)");
        // The C++ entry points meet the same damaged tables as the script call above and must
        // report failure by their results: no thread, then -1.
        QCOMPARE(script()->fork(), nullptr);
        QCOMPARE(script()->execute("counter", nullptr, 0), -1);
        QCOMPARE(log.messages.first(), message);
        QCOMPARE(script()->threads.size(), size_t(0));
        QCOMPARE(script()->run(0.1f, false), 0);
        runCommand("logmsg('still here')");
        QCOMPARE(log.messages.last(), QStringLiteral("[info] [lua] still here"));
    }

    void failedCloneIsReported()
    {
        MessageLog log;
        // Replaces the function the build calls to make the unit's instance, so the build is left
        // without __units[0]. Both the error and the missing instance have to be logged.
        build(QString(unitCode) + "function cloneUnitScript() error('no clone') end");
        QCOMPARE(log.messages.value(0),
                 QStringLiteral("[error] [lua] error calling cloneUnitScript"));
        QVERIFY(log.messages.value(1).endsWith("no clone"));
        QVERIFY(log.contains("__units[0] is missing"));
        QCOMPARE(script()->fork(), nullptr);
    }

    void threadsSurviveTheirTableBeingReplaced()
    {
        build(unitCode);
        MessageLog log;
        // Replacing the table drops its references to the running thread. Without another
        // reference the collection would free a thread that run() still has to resume.
        runCommand("start_thread(this, Tank.counter, this) this.__threads = {} collectgarbage()");
        for (int i = 0; i < 3; ++i) {
            script()->run(0.1f, false);
            runCommand("collectgarbage()");
        }
        QVERIFY(log.contains("count 3"));
    }

    void strictGlobalsDoNotTripTheEngine()
    {
        MessageLog log;
        // With this metatable an ordinary read of an undefined global raises an error. The log is
        // opened before the build, so a lookup by the engine that trips over it would show up.
        build(QString(unitCode)
              + "setmetatable(_G, { __index = function(_, k) error('undefined ' .. k) end })");
        QCOMPARE(log.messages, QStringList());
        runCommand("start_thread(this, Tank.counter, this)");
        script()->run(0.1f, false);
        QCOMPARE(log.messages, QStringList{"[info] [lua] count 1"});
    }

    void threadThatSignalsItselfCanStartAnother()
    {
        // The thread sends the signal that its own mask matches, and must still get through the
        // lines after it: starting the counter and logging.
        build(QString(unitCode) + R"(
function Tank:restarter()
    set_signal_mask(1)
    signal(self, 1)
    start_thread(self, Tank.counter, self)
    logmsg("restarted")
end)");
        MessageLog log;
        runCommand("start_thread(this, Tank.restarter, this)");
        // Four runs leave room for the new thread to start later than its starter and still count
        // to 2.
        for (int i = 0; i < 4; ++i)
            script()->run(0.1f, false);
        QVERIFY(log.contains("restarted"));
        QVERIFY(log.contains("count 2"));
    }

    void exceptionsBecomeLuaErrors()
    {
        build(unitCode + QStringLiteral("function Tank:thrower() logmsg('throw') end"));
        QStringList messages;
        // Throws from inside a function that Lua called. The exception has to arrive as a Lua
        // error, whose text no longer ends in "throw" and so is recorded.
        const auto previous = ORVA::setMessageSink([&messages](const QString& message) {
            if (message.endsWith("throw"))
                throw std::runtime_error("the console failed");
            messages << message;
        });
        runCommand("start_thread(this, Tank.thrower, this) start_thread(this, Tank.counter, this)");
        script()->run(0.1f, false);
        runCommand("logmsg('throw')");
        // Restored before the checks: a failing QCOMPARE returns at once, and the sink would go on
        // using the local list after it is gone.
        ORVA::setMessageSink(previous);
        // One count and two errors, one from the thread and one from the console command. The
        // messages that threw were not added.
        QCOMPARE(messages.size(), 3);
        QVERIFY(messages.contains("[info] [lua] count 1"));
        QCOMPARE(messages.filter("the console failed").size(), 2);
        QCOMPARE(script()->threads.size(), size_t(1));
    }

    void pieceTableAnswersAsTheTreeLookup()
    {
        Mesh* root = makeModel({"a", "b", "c", "d"});
        // Covers the odd cases: "x" names no part, "a" stands at both 0 and 4, and "base" at 6 is
        // the root.
        build("__name = 'U' U = { __piece_list = { 'a', 'b', 'x', 'c', 'a', 'd', 'base' } }");
        // -1 marks the parts a script does not name: it is no piece number.
        auto compareWithTree = [] {
            QCOMPARE(script()->piece(-1), nullptr);
            // The list has numbers 0 to 6, so 7 and 8 ask past its end.
            for (int n = 0; n < 9; ++n)
                QCOMPARE(script()->piece(n), Mesh::instance()->getPieceByScriptIndex(n));
        };
        compareWithTree();
        QCOMPARE(script()->piece(6), root);
        // Parts are deleted after the script was built, so piece() must not hand out pointers it
        // kept from before. Clearing the whole model below tests the same again.
        root->deleteMesh(root->getPieceByName("b")->ID);
        root->computeInfo();
        compareWithTree();
        root->clearModel();
        compareWithTree();
        QCOMPARE(script()->piece(4), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestScriptLimits)
#include "tst_scriptlimits.moc"
