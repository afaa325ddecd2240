#include "support/scripttest.h"

#include "script/scriptsource.h"
#include "script/unitscript.h"
#include "script/unitscriptvm.h"

#include "mesh/mesh.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <lua.hpp>

#include <sys/stat.h>

#include <cstring>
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

template <typename T>
void append(QByteArray& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A precompiled chunk for this platform that Lua's own check of such chunks passes: it declares
// 200 upvalues but names one, then calls upvalue 150, whose name is read past the one there is.
QByteArray craftedChunk()
{
    QByteArray chunk("\x1bLua\x51\x00\x01", 7);
    for (size_t size : {sizeof(int), sizeof(size_t), sizeof(uint32_t), sizeof(lua_Number)})
        chunk.append(char(size));
    chunk.append('\0');                  // floating-point numbers
    append(chunk, size_t(0));            // no source name
    append(chunk, int(0));               // first line
    append(chunk, int(0));               // last line
    chunk.append("\xc8\x00\x02\x02", 4); // 200 upvalues, no parameters, vararg, 2 registers
    const uint32_t getUpvalue150 = 4u | (150u << 23), call = 28u | (1u << 23) | (1u << 14),
                   ret = 30u | (1u << 23);
    append(chunk, int(3));
    for (uint32_t instruction : {getUpvalue150, call, ret})
        append(chunk, instruction);
    for (int none = 0; none < 4; ++none) // constants, functions, line numbers, locals
        append(chunk, int(0));
    append(chunk, int(1)); // one upvalue name
    append(chunk, size_t(2));
    chunk.append("u", 2);
    return chunk;
}

// The chunk as a Lua string literal.
QString luaLiteral(const QByteArray& bytes)
{
    QString literal = QStringLiteral("\"");
    for (char byte : bytes)
        literal += QStringLiteral("\\%1").arg(int(uint8_t(byte)), 3, 10, QLatin1Char('0'));
    return literal + QLatin1Char('"');
}

const QString refusal = QStringLiteral("precompiled chunk refused: only Lua source text is loaded");

} // namespace

class TestScriptLimits : public QObject
{
    Q_OBJECT

private slots:
    // The passes' time limit never ends a pass here: what stops a script depends on what it
    // does, not on how fast the machine runs it.
    void initTestCase()
    {
        ORVA::setSandboxClock([] { return qint64(0); });
    }
    void cleanupTestCase() { ORVA::setSandboxClock(nullptr); }
    void init() { makeModel({QStringLiteral("turret")}); }

    void endlessThreadsAreStoppedAndTheOthersGoOn_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("loop") << "while true do end";
        QTest::newRow("loop in pcall")
            << "while true do pcall(function() while true do end end) end";
        QTest::newRow("loop in xpcall") << "while true do xpcall(function() while true do end end, "
                                           "function(e) return e end) end";
        QTest::newRow("loop in a coroutine")
            << "while true do coroutine.resume(coroutine.create(function() while true do end end)) "
               "end";
        QTest::newRow("loop in an error handler")
            << "xpcall(error, function() while true do end end)";
        QTest::newRow("loop in nested coroutines") << R"(local function nest(depth)
    if depth == 0 then while true do end end
    while true do coroutine.resume(coroutine.create(function() nest(depth - 1) end)) end
end nest(4))";
        QTest::newRow("loop in nested wraps") << R"(local function nest(depth)
    if depth == 0 then while true do end end
    while true do pcall(coroutine.wrap(function() nest(depth - 1) end)) end
end nest(4))";
        QTest::newRow("loop in a load reader")
            << "while true do load(function() while true do end end) end";
        QTest::newRow("collections of a big heap")
            << "local heap = {} for i = 1, 100000 do heap[i] = {} end "
               "while true do collectgarbage() end";
    }

    void endlessThreadsAreStoppedAndTheOthersGoOn()
    {
        QFETCH(QString, body);
        build(QString(unitCode) + "function Tank:spinner() " + body + " end");
        MessageLog log;
        runCommand("start_thread(this, Tank.counter, this) start_thread(this, Tank.spinner, this)");
        // The spinner, started last, runs first and spends its pass: the counter waits for the
        // next one.
        for (int pass = 0; pass < 3; ++pass)
            script()->run(0.1f, false);
        QVERIFY2(log.messages.filter(QRegularExpression("^\\[error\\] \\[lua\\] .*" + limitMessage))
                         .size()
                     == 1,
                 qPrintable(log.messages.join('\n')));
        QVERIFY(log.contains("count 2"));
        QCOMPARE(script()->threads.size(), size_t(1));
    }

    void spentPassStopsEveryThreadUntilTheNext()
    {
        build(QString(unitCode) + R"(
function Tank:restarting() start_thread(self, Tank.restarting, self) while true do end end)");
        MessageLog log;
        runCommand("for i = 1, 200 do start_thread(this, Tank.restarting, this) end");
        for (int pass = 1; pass <= 2; ++pass) {
            script()->run(0.1f, false);
            QCOMPARE(log.messages.filter(limitMessage).size(), pass);
        }
    }

    void threadsAreCapped()
    {
        build(QString(unitCode) + R"(
function Tank:sleeper() while true do sleep(1) end end
function Tank:starter() while true do start_thread(self, Tank.sleeper, self) end end)");
        MessageLog log;
        runCommand("start_thread(this, Tank.starter, this)");
        script()->run(0.1f, false); // the starter starts threads until its pass is spent
        QCOMPARE(log.messages.filter("cannot start a thread").size(), 1);
        QCOMPARE(log.messages.value(0),
                 QStringLiteral("[error] [lua] cannot start a thread: 10000 threads is the limit"));
        QVERIFY(log.contains(limitMessage));
        QCOMPARE(script()->threads.size() + script()->freeThreads.size(), size_t(10000));
        runCommand("logmsg('still here')");
        QCOMPARE(log.messages.last(), QStringLiteral("[info] [lua] still here"));
    }

    void sandboxCountsTheHostsThreads()
    {
        ORVA::SandboxLimits limits;
        limits.threads = 2;
        lua_State* L = ORVA::newSandboxState(limits);
        const size_t empty = ORVA::sandboxMemory(L);
        QVERIFY(ORVA::reserveThread(L, 100));
        QCOMPARE(ORVA::sandboxMemory(L), empty + 100);
        QVERIFY(!ORVA::reserveThread(L, limits.memory));
        QCOMPARE(ORVA::sandboxMemory(L), empty + 100);
        QVERIFY(ORVA::reserveThread(L, 100));
        QVERIFY(!ORVA::reserveThread(L, 1));
        ORVA::releaseThread(L, 100);
        QVERIFY(ORVA::reserveThread(L, 1));
        QCOMPARE(ORVA::sandboxMemory(L), empty + 101);
        ORVA::closeSandboxState(L);
    }

    // Our engine leaves the table library out; a host that opens it gets it counted.
    void tableWalksCountInHostsThatOpenTheTableLibrary_data()
    {
        QTest::addColumn<QString>("walk");
        QTest::newRow("sort") << "table.sort(t)";
        QTest::newRow("insert at the front") << "table.insert(t, 1, 0) table.remove(t, 1)";
        QTest::newRow("concat") << "table.concat(t, '', 1, 1)";
        QTest::newRow("maxn") << "table.maxn(t)";
    }

    void tableWalksCountInHostsThatOpenTheTableLibrary()
    {
        QFETCH(QString, walk);
        lua_State* L = ORVA::newSandboxState();
        luaopen_base(L);
        luaopen_table(L);
        lua_settop(L, 0);
        ORVA::confineLibraries(L);
        const QByteArray code = "local t = {} for i = 1, 200000 do t[i] = i end while true do "
            + walk.toLatin1() + " end";
        QCOMPARE(ORVA::loadText(L, code.constData(), size_t(code.size()), "walks"), 0);
        int status;
        {
            ORVA::ScriptEntry entry(L);
            status = lua_pcall(L, 0, 0, 0);
        }
        QVERIFY(status != 0);
        QVERIFY2(QString::fromLatin1(lua_tostring(L, -1))
                     .endsWith(limitMessage + " (the limit of one step)"),
                 lua_tostring(L, -1));
        ORVA::closeSandboxState(L);
    }

    void spentPassGoesUpThroughCoroutines_data()
    {
        QTest::addColumn<QString>("catcher");
        QTest::newRow("resume") << "coroutine.resume(coroutine.create(spin))";
        QTest::newRow("wrap") << "coroutine.wrap(spin)()";
        QTest::newRow("pcall of a wrap") << "pcall(coroutine.wrap(spin))";
        QTest::newRow("load") << "load(spin)";
        QTest::newRow("resume after the limit")
            << "pcall(spin) coroutine.resume(coroutine.create(function() logmsg('resumed') end))";
    }

    void spentPassGoesUpThroughCoroutines()
    {
        QFETCH(QString, catcher);
        build(unitCode);
        MessageLog log;
        runCommand("local function spin() while true do end end " + catcher + " logmsg('caught')");
        QCOMPARE(log.messages.size(), 1);
        QVERIFY2(log.messages[0].contains(limitMessage), qPrintable(log.messages[0]));
    }

    // A concatenation that makes a string equal to a live one allocates nothing (Lua finds
    // the one there is): only the time limit stops a loop of them.
    void passHasATimeLimit_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("loop") << "while true do end";
        QTest::newRow("concatenations of a long string")
            << "local s = '12345678' for i = 1, 17 do s = s .. s end "
               "while true do local copy = s .. '!' end";
    }

    void passHasATimeLimit()
    {
        QFETCH(QString, command);
        build(unitCode);
        MessageLog log;
        static qint64 milliseconds = 0;
        milliseconds = 0;
        ORVA::setSandboxClock([] { return milliseconds += 500; });
        runCommand(command);
        ORVA::setSandboxClock([] { return qint64(0); });
        QCOMPARE(log.messages.size(), 1);
        QVERIFY2(log.messages[0].endsWith(
                     "stopped after 2000 ms without yielding (the limit of one step)"),
                 qPrintable(log.messages[0]));
    }

    void errorsThatAreNoStringsAreNamed_data()
    {
        QTest::addColumn<QString>("raise");
        QTest::addColumn<QString>("type");
        QTest::newRow("table") << "error({})"
                               << "table";
        QTest::newRow("nothing") << "error()"
                                 << "nil";
        QTest::newRow("nil") << "error(nil)"
                             << "nil";
        QTest::newRow("boolean") << "error(true)"
                                 << "boolean";
    }

    void errorsThatAreNoStringsAreNamed()
    {
        QFETCH(QString, raise);
        QFETCH(QString, type);
        const QString message = "[error] [lua] error object is a " + type + " value";
        MessageLog log;
        QVERIFY(!script()->load(unitCode + raise));
        QCOMPARE(log.messages.value(0), message);
        build(unitCode + QStringLiteral("function Tank:raiser() %1 end").arg(raise));
        log.messages.clear();
        runCommand(raise);
        runCommand("start_thread(this, Tank.raiser, this)");
        script()->run(0.1f, false);
        QCOMPARE(script()->execute("raiser", nullptr, 0), -1);
        QCOMPARE(log.messages, QStringList({message, message, message}));
    }

    void endlessConsoleCommandIsStopped()
    {
        build(unitCode);
        MessageLog log;
        runCommand("while true do end");
        QCOMPARE(log.messages.size(), 1);
        QVERIFY(log.messages[0].startsWith("[error] [lua] [string \"user command\"]:1: "
                                           + limitMessage));
        runCommand("logmsg('still here')");
        QCOMPARE(log.messages.last(), QStringLiteral("[info] [lua] still here"));
    }

    void endlessBuildIsStopped()
    {
        MessageLog log;
        script()->load(QString(unitCode) + "while true do end");
        QVERIFY(log.messages.value(0).contains(limitMessage));
        QVERIFY(log.messages.value(1).contains(": while true do end"));
    }

    // The lines around the one in error, not the whole chunk.
    void failedBuildShowsWhereItFailed()
    {
        MessageLog log;
        const QString filler = QStringLiteral("x = 1\n").repeated(100'000);
        QVERIFY(!script()->load(unitCode + filler + "error('late')\n" + filler));
        QCOMPARE(log.messages.size(), 2);
        const int line = log.messages[0].section(':', 1, 1).toInt();
        QCOMPARE(log.messages[1],
                 QStringLiteral("[error] %1: x = 1\n%2: x = 1\n%3: error('late')\n"
                                "%4: x = 1\n%5: x = 1")
                     .arg(line - 2)
                     .arg(line - 1)
                     .arg(line)
                     .arg(line + 1)
                     .arg(line + 2));
    }

    void memoryIsCappedAndTheVMGoesOn()
    {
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
        QVERIFY(ORVA::unitScriptVMMemory() < ORVA::MEMORY_LIMIT / 2);
        script()->run(0.1f, false);
        QVERIFY(log.contains("count 2"));
        runCommand("local s = 'x' for i = 1, 40 do s = s .. s end");
        QVERIFY(log.messages.last().endsWith("not enough memory"));
        runCommand("logmsg('still here')");
        QCOMPARE(log.messages.last(), QStringLiteral("[info] [lua] still here"));
    }

    void precompiledChunksAreRefused_data()
    {
        QTest::addColumn<QString>("command");
        const QString chunk = luaLiteral(craftedChunk());
        QTest::newRow("loadstring") << "local f, e = loadstring(" + chunk
                + ") if f then f() end "
                  "logmsg(e)";
        QTest::newRow("load") << "local s = " + chunk + R"( local f, e = load(function()
    local piece = s s = nil return piece end) if f then f() end logmsg(e))";
        QTest::newRow("console") << QString::fromLatin1(craftedChunk());
    }

    void precompiledChunksAreRefused()
    {
        QFETCH(QString, command);
        build(unitCode);
        MessageLog log;
        runCommand(command);
        QVERIFY2(log.messages.value(0).endsWith(refusal), qPrintable(log.messages.join('\n')));
    }

    void precompiledHeaderIsRefused()
    {
        QTemporaryDir data;
        QVERIFY(QDir(data.path()).mkdir("scripts"));
        QFile header(data.filePath("scripts/orva.lh"));
        QVERIFY(header.open(QIODevice::WriteOnly));
        header.write(craftedChunk());
        header.close();
        ORVA::setDataFolder(data.path());
        MessageLog log;
        script()->load(unitCode);
        ORVA::setDataFolder(QString());
        QCOMPARE(log.messages.value(0), "[error] [lua] " + refusal);
        QCOMPARE(script()->run(0.1f, false), -1);
    }

    void scriptsReachNoFiles()
    {
        build(unitCode);
        MessageLog log;
        runCommand("logmsg(tostring(dofile == nil and loadfile == nil and newproxy == nil and "
                   "io == nil and os == nil and require == nil))");
        QCOMPARE(log.messages, QStringList{"[info] [lua] true"});
    }

    void includeOutsideScriptsIsRefusedAndTheBuildGoesOn()
    {
        MessageLog log;
        build(QStringLiteral("#include \"../orva.lh\"\n") + unitCode);
        QCOMPARE(log.messages,
                 QStringList{"[error] [script] include \"../orva.lh\" refused: only "
                             "files inside scripts/ can be included"});
        QCOMPARE(script()->pieceCount(), 1);
    }

    void includesStayInsideScripts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("messages");
        const QString refused =
            "[error] [script] include \"%1\" refused: only files inside scripts/ can be included";
        QTest::newRow("inside") << "inside.lh" << QStringList{"[info] [lua] inside"};
        QTest::newRow("link inside") << "linkinside.lh" << QStringList{"[info] [lua] inside"};
        QTest::newRow("link out") << "linkout.lh" << QStringList{refused.arg("linkout.lh")};
        QTest::newRow("link to a folder out")
            << "out/secret.lua" << QStringList{refused.arg("out/secret.lua")};
        QTest::newRow("pipe") << "pipe.lh" << QStringList{refused.arg("pipe.lh")};
        QTest::newRow("folder") << "sub" << QStringList();
        QTest::newRow("beside the program")
            << QFileInfo(QCoreApplication::applicationFilePath()).fileName() << QStringList();
    }

    void includesStayInsideScripts()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, messages);
        QTemporaryDir data;
        const QDir folder(data.path());
        QVERIFY(folder.mkpath("scripts/sub") && folder.mkdir("secrets"));
        QVERIFY(QFile::copy("scripts/orva.lh", folder.filePath("scripts/orva.lh")));
        auto write = [&folder](const QString& file, const QByteArray& text) {
            QFile out(folder.filePath(file));
            return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
        };
        QVERIFY(write("scripts/inside.lh", "logmsg('inside')"));
        QVERIFY(write("secrets/secret.lua", "logmsg('secret')"));
        QVERIFY(QFile::link(folder.filePath("scripts/inside.lh"),
                            folder.filePath("scripts/linkinside.lh")));
        QVERIFY(QFile::link(folder.filePath("secrets/secret.lua"),
                            folder.filePath("scripts/linkout.lh")));
        QVERIFY(QFile::link(folder.filePath("secrets"), folder.filePath("scripts/out")));
        QCOMPARE(mkfifo(qPrintable(folder.filePath("scripts/pipe.lh")), 0600), 0);
        ORVA::setDataFolder(data.path());
        MessageLog log;
        build(QStringLiteral("#include \"%1\"\n").arg(name) + unitCode);
        ORVA::setDataFolder(QString());
        QCOMPARE(log.messages, messages);
        QCOMPARE(script()->pieceCount(), 1);
    }

    // Only what a message shows is converted: ten thousand rounds of them over a text of 16 MB
    // end at once (converted whole, they would take hours).
    void longTextsAreCutBeforeTheyAreConverted()
    {
        build(unitCode);
        int count = 0;
        qsizetype longest = 0;
        QString first, last;
        const auto previous = ORVA::setMessageSink([&](const QString& message) {
            first = count++ == 0 ? message : first;
            longest = qMax(longest, message.size());
            last = message;
        });
        runCommand("local s = 'x' for i = 1, 24 do s = s .. s end "
                   "for i = 1, 10000 do logmsg(s) print(s) set_script_value(s, 1) end error(s)");
        ORVA::setMessageSink(previous);
        QCOMPARE(count, 30001);
        QVERIFY(longest < ORVA::MAX_MESSAGE_LENGTH + 50);
        QVERIFY(first.startsWith("[info] [lua] xxx"));
        QVERIFY(first.endsWith(QStringLiteral("x [16767216 more characters]")));
        QVERIFY(last.startsWith("[error] [lua] [string \"user command\"]:1: xxx"));
        QVERIFY(last.endsWith(" more characters]"));
    }

    void printWritesMessages()
    {
        build(unitCode);
        MessageLog log;
        runCommand("print('a', 1, nil, true) print() print(setmetatable({}, "
                   "{ __tostring = function() return 'vector' end }))");
        QCOMPARE(
            log.messages,
            QStringList({"[info] [lua] a\t1\tnil\ttrue", "[info] [lua] ", "[info] [lua] vector"}));
    }

    void missingInstanceOrThreadTable_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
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
        MessageLog log;
        runCommand("_start_script(this, Tank.counter, this)");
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
        build(QString(unitCode)
              + "setmetatable(_G, { __index = function(_, k) error('undefined ' .. k) end })");
        QCOMPARE(log.messages, QStringList());
        runCommand("start_thread(this, Tank.counter, this)");
        script()->run(0.1f, false);
        QCOMPARE(log.messages, QStringList{"[info] [lua] count 1"});
    }

    void threadThatSignalsItselfCanStartAnother()
    {
        build(QString(unitCode) + R"(
function Tank:restarter()
    set_signal_mask(1)
    signal(self, 1)
    start_thread(self, Tank.counter, self)
    logmsg("restarted")
end)");
        MessageLog log;
        runCommand("start_thread(this, Tank.restarter, this)");
        for (int i = 0; i < 4; ++i)
            script()->run(0.1f, false);
        QVERIFY(log.contains("restarted"));
        QVERIFY(log.contains("count 2"));
    }

    void exceptionsBecomeLuaErrors()
    {
        build(unitCode + QStringLiteral("function Tank:thrower() logmsg('throw') end"));
        QStringList messages;
        const auto previous = ORVA::setMessageSink([&messages](const QString& message) {
            if (message.endsWith("throw"))
                throw std::runtime_error("the console failed");
            messages << message;
        });
        runCommand("start_thread(this, Tank.thrower, this) start_thread(this, Tank.counter, this)");
        script()->run(0.1f, false);
        runCommand("logmsg('throw')");
        ORVA::setMessageSink(previous);
        QCOMPARE(messages.size(), 3);
        QVERIFY(messages.contains("[info] [lua] count 1"));
        QCOMPARE(messages.filter("the console failed").size(), 2);
        QCOMPARE(script()->threads.size(), size_t(1));
    }

    void pieceTableAnswersAsTheTreeLookup()
    {
        Mesh* root = makeModel({"a", "b", "c", "d"});
        build("__name = 'U' U = { __piece_list = { 'a', 'b', 'x', 'c', 'a', 'd', 'base' } }");
        // -1 marks the parts a script does not name: it is no piece number.
        auto compareWithTree = [] {
            QCOMPARE(script()->piece(-1), nullptr);
            for (int n = 0; n < 9; ++n)
                QCOMPARE(script()->piece(n), Mesh::instance()->getPieceByScriptIndex(n));
        };
        compareWithTree();
        QCOMPARE(script()->piece(6), root);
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
