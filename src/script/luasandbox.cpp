#include "luasandbox.h"

#include "luaboundary.h"
#include "scriptmessages.h"

#include <QByteArrayAlgorithms>
#include <QElapsedTimer>

#include <lua.hpp>

#include <climits>
#include <cstdlib>
#include <initializer_list>

namespace ORVA {

struct Sandbox
{
    SandboxLimits limits;
    size_t used = 0;
    bool enforcing = false; // the memory limit holds only while script code runs
    int passDepth = 0;
    long budget = 0;        // instructions left to the current pass
    qint64 deadline = 0;    // when the current pass must end, by the sandbox clock
    bool spent = false;     // the current pass has spent its instructions or its time
    bool outOfTime = false; // ... its time
    int threads = 0;        // live threads of the host
};

namespace {

// The count hook runs every so many instructions of any coroutine of the state.
constexpr int HOOK_INTERVAL = 1000;
// What work that is not instructions costs in instructions: copying the bytes of a new block
// (a long string made by concatenation), and walking the heap in a full collection.
constexpr size_t ALLOCATED_BYTES_PER_INSTRUCTION = 64;
constexpr size_t COLLECTED_BYTES_PER_INSTRUCTION = 16;
// A larger step multiplier would make every allocation a full collection, uncounted.
constexpr int MAX_STEP_MULTIPLIER = 1000;

SandboxClock& installedClock()
{
    static SandboxClock clock;
    return clock;
}

qint64 now()
{
    if (installedClock())
        return installedClock()();
    static QElapsedTimer steady;
    if (!steady.isValid())
        steady.start();
    return steady.elapsed();
}

Sandbox* sandboxOf(lua_State* L)
{
    void* sandbox = nullptr;
    lua_getallocf(L, &sandbox);
    return static_cast<Sandbox*>(sandbox);
}

// Takes `instructions` from the pass's budget; false once the pass is spent.
bool charge(Sandbox* sandbox, size_t instructions)
{
    sandbox->budget -= long(qMin(instructions, size_t(LONG_MAX / 2)));
    if (sandbox->budget < 0)
        sandbox->spent = true;
    return !sandbox->spent;
}

void* cappedAllocator(void* ud, void* block, size_t oldSize, size_t newSize)
{
    auto* sandbox = static_cast<Sandbox*>(ud);
    if (newSize == 0) {
        std::free(block);
        sandbox->used -= oldSize;
        return nullptr;
    }
    // Growing past the limit, or once the pass is spent, is refused, which Lua reports as "not
    // enough memory"; shrinking never is (Lua counts on that).
    if (newSize > oldSize && sandbox->enforcing
        && (!charge(sandbox, (newSize - oldSize) / ALLOCATED_BYTES_PER_INSTRUCTION)
            || sandbox->used - oldSize + newSize > sandbox->limits.memory))
        return nullptr;
    void* grown = std::realloc(block, newSize);
    if (grown)
        sandbox->used = sandbox->used - oldSize + newSize;
    return grown;
}

void pushSpentMessage(lua_State* L, Sandbox* sandbox)
{
    if (sandbox->outOfTime)
        lua_pushfstring(L, "stopped after %d ms without yielding (the limit of one step)",
                        int(sandbox->limits.milliseconds));
    else
        lua_pushfstring(L, "stopped after %d instructions without yielding (the limit of one step)",
                        int(sandbox->limits.instructions));
}

// Raises the error of a spent pass, with the position of the function at `level`.
int raiseSpent(lua_State* L, int level)
{
    Sandbox* sandbox = sandboxOf(L);
    {
        EngineAllocations message(L);
        luaL_where(L, level);
        pushSpentMessage(L, sandbox);
        lua_concat(L, 2);
    }
    return lua_error(L);
}

void countHook(lua_State* L, lua_Debug*)
{
    Sandbox* sandbox = sandboxOf(L);
    if (!sandbox->spent && now() > sandbox->deadline)
        sandbox->spent = sandbox->outOfTime = true;
    if (charge(sandbox, HOOK_INTERVAL))
        return;
    raiseSpent(L, 0);
}

// pcall and xpcall as the base library has them, except that the error of a spent pass goes
// on up: an endless loop inside a pcall would otherwise run forever.
int guardedPcall(lua_State* L)
{
    luaL_checkany(L, 1);
    const int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
    if (status != 0 && passSpent(L))
        return lua_error(L);
    lua_pushboolean(L, status == 0);
    lua_insert(L, 1);
    return lua_gettop(L);
}

// An error raised by the count hook reaches the error handler while hooks are off: the
// handler would then run unchecked. Once the pass is spent it is skipped.
int guardedHandler(lua_State* L)
{
    if (passSpent(L))
        return 1;
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

int guardedXpcall(lua_State* L)
{
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_pushcclosure(L, guardedHandler, 1);
    lua_insert(L, 1); // the handler under the function
    const int status = lua_pcall(L, 0, LUA_MULTRET, 1);
    if (status != 0 && passSpent(L))
        return lua_error(L);
    lua_pushboolean(L, status == 0);
    lua_replace(L, 1);
    return lua_gettop(L);
}

// What coroutine.status would answer, as the base library decides it.
const char* routineStatus(lua_State* L, lua_State* routine)
{
    if (L == routine)
        return "running";
    switch (lua_status(routine)) {
    case LUA_YIELD:
        return "suspended";
    case 0: {
        lua_Debug frame;
        if (lua_getstack(routine, 0, &frame))
            return "normal";
        return lua_gettop(routine) == 0 ? "dead" : "suspended";
    }
    default:
        return "dead"; // by an error
    }
}

// Resumes the coroutine with the `count` values on top of L, as the base library does; the
// number of results moved onto L, or -1 with an error message there. Once the pass is spent no
// coroutine is resumed, and its error is raised in L: a coroutine must not swallow it.
int resumeRoutine(lua_State* L, lua_State* routine, int count)
{
    if (passSpent(L))
        return raiseSpent(L, 1);
    if (!lua_checkstack(routine, count))
        return luaL_error(L, "too many arguments to resume");
    const char* status = routineStatus(L, routine);
    if (qstrcmp(status, "suspended") != 0) {
        lua_pushfstring(L, "cannot resume %s coroutine", status);
        return -1;
    }
    lua_xmove(L, routine, count);
    lua_setlevel(L, routine);
    const int outcome = lua_resume(routine, count);
    if (outcome != 0 && outcome != LUA_YIELD) {
        lua_xmove(routine, L, 1);
        if (passSpent(L))
            return lua_error(L);
        return -1;
    }
    const int results = lua_gettop(routine);
    if (!lua_checkstack(L, results + 1))
        return luaL_error(L, "too many results to resume");
    lua_xmove(routine, L, results);
    return results;
}

int guardedResume(lua_State* L)
{
    lua_State* routine = lua_tothread(L, 1);
    luaL_argcheck(L, routine, 1, "coroutine expected");
    const int results = resumeRoutine(L, routine, lua_gettop(L) - 1);
    lua_pushboolean(L, results >= 0);
    lua_insert(L, results >= 0 ? -(results + 1) : -2);
    return results >= 0 ? results + 1 : 2;
}

int wrappedRoutine(lua_State* L)
{
    lua_State* routine = lua_tothread(L, lua_upvalueindex(1));
    const int results = resumeRoutine(L, routine, lua_gettop(L));
    if (results >= 0)
        return results;
    if (lua_isstring(L, -1)) {
        luaL_where(L, 1);
        lua_insert(L, -2);
        lua_concat(L, 2);
    }
    return lua_error(L);
}

int guardedWrap(lua_State* L)
{
    luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
    lua_State* routine = lua_newthread(L);
    lua_pushvalue(L, 1);
    lua_xmove(L, routine, 1);
    lua_pushcclosure(L, wrappedRoutine, 1);
    return 1;
}

// collectgarbage as the base library has it (the function is its upvalue), except that a
// collection costs the heap it walks, and the step multiplier is kept within bounds.
int countedCollect(lua_State* L)
{
    const char* option = luaL_optstring(L, 1, "collect");
    if (qstrcmp(option, "collect") == 0 || qstrcmp(option, "step") == 0) {
        Sandbox* sandbox = sandboxOf(L);
        if (!charge(sandbox, sandbox->used / COLLECTED_BYTES_PER_INSTRUCTION))
            return raiseSpent(L, 1);
    } else if (qstrcmp(option, "setstepmul") == 0 && luaL_optint(L, 2, 0) > MAX_STEP_MULTIPLIER) {
        lua_pushinteger(L, MAX_STEP_MULTIPLIER);
        lua_replace(L, 2);
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// A function of the table library (its upvalue 1) whose loop in C walks the table it is given:
// the call costs the table's length (sort: times its logarithm, a comparison each), or a loop of
// calls over a long table would run for minutes between two checks of the count hook.
int countedTableWalk(lua_State* L)
{
    const size_t length = lua_istable(L, 1) ? lua_objlen(L, 1) : 0;
    size_t cost = length;
    if (lua_toboolean(L, lua_upvalueindex(2)))
        for (size_t n = length; n > 1; n /= 2)
            cost += length;
    if (!charge(sandboxOf(L), cost))
        return raiseSpent(L, 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

void countTableWalks(lua_State* L)
{
    lua_getglobal(L, "table");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    for (const char* name : {"insert", "remove", "concat", "maxn", "sort"}) {
        lua_getfield(L, -1, name);
        if (!lua_isfunction(L, -1)) {
            lua_pop(L, 1);
            continue;
        }
        lua_pushboolean(L, qstrcmp(name, "sort") == 0);
        lua_pushcclosure(L, countedTableWalk, 2);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
}

// What load and loadstring answer: the function, or nil and the message.
int loaded(lua_State* L, int status)
{
    if (status == 0)
        return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int textLoadstring(lua_State* L)
{
    size_t size = 0;
    const char* text = luaL_checklstring(L, 1, &size);
    const char* chunkName = luaL_optstring(L, 2, text);
    // The compiler reads the whole text, whitespace and comments too, without allocating.
    if (!charge(sandboxOf(L), size / ALLOCATED_BYTES_PER_INSTRUCTION))
        return raiseSpent(L, 1);
    return loaded(L, loadText(L, text, size, chunkName));
}

// The pieces are gathered before anything is compiled, so that the first byte can be checked,
// and the reader runs as any other call (Lua's own load would catch its errors, the error of a
// spent pass among them).
int textLoad(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const char* chunkName = luaL_optstring(L, 2, "=(load)");
    lua_settop(L, 2);
    luaL_Buffer text;
    luaL_buffinit(L, &text);
    for (;;) {
        lua_pushvalue(L, 1);
        lua_call(L, 0, 1);
        if (lua_isnil(L, -1) || (lua_isstring(L, -1) && lua_objlen(L, -1) == 0)) {
            lua_pop(L, 1);
            break;
        }
        if (!lua_isstring(L, -1))
            return luaL_error(L, "reader function must return a string");
        luaL_addvalue(&text);
    }
    luaL_pushresult(&text);
    size_t size = 0;
    const char* chunk = lua_tolstring(L, -1, &size);
    return loaded(L, loadText(L, chunk, size, chunkName));
}

// print as the base library has it, but as one message of the host: standard output may be
// what the program writes its results to.
int printToSink(lua_State* L)
{
    const int count = lua_gettop(L);
    lua_getglobal(L, "tostring");
    if (count == 0)
        lua_pushliteral(L, "");
    for (int i = 1; i <= count; ++i) {
        lua_pushvalue(L, count + 1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1))
            return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1) { // the line so far, a tab, this value
            lua_pushliteral(L, "\t");
            lua_insert(L, -2);
            lua_concat(L, 3);
        }
    }
    size_t length = 0;
    const char* line = lua_tolstring(L, -1, &length);
    writeMessage(Level::Info, Source::Lua, line, length);
    return 0;
}

void replaceField(lua_State* L, const char* table, const char* name, lua_CFunction function)
{
    lua_getglobal(L, table);
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, function);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
}

} // namespace

lua_State* newSandboxState(const SandboxLimits& limits)
{
    auto* sandbox = new Sandbox{limits};
    lua_State* L = lua_newstate(cappedAllocator, sandbox);
    if (!L) {
        delete sandbox;
        return nullptr;
    }
    lua_sethook(L, countHook, LUA_MASKCOUNT, HOOK_INTERVAL);
    return L;
}

void closeSandboxState(lua_State* L)
{
    Sandbox* sandbox = sandboxOf(L);
    lua_close(L);
    delete sandbox;
}

void confineLibraries(lua_State* L)
{
    // Scripts touch no files; and only userdata made by newproxy could carry a collector
    // metamethod, which runs with the count hook off.
    for (const char* name : {"dofile", "loadfile", "newproxy"}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_register(L, "pcall", guardedPcall);
    lua_register(L, "xpcall", guardedXpcall);
    lua_register(L, "load", textLoad);
    lua_register(L, "loadstring", textLoadstring);
    lua_register(L, "print", luaBoundary<printToSink>);
    replaceField(L, "coroutine", "resume", guardedResume);
    replaceField(L, "coroutine", "wrap", guardedWrap);
    countTableWalks(L);
    lua_getglobal(L, "collectgarbage");
    if (lua_isfunction(L, -1)) {
        lua_pushcclosure(L, countedCollect, 1);
        lua_setglobal(L, "collectgarbage");
    } else {
        lua_pop(L, 1);
    }
}

int loadText(lua_State* L, const char* text, size_t size, const char* chunkName)
{
    if (size > 0 && text[0] == LUA_SIGNATURE[0]) {
        lua_pushstring(L, "precompiled chunk refused: only Lua source text is loaded");
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(L, text, size, chunkName);
}

size_t sandboxMemory(lua_State* L)
{
    return sandboxOf(L)->used;
}

const SandboxLimits& sandboxLimits(lua_State* L)
{
    return sandboxOf(L)->limits;
}

void setSandboxClock(SandboxClock clock)
{
    installedClock() = std::move(clock);
}

SandboxPass::SandboxPass(lua_State* L) : sandbox(sandboxOf(L))
{
    if (sandbox->passDepth++ > 0)
        return;
    sandbox->budget = sandbox->limits.instructions;
    sandbox->deadline = now() + sandbox->limits.milliseconds;
    sandbox->spent = sandbox->outOfTime = false;
}

SandboxPass::~SandboxPass()
{
    --sandbox->passDepth;
}

bool passSpent(lua_State* L)
{
    return sandboxOf(L)->spent;
}

ScriptEntry::ScriptEntry(lua_State* L)
    : pass(L), sandbox(sandboxOf(L)), wasEnforcing(sandbox->enforcing)
{
    sandbox->enforcing = true;
}

ScriptEntry::~ScriptEntry()
{
    sandbox->enforcing = wasEnforcing;
}

int runScriptCode(lua_State* L, const std::function<int()>& run)
{
    int status;
    {
        ScriptEntry entry(L);
        status = run();
    }
    if (status == LUA_ERRMEM) {
        if (lua_status(L) == LUA_ERRMEM) {
            lua_replace(L, 1);
            lua_settop(L, 1);
        }
        lua_gc(L, LUA_GCCOLLECT, 0);
    }
    return status;
}

EngineAllocations::EngineAllocations(lua_State* L)
    : sandbox(sandboxOf(L)), wasEnforcing(sandbox->enforcing)
{
    sandbox->enforcing = false;
}

EngineAllocations::~EngineAllocations()
{
    sandbox->enforcing = wasEnforcing;
}

bool reserveThread(lua_State* L, size_t hostBytes)
{
    Sandbox* sandbox = sandboxOf(L);
    if (sandbox->threads >= sandbox->limits.threads
        || sandbox->used + hostBytes > sandbox->limits.memory)
        return false;
    ++sandbox->threads;
    sandbox->used += hostBytes;
    return true;
}

void releaseThread(lua_State* L, size_t hostBytes)
{
    Sandbox* sandbox = sandboxOf(L);
    --sandbox->threads;
    sandbox->used -= hostBytes;
}

void toErrorText(lua_State* L, int status)
{
    Sandbox* sandbox = sandboxOf(L);
    EngineAllocations text(L);
    if (status == LUA_ERRMEM && sandbox->spent) {
        lua_pop(L, 1);
        pushSpentMessage(L, sandbox);
    } else if (!lua_isstring(L, -1)) {
        const char* type = luaL_typename(L, -1);
        lua_pop(L, 1);
        lua_pushfstring(L, "error object is a %s value", type);
    }
}

} // namespace ORVA
