#pragma once

#include <QtGlobal>

#include <cstddef>
#include <functional>

struct lua_State;

namespace ORVA {

// A Lua state for code that comes with a downloaded unit: it may be hostile. The state caps the
// memory it holds and what one pass of its host over the script code may cost, loads only source
// text, and keeps its code away from files. Any host of scripts makes its state here, opens the
// libraries it wants, then confines them.
struct SandboxLimits
{
    long instructions = 10'000'000;    // per pass; allocations and collections count too
    size_t memory = size_t(256) << 20; // bytes held by the whole state
    qint64 milliseconds = 2'000;       // per pass, checked with the instructions
    int threads = 10'000;              // live threads of the host
};

// A new state with the capped allocator and the instruction count hook, no library opened; null
// when it cannot be made.
lua_State* newSandboxState(const SandboxLimits& limits = SandboxLimits());
void closeSandboxState(lua_State* L);

// Call after opening the libraries (at least the base one): removes `dofile`, `loadfile` and
// `newproxy`; `print` writes to the message sink (scriptmessages.h) as "[info] [lua] " messages;
// `load` and `loadstring` refuse precompiled chunks; `pcall`, `xpcall`,
// `coroutine.resume` and the functions of `coroutine.wrap` let the error of a spent pass go on up,
// and no coroutine is resumed once it is spent; `collectgarbage` counts the heap it walks, and the
// table library's insert, remove, concat, maxn and sort (when it is open) the table they walk.
void confineLibraries(lua_State* L);

// luaL_loadbuffer for text from scripts: a precompiled chunk (its first byte ESC) is refused with
// LUA_ERRSYNTAX and a message, as Lua's own check of such chunks lets crafted ones through.
int loadText(lua_State* L, const char* text, size_t size, const char* chunkName);

// Bytes the state holds now.
size_t sandboxMemory(lua_State* L);
const SandboxLimits& sandboxLimits(lua_State* L);

// The milliseconds of a steady clock, which the passes' time limit reads; tests give their own.
// An empty one restores the steady clock.
using SandboxClock = std::function<qint64()>;
void setSandboxClock(SandboxClock clock);

// One pass of the host over script code (a step of every thread, a console command, a build):
// a fresh budget of instructions and time, shared by everything that runs while it lives. A pass
// opened inside another one joins it.
class SandboxPass
{
public:
    explicit SandboxPass(lua_State* L);
    ~SandboxPass();
    SandboxPass(const SandboxPass&) = delete;
    SandboxPass& operator=(const SandboxPass&) = delete;

private:
    struct Sandbox* sandbox;
};

// True once the current pass has spent its instructions or its time: script code is then
// stopped wherever it is, and the host should resume nothing more in this pass.
bool passSpent(lua_State* L);

// Script code runs: the memory limit in force, within the current pass (a pass of its own when
// none is open).
class ScriptEntry
{
public:
    explicit ScriptEntry(lua_State* L);
    ~ScriptEntry();
    ScriptEntry(const ScriptEntry&) = delete;
    ScriptEntry& operator=(const ScriptEntry&) = delete;

private:
    SandboxPass pass;
    struct Sandbox* sandbox;
    bool wasEnforcing;
};

// The one way script code is run: `run` makes the lua_pcall or the lua_resume of `L` and returns
// its status, inside one entry (ScriptEntry). An error stays on top of L's stack. After a refused
// allocation the collector runs at once, since the memory limit keeps it from reaching its next
// threshold by itself; a coroutine that died of it keeps only the message, so that the collector
// frees what its frames held.
int runScriptCode(lua_State* L, const std::function<int()>& run);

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

// Counts one more live thread of the host, and the bytes the host keeps for it, in the caps:
// false, counting nothing, when the threads or the memory would go past them. A host whose
// threads live as long as the state needs not release them.
bool reserveThread(lua_State* L, size_t hostBytes);
void releaseThread(lua_State* L, size_t hostBytes);

// Turns the error value that a failed call, load or resume (which returned `status`) left on top
// of L into its text, in place: the pass's limit once it is spent (a refused allocation leaves
// "not enough memory"), a string or number as it is, and for any other value what type it is.
void toErrorText(lua_State* L, int status);

} // namespace ORVA
