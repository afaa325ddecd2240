#include "luasandbox.h"

#include <lua.hpp>

#include <cstdlib>
#include <initializer_list>

namespace ORVA {

struct Sandbox
{
    SandboxLimits limits;
    size_t used = 0;
    bool enforcing = false; // the memory limit holds only while script code runs
    long budget = 0;        // instructions left to the current entry
};

namespace {

// The count hook runs every so many instructions of any coroutine of the state.
constexpr int HOOK_INTERVAL = 1000;

Sandbox* sandboxOf(lua_State* L)
{
    void* sandbox = nullptr;
    lua_getallocf(L, &sandbox);
    return static_cast<Sandbox*>(sandbox);
}

void* cappedAllocator(void* ud, void* block, size_t oldSize, size_t newSize)
{
    auto* sandbox = static_cast<Sandbox*>(ud);
    if (newSize == 0) {
        std::free(block);
        sandbox->used -= oldSize;
        return nullptr;
    }
    // Growing past the limit is refused, which Lua reports as "not enough memory"; shrinking
    // never is (Lua counts on that).
    if (newSize > oldSize && sandbox->enforcing
        && sandbox->used - oldSize + newSize > sandbox->limits.memory)
        return nullptr;
    void* grown = std::realloc(block, newSize);
    if (grown)
        sandbox->used = sandbox->used - oldSize + newSize;
    return grown;
}

bool budgetSpent(lua_State* L)
{
    return sandboxOf(L)->budget < 0;
}

void countHook(lua_State* L, lua_Debug*)
{
    Sandbox* sandbox = sandboxOf(L);
    sandbox->budget -= HOOK_INTERVAL;
    if (sandbox->budget >= 0)
        return;
    luaL_where(L, 0);
    lua_pushfstring(L, "stopped after %d instructions without yielding (the limit of one step)",
                    int(sandbox->limits.instructions));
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
    return loaded(L, loadText(L, text, size, chunkName));
}

// The pieces are gathered before anything is compiled, so that the first byte can be checked,
// and the reader runs as any other call (Lua's own load would catch its errors, the error of a
// spent budget among them).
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

ScriptEntry::ScriptEntry(lua_State* L) : sandbox(sandboxOf(L)), wasEnforcing(sandbox->enforcing)
{
    sandbox->budget = sandbox->limits.instructions;
    sandbox->enforcing = true;
}

ScriptEntry::~ScriptEntry()
{
    sandbox->enforcing = wasEnforcing;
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

} // namespace ORVA
