#pragma once

#include <cstddef>

struct lua_State;

namespace ORVA {

// A Lua state for code that comes with a downloaded unit: it may be hostile. The state caps the
// memory it holds and the instructions one entry into it may run, loads only source text, and
// keeps its code away from files. Any host of scripts makes its state here, opens the libraries
// it wants, then confines them.
struct SandboxLimits
{
    long instructions = 10'000'000;    // per entry into script code
    size_t memory = size_t(256) << 20; // bytes held by the whole state
};

// A new state with the capped allocator and the instruction count hook, no library opened; null
// when it cannot be made.
lua_State* newSandboxState(const SandboxLimits& limits = SandboxLimits());
void closeSandboxState(lua_State* L);

// Call after opening the libraries (at least the base one): removes `dofile`, `loadfile` and
// `newproxy`; `load` and `loadstring` refuse precompiled chunks; `pcall` and `xpcall` let the
// error of a spent budget go on up.
void confineLibraries(lua_State* L);

// luaL_loadbuffer for text from scripts: a precompiled chunk (its first byte ESC) is refused with
// LUA_ERRSYNTAX and a message, as Lua's own check of such chunks lets crafted ones through.
int loadText(lua_State* L, const char* text, size_t size, const char* chunkName);

// Bytes the state holds now.
size_t sandboxMemory(lua_State* L);
const SandboxLimits& sandboxLimits(lua_State* L);

// One entry into script code: a fresh instruction budget, and the memory limit in force, for as
// long as it lives.
class ScriptEntry
{
public:
    explicit ScriptEntry(lua_State* L);
    ~ScriptEntry();
    ScriptEntry(const ScriptEntry&) = delete;
    ScriptEntry& operator=(const ScriptEntry&) = delete;

private:
    struct Sandbox* sandbox;
    bool wasEnforcing;
};

// While it lives, the host's own few allocations in the state (a new coroutine, a table slot)
// are never refused, so that no memory error can cut through the host's C++ code.
class EngineAllocations
{
public:
    explicit EngineAllocations(lua_State* L);
    ~EngineAllocations();
    EngineAllocations(const EngineAllocations&) = delete;
    EngineAllocations& operator=(const EngineAllocations&) = delete;

private:
    struct Sandbox* sandbox;
    bool wasEnforcing;
};

} // namespace ORVA
