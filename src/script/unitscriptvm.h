#pragma once

#include "luasandbox.h"

#include <cstddef>

struct lua_State;

namespace ORVA {

// What one pass over script code may do before it is stopped (a step of every thread, a console
// command, the build's chunk, a call from the engine): instructions run, besides a bound of
// time (SandboxLimits); and the memory held by the whole VM.
constexpr long INSTRUCTION_LIMIT = 10'000'000;
constexpr size_t MEMORY_LIMIT = size_t(256) << 20;

// The limits of the VMs made from now on: INSTRUCTION_LIMIT and MEMORY_LIMIT unless given others
// (the fuzz targets take smaller ones, to keep their pace).
void setUnitScriptLimits(const SandboxLimits& limits);

// The VM of unit scripts, made on the first call: a sandboxed state with the base and math
// libraries, confined, the engine's globals and the unit functions. Null when it cannot be made
// (reported).
lua_State* unitScriptVM();

// Closes the VM: every Lua thread of it is gone. The next unitScriptVM() makes a new one.
void closeUnitScriptVM();

// Bytes the VM holds now.
size_t unitScriptVMMemory();

// Keeps, in the VM's registry, the value on top of the VM's stack under `key` (popping it), so
// the collector never takes a coroutine the engine still resumes, whatever scripts do to their
// own tables.
void anchorInRegistry(lua_State* vm, int key);

} // namespace ORVA
