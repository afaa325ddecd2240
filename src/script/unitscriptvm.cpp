/*
 * Keeps one Lua VM for all unit scripts in this process: it is made on demand, handed out to every
 * caller and made anew after a close.
 */
#include "unitscriptvm.h"

#include "scriptglobals.h"
#include "scriptmessages.h"
#include "unitfunctions.h"

#include <lua.hpp>

namespace ORVA {

namespace {

const char* const ROUTINES = "ORVA.routines";

lua_State* vm = nullptr;
SandboxLimits vmLimits{INSTRUCTION_LIMIT, MEMORY_LIMIT};

void openLibraries(lua_State* L)
{
    // The collector stays paused while the two libraries build their tables, then runs again.
    lua_gc(L, LUA_GCSTOP, 0);
    luaopen_base(L);
    luaopen_math(L);
    lua_gc(L, LUA_GCRESTART, 0);
    // Drops what the luaopen calls left, so the stack is empty before confining.
    lua_settop(L, 0);
    confineLibraries(L);
}

lua_State* makeVM()
{
    lua_State* L = newSandboxState(vmLimits);
    if (!L) {
        writeMessage(Level::Critical, Source::Lua,
                     QStringLiteral("creating Lua VM for unit scripts failed"));
        return nullptr;
    }
    registerScriptGlobals(L);
    openLibraries(L);
    registerUnitFunctions(L);
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, ROUTINES);
    return L;
}

} // namespace

void setUnitScriptLimits(const SandboxLimits& limits)
{
    vmLimits = limits;
}

lua_State* unitScriptVM()
{
    // A failed attempt leaves `vm` null, so the next call tries again.
    if (!vm)
        vm = makeVM();
    return vm;
}

void closeUnitScriptVM()
{
    if (!vm)
        return;
    closeSandboxState(vm);
    vm = nullptr;
}

size_t unitScriptVMMemory()
{
    return vm ? sandboxMemory(vm) : 0;
}

void anchorInRegistry(lua_State* L, int key)
{
    lua_getfield(L, LUA_REGISTRYINDEX, ROUTINES);
    // Puts the table below the value, because lua_rawseti takes the value from the top.
    lua_insert(L, -2);
    lua_rawseti(L, -2, key);
    lua_pop(L, 1);
}

} // namespace ORVA
