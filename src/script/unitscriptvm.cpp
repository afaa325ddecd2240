#include "unitscriptvm.h"

#include "luaboundary.h"
#include "scriptglobals.h"
#include "scriptmessages.h"
#include "unitfunctions.h"

#include <cstdlib>

namespace ORVA {

struct VMLimits
{
    size_t used = 0;
    bool enforcing = false; // the memory limit holds only while script code runs
    long budget = 0;        // instructions left to the current entry
};

namespace {

// The count hook runs every so many instructions of any coroutine of the VM.
constexpr int HOOK_INTERVAL = 1000;
const char* const ROUTINES = "ORVA.routines";

lua_State* vm = nullptr;

VMLimits* limitsOf(lua_State* L)
{
    void* limits = nullptr;
    lua_getallocf(L, &limits);
    return static_cast<VMLimits*>(limits);
}

void* limitedAllocator(void* ud, void* block, size_t oldSize, size_t newSize)
{
    auto* limits = static_cast<VMLimits*>(ud);
    if (newSize == 0) {
        std::free(block);
        limits->used -= oldSize;
        return nullptr;
    }
    // Growing past the limit is refused, which Lua reports as "not enough memory"; shrinking
    // never is (Lua counts on that).
    if (newSize > oldSize && limits->enforcing && limits->used - oldSize + newSize > MEMORY_LIMIT)
        return nullptr;
    void* grown = std::realloc(block, newSize);
    if (grown)
        limits->used = limits->used - oldSize + newSize;
    return grown;
}

bool budgetSpent(lua_State* L)
{
    return limitsOf(L)->budget < 0;
}

void countHook(lua_State* L, lua_Debug*)
{
    VMLimits* limits = limitsOf(L);
    limits->budget -= HOOK_INTERVAL;
    if (limits->budget >= 0)
        return;
    luaL_where(L, 0);
    lua_pushfstring(L, "stopped after %d instructions without yielding (the limit of one step)",
                    int(INSTRUCTION_LIMIT));
    lua_concat(L, 2);
    lua_error(L);
}

// pcall and xpcall as the base library has them, except that the error of a spent budget goes
// on up: an endless loop inside a pcall would otherwise run forever.
int guardedPcall(lua_State* L)
{
    luaL_checkany(L, 1);
    const int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
    if (status != 0 && budgetSpent(L))
        return lua_error(L);
    lua_pushboolean(L, status == 0);
    lua_insert(L, 1);
    return lua_gettop(L);
}

// An error raised by the count hook reaches the error handler while hooks are off: the
// handler would then run unchecked. Once the budget is spent it is skipped.
int guardedHandler(lua_State* L)
{
    if (budgetSpent(L))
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
    if (status != 0 && budgetSpent(L))
        return lua_error(L);
    lua_pushboolean(L, status == 0);
    lua_replace(L, 1);
    return lua_gettop(L);
}

void openLibraries(lua_State* L)
{
    lua_gc(L, LUA_GCSTOP, 0);
    luaopen_base(L);
    luaopen_math(L);
    lua_gc(L, LUA_GCRESTART, 0);
    lua_settop(L, 0);
    // Scripts touch no files; and only userdata made by newproxy could carry a collector
    // metamethod, which runs with the count hook off.
    for (const char* name : {"dofile", "loadfile", "newproxy"}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_register(L, "pcall", guardedPcall);
    lua_register(L, "xpcall", guardedXpcall);
}

lua_State* makeVM()
{
    auto* limits = new VMLimits;
    lua_State* L = lua_newstate(limitedAllocator, limits);
    if (!L) {
        delete limits;
        writeMessage(Level::Critical, Source::Lua,
                     QStringLiteral("creating Lua VM for unit scripts failed"));
        return nullptr;
    }
    registerScriptGlobals(L);
    openLibraries(L);
    registerUnitFunctions(L);
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, ROUTINES);
    lua_sethook(L, countHook, LUA_MASKCOUNT, HOOK_INTERVAL);
    return L;
}

} // namespace

lua_State* unitScriptVM()
{
    if (!vm)
        vm = makeVM();
    return vm;
}

void closeUnitScriptVM()
{
    if (!vm)
        return;
    VMLimits* limits = limitsOf(vm);
    lua_close(vm);
    delete limits;
    vm = nullptr;
}

size_t unitScriptVMMemory()
{
    return vm ? limitsOf(vm)->used : 0;
}

void anchorInRegistry(lua_State* L, int key)
{
    lua_getfield(L, LUA_REGISTRYINDEX, ROUTINES);
    lua_insert(L, -2);
    lua_rawseti(L, -2, key);
    lua_pop(L, 1);
}

ScriptEntry::ScriptEntry(lua_State* L) : limits(limitsOf(L)), wasEnforcing(limits->enforcing)
{
    limits->budget = INSTRUCTION_LIMIT;
    limits->enforcing = true;
}

ScriptEntry::~ScriptEntry()
{
    limits->enforcing = wasEnforcing;
}

EngineAllocations::EngineAllocations(lua_State* L)
    : limits(limitsOf(L)), wasEnforcing(limits->enforcing)
{
    limits->enforcing = false;
}

EngineAllocations::~EngineAllocations()
{
    limits->enforcing = wasEnforcing;
}

} // namespace ORVA
