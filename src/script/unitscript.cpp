#include "unitscript.h"

#include "luaboundary.h"
#include "scriptmessages.h"
#include "scriptsource.h"
#include "unitscriptvm.h"

#include "mesh/mesh.h"
#include "mesh/walk.h"

#include <QHash>
#include <QRegularExpression>

#include <lua.hpp>

namespace ORVA {

namespace {

// The main script's coroutine in the registry; threads use their ids, which are never negative.
constexpr int MAIN_ROUTINE_KEY = -1;
// What the engine keeps for a thread besides its coroutine: its record, and the first block and
// map that the record's empty std::deque holds.
constexpr size_t THREAD_BYTES = sizeof(UnitScript) + 640;

void pushLatin1(lua_State* L, const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    lua_pushlstring(L, bytes.constData(), size_t(bytes.size()));
}

// Pushes __units[0], read without metamethods. Reports and pushes nothing when it is missing or
// not a table (a failed cloneUnitScript, or a script that replaced it).
bool pushUnit(lua_State* L)
{
    pushRawGlobal(L, "__units");
    if (lua_istable(L, -1)) {
        lua_rawgeti(L, -1, 0);
        lua_remove(L, -2);
        if (lua_istable(L, -1))
            return true;
    }
    // One value is left in either case, the bad __units or its bad entry 0, so a single pop
    // restores the stack.
    lua_pop(L, 1);
    writeMessage(Level::Error, Source::Lua,
                 QStringLiteral("the unit's instance __units[0] is missing or is not a table"));
    return false;
}

// Replaces __units[0] on top of the stack by its table of threads; reports and pops it when
// that is missing or not a table.
bool toThreadTable(lua_State* L)
{
    lua_pushstring(L, "__threads");
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (lua_istable(L, -1))
        return true;
    lua_pop(L, 1);
    writeMessage(Level::Error, Source::Lua,
                 QStringLiteral("cannot start a thread: __units[0].__threads is missing or is "
                                "not a table"));
    return false;
}

// Calls the function under the `count` arguments on top of L as script code, as lua_pcall does;
// the error, if any, stays on the stack.
int callScript(lua_State* L, int count, int results)
{
    return runScriptCode(L, [&] { return lua_pcall(L, count, results, 0); });
}

// Runs inside lua_pcall with the table at 1 and the key at 2, so an error raised by an __index
// metamethod is caught there.
int indexTable(lua_State* L)
{
    lua_gettable(L, 1);
    return 1;
}

// Replaces the table on top of the stack by table[key], looked up with its metamethods (a unit
// may inherit from another) under protection. Reports and pops it when the lookup fails.
bool toField(lua_State* L, const QString& key)
{
    lua_pushcfunction(L, indexTable);
    lua_insert(L, -2);
    pushLatin1(L, key);
    const int status = callScript(L, 2, 1);
    if (status == 0)
        return true;
    writeLuaError(L, status);
    lua_pop(L, 1);
    return false;
}

// Lines of a chunk a failed build shows around the line its error names, and at most how many
// characters of each: the chunk may hold megabytes.
constexpr int EXCERPT_CONTEXT = 2;
constexpr int EXCERPT_LINE_LENGTH = 200;

// The line of the chunk an error names ("[string "test"]:12: ..."), 0 for none.
int errorLine(const QString& error)
{
    static const QRegularExpression position(QStringLiteral("^\\[string \"[^\"]*\"\\]:(\\d+):"));
    const QRegularExpressionMatch match = position.match(error);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The lines around `line` (the first ones for 0), numbered.
QString chunkExcerpt(const QByteArray& chunk, int line)
{
    const int first = qMax(1, line - EXCERPT_CONTEXT);
    const int last = qMax(1, line) + EXCERPT_CONTEXT;
    QStringList lines;
    qsizetype start = 0;
    for (int number = 1; number <= last && start <= chunk.size(); ++number) {
        qsizetype end = chunk.indexOf('\n', start);
        if (end < 0)
            end = chunk.size();
        if (number >= first)
            lines << QStringLiteral("%1: %2").arg(
                QString::number(number),
                QString::fromLatin1(chunk.constData() + start,
                                    qMin(end - start, qsizetype(EXCERPT_LINE_LENGTH))));
        start = end + 1;
    }
    return lines.join(QLatin1Char('\n'));
}

// The error of a build, then the lines of the chunk where it happened.
void reportBuildError(lua_State* L, int status, const QByteArray& chunk)
{
    if (!writeLuaError(L, status))
        return;
    size_t length = 0;
    const char* error = lua_tolstring(L, -1, &length);
    const int line =
        errorLine(QString::fromLatin1(error, qsizetype(qMin(length, size_t(EXCERPT_LINE_LENGTH)))));
    writeMessage(Level::Error, Source::None, chunkExcerpt(chunk, line));
}

bool pushUnitField(lua_State* L, const QString& key)
{
    // True means that one value was pushed, which may be nil: callers must test for a field that
    // does not exist. False leaves nothing on the stack.
    return pushUnit(L) && toField(L, key);
}

void pushParameters(lua_State* L, const int* parameters, int count)
{
    for (int i = 0; i < count; ++i)
        lua_pushinteger(L, parameters[i]);
}

bool endedNormally(lua_State* routine)
{
    lua_Debug frame;
    // Status 0 alone is not enough, since a coroutine that is running has it too; only an idle one
    // has no active frame. One that yielded or failed has another status and cannot take a new
    // function.
    return lua_status(routine) == 0 && !lua_getstack(routine, 0, &frame);
}

// Each piece list name to the first part in pre-order carrying it, any case.
QHash<QString, Mesh*> partsByName(Mesh* root)
{
    QHash<QString, Mesh*> parts;
    forEachPart(root, [&parts](Mesh* part) {
        const QString key = part->name.toCaseFolded();
        if (!parts.contains(key))
            parts.insert(key, part);
    });
    return parts;
}

} // namespace

UnitScript::UnitScript()
{
    init();
}

UnitScript::~UnitScript()
{
    stop();
}

UnitScript* UnitScript::instance()
{
    static UnitScript* main = new UnitScript;
    return main;
}

const char* UnitScript::typeName()
{
    return "UnitScript";
}

void UnitScript::init()
{
    ScriptInterface::init();
    luaState = nullptr;
    resumeArgs = 0;
}

void UnitScript::stop()
{
    destroyThreads();
    threadId = 0;
    if (luaState)
        lua_settop(luaState, 0);
    mainRoutine = nullptr;
    threadLimitReported = false;
    pieces.clear();
    running = false;
    init();
}

Mesh* UnitScript::piece(int number) const
{
    return pieces.find(number);
}

void UnitScript::rebindPieces()
{
    pieces.rebind(Mesh::instance());
}

lua_State* UnitScript::coroutine() const
{
    return caller ? luaState : mainRoutine;
}

// Makes sure the object has a coroutine that can take a new function, keeping the present one if
// its last function returned. One that failed or was left in the middle of a yield is replaced.
bool UnitScript::renewCoroutine(lua_State* vm)
{
    lua_State*& routine = caller ? luaState : mainRoutine;
    if (routine && endedNormally(routine)) {
        lua_settop(routine, 0);
        return true;
    }
    // On success the thread table stays on the stack for the lua_rawseti below.
    if (caller && !(pushUnit(vm) && toThreadTable(vm)))
        return false;
    routine = lua_newthread(vm);
    // The copy is for the registry and the original for the thread table. A coroutine must be
    // referenced from Lua, because the raw pointer kept here does not stop the collector from
    // freeing it.
    lua_pushvalue(vm, -1);
    anchorInRegistry(vm, caller ? threadId : MAIN_ROUTINE_KEY);
    if (caller)
        lua_rawseti(vm, -2, threadId);
    lua_pop(vm, 1);
    return true;
}

bool UnitScript::load(const QString& code)
{
    stop();
    closeUnitScriptVM();
    name = QStringLiteral("test");
    luaState = unitScriptVM();
    if (!luaState)
        return false;
    const QByteArray chunk = expandIncludes(readHeader()) + '\n' + expandIncludes(code.toLatin1());
    running = false;
    const QByteArray chunkName = name.toLatin1();
    int status = loadText(luaState, chunk.constData(), size_t(chunk.size()), chunkName.constData());
    if (status) {
        reportBuildError(luaState, status, chunk);
        lua_settop(luaState, 0);
        luaState = nullptr;
        return false;
    }
    startTime = timeOfDay();
    status = callScript(luaState, 0, 0);
    if (status) {
        reportBuildError(luaState, status, chunk);
        lua_settop(luaState, 0);
        return false;
    }
    return bindUnit();
}

bool UnitScript::bindUnit()
{
    lua_State* L = luaState;
    pushRawGlobal(L, "__name");
    name = lua_type(L, -1) == LUA_TSTRING ? QString::fromLatin1(lua_tostring(L, -1)) : QString();
    lua_pop(L, 1);
    pushRawGlobal(L, name.toLatin1().constData());
    if (!lua_istable(L, -1)) {
        writeMessage(Level::Error, Source::Lua,
                     QStringLiteral("could not find the unit structure!"));
        lua_settop(L, 0);
        luaState = nullptr;
        return false;
    }
    Mesh* root = Mesh::instance();
    root->resetScriptData();
    root->resetScriptIndex();
    if (toField(L, QStringLiteral("__piece_list")) && lua_istable(L, -1)) {
        const QHash<QString, Mesh*> parts = partsByName(root);
        const int count = int(lua_objlen(L, -1));
        QStringList lacking;
        for (int j = 1; j <= count; ++j) {
            lua_rawgeti(L, -1, j);
            // An entry that is no name (a hole, a table) names no part.
            if (lua_isstring(L, -1)) {
                const QString pieceName = QString::fromLatin1(lua_tostring(L, -1));
                if (Mesh* part = parts.value(pieceName.toCaseFolded()))
                    part->scriptIndex = j - 1;
                else
                    lacking << pieceName;
            }
            lua_pop(L, 1);
        }
        // The script runs all the same: what it does to these pieces shows nowhere.
        if (!lacking.isEmpty())
            writeMessage(Level::Info, Source::Script,
                         QStringLiteral("the model has no piece named %1; the script's commands "
                                        "on it are ignored")
                             .arg(lacking.join(QStringLiteral(", "))));
    }
    pieces.bind(root);
    lua_settop(L, 0);
    luaState = nullptr;
    return createUnitInstance();
}

bool UnitScript::createUnitInstance()
{
    bool made = true;
    if (!luaState) {
        luaState = unitScriptVM();
        if (!luaState)
            return false;
        pushRawGlobal(luaState, "cloneUnitScript");
        pushLatin1(luaState, name);
        lua_pushinteger(luaState, 0);
        const int status = callScript(luaState, 2, 0);
        if (status) {
            writeMessage(Level::Error, Source::Lua,
                         QStringLiteral("error calling cloneUnitScript"));
            writeLuaError(luaState, status);
            made = false;
        }
        lua_settop(luaState, 0);
    }
    if (!pushUnit(luaState))
        return false;
    lua_pushstring(luaState, "unitID");
    lua_pushinteger(luaState, 0);
    lua_rawset(luaState, -3);
    lua_pop(luaState, 1);
    return made;
}

int UnitScript::run(float dt, bool alone)
{
    if (!luaState)
        return -1;
    // A pass over the threads shares one budget: once it is spent, nothing more runs in it.
    SandboxPass pass(luaState);
    if (!caller && !alone)
        runThreads(dt);
    if (!running || passSpent(luaState))
        return 0;
    if (waiting)
        return -3;
    if (sleeping) {
        sleepTime -= dt;
        if (sleepTime > 0.0f)
            return -2;
        sleeping = false;
    }
    return resume();
}

int UnitScript::resume()
{
    lua_State* routine = coroutine();
    const int status = runScriptCode(routine, [&] {
        resuming = true;
        const int resumed = lua_resume(routine, resumeArgs);
        resuming = false;
        return resumed;
    });
    resumeArgs = 0;
    if (status != 0 && status != LUA_YIELD) {
        writeLuaError(routine, status);
        // What the dead coroutine still holds becomes garbage.
        lua_settop(routine, 0);
        running = false;
        return -65535;
    }
    running = status == LUA_YIELD;
    return readCommands(routine);
}

// Reads the yielded values from the top down, each code followed by its value, until the stack is
// empty or a function is met. For a yield of (0.5, 1, 6, 3) it takes 3 and 6, setting the mask to
// 6, then 1 and 0.5, sleeping half a second, and returns 0. Wait and stop use up a value too,
// without looking at it. Values returned by a finished function are read the same way.
int UnitScript::readCommands(lua_State* L)
{
    int code = 0;
    while (lua_gettop(L) > 0 && !lua_isfunction(L, -1)) {
        switch (code) {
        case 0:
            code = int(lua_tointeger(L, -1));
            break;
        case 1:
            sleep(float(lua_tonumber(L, -1)));
            code = 0;
            break;
        case 2:
            wait();
            code = 0;
            break;
        case 3:
            setSignalMask(int(lua_tointeger(L, -1)));
            code = 0;
            break;
        case 4:
            stopThread();
            code = 0;
            break;
        default:
            break; // an unknown code stays current: the values left are discarded
        }
        lua_pop(L, 1);
    }
    return code;
}

void UnitScript::call(const QString& functionName, int* parameters, int nbParameters)
{
    if (running)
        return;
    name = functionName;
    lua_State* vm = static_cast<UnitScript*>(mainScript())->luaState;
    if (!vm)
        return;
    EngineAllocations engine(vm);
    if (!pushUnitField(vm, functionName))
        return;
    if (lua_isnil(vm, -1)) {
        lua_pop(vm, 1);
        writeMessage(Level::Debug, Source::Lua,
                     QStringLiteral("call: function not found `%1`").arg(functionName));
        return;
    }
    const int count = parameters ? nbParameters : 0;
    // The order matters: coroutine() may be null until renewCoroutine() has run, and pushUnit()
    // comes last so that on failure only the function is left to pop.
    if (!renewCoroutine(vm) || !lua_checkstack(vm, count + 1)
        || !lua_checkstack(coroutine(), count + 2) || !pushUnit(vm)) {
        lua_pop(vm, 1);
        return;
    }
    pushParameters(vm, parameters, count);
    // Moves the function, the unit and the parameters; the function does not count as an argument.
    // With 2 parameters, 4 values move and resumeArgs is 3.
    lua_xmove(vm, coroutine(), count + 2);
    resumeArgs = count + 1;
    running = true;
    // Outside a pass this holds nothing back, since runThreads() raises the count before
    // comparing.
    startedInPass = static_cast<UnitScript*>(mainScript())->pass;
}

int UnitScript::execute(const QString& functionName, int* parameters, int nbParameters)
{
    lua_State* vm = static_cast<UnitScript*>(mainScript())->luaState;
    if (!vm)
        return -1;
    lua_settop(vm, 0);
    if (!pushUnitField(vm, functionName))
        return -1;
    if (lua_isnil(vm, -1)) {
        lua_pop(vm, 1);
        writeMessage(Level::Error, Source::Lua,
                     QStringLiteral("execute: function not found `%1`").arg(functionName));
        return -2;
    }
    const int count = parameters ? nbParameters : 0;
    if (!pushUnit(vm) || !lua_checkstack(vm, count)) {
        lua_settop(vm, 0);
        return -1;
    }
    pushParameters(vm, parameters, count);
    const int status = callScript(vm, count + 1, 1);
    if (status) {
        writeLuaError(vm, status);
        lua_settop(vm, 0);
        running = false;
        return -1;
    }
    const int result = lua_isboolean(vm, -1) ? lua_toboolean(vm, -1) : int(lua_tointeger(vm, -1));
    lua_settop(vm, 0);
    return result;
}

ScriptInterface* UnitScript::fork()
{
    auto* main = static_cast<UnitScript*>(mainScript());
    main->cleanStoppedThreads();
    lua_State* vm = main->luaState;
    if (!vm)
        return nullptr;
    EngineAllocations engine(vm);
    if (!pushUnit(vm) || !toThreadTable(vm))
        return nullptr;
    lua_pop(vm, 1);
    auto* thread = static_cast<UnitScript*>(main->getFreeThread());
    if (!thread) {
        if (!reserveThread(vm, THREAD_BYTES)) {
            main->reportThreadLimit();
            return nullptr;
        }
        thread = new UnitScript;
        thread->caller = main;
        thread->name = name;
        thread->threadId = main->threadId++;
        main->threads.push_back(thread);
    }
    main->lastForked = thread;
    thread->renewCoroutine(vm);
    return thread;
}

void UnitScript::reportThreadLimit()
{
    if (threadLimitReported)
        return;
    threadLimitReported = true;
    const int limit = sandboxLimits(luaState).threads;
    writeMessage(Level::Error, Source::Lua,
                 threadId >= limit
                     ? QStringLiteral("cannot start a thread: %1 threads is the limit").arg(limit)
                     : QStringLiteral("cannot start a thread: not enough memory"));
}

ScriptInterface* UnitScript::fork(const QString& functionName, int* parameters, int nbParameters)
{
    ScriptInterface* thread = fork();
    if (thread)
        thread->call(functionName, parameters, nbParameters);
    return thread;
}

// Expects the function and its arguments on top of the caller's stack and moves them to this
// thread's coroutine. Unlike call(), it does not add the unit: the script passes whatever it
// wants.
void UnitScript::start(lua_State* from, int argumentCount)
{
    bool fits;
    {
        // The block ends this object before luaL_error, which does not return and may skip C++
        // destructors.
        EngineAllocations engine(luaState);
        fits = lua_checkstack(luaState, argumentCount + 1);
    }
    if (!fits)
        luaL_error(from, "too many arguments to start a thread");
    lua_xmove(from, luaState, argumentCount + 1);
    ScriptInterface* main = mainScript();
    resumeArgs = argumentCount;
    running = true;
    signalMask = main->signalMask;
    startedInPass = static_cast<UnitScript*>(main)->pass;
}

int UnitScript::pieceCount()
{
    lua_State* vm = static_cast<UnitScript*>(mainScript())->luaState;
    if (!vm || !pushUnitField(vm, QStringLiteral("__piece_list")))
        return 0;
    // Counts the names in the list, including those that match no part of the mesh.
    const int count = lua_istable(vm, -1) ? int(lua_objlen(vm, -1)) : 0;
    lua_pop(vm, 1);
    return count;
}

void runCommand(const QString& command)
{
    lua_State* vm = unitScriptVM();
    if (!vm) {
        writeMessage(Level::Error, Source::Lua,
                     QStringLiteral("could not create the Lua virtual machine OO!"));
        return;
    }
    const QByteArray bytes = command.toLatin1();
    int status = loadText(vm, bytes.constData(), size_t(bytes.size()), "user command");
    if (status) {
        if (writeLuaError(vm, status))
            writeMessage(Level::Error, Source::None, command);
    } else {
        status = callScript(vm, 0, 0);
        if (status)
            writeLuaError(vm, status);
    }
    // The error stays no longer on the stack: left there, one value per failed command would
    // overrun the stack space the engine counts on.
    lua_settop(vm, 0);
}

} // namespace ORVA
