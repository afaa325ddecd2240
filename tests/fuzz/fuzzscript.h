#pragma once

#include <cstddef>
#include <cstdint>

// What the unit-script engine's fuzz targets share: a quiet Qt, the header of the data folder, a
// model whose parts the scripts name ("turret", "gun", "wheel" under "base"), smaller limits than
// the editor's (a spent step costs a hundredth of the time, so the fuzzer keeps its pace), and
// the checks of what the engine keeps whatever a script does. A broken rule traps, so libFuzzer
// keeps the input.

// Each target defines this; the harness calls it for every input.
void fuzzScript(const uint8_t* data, size_t size);

// Traps unless the engine is sound: the VM's stack empty between two calls of the engine, its
// memory within the cap (the engine's own few allocations aside), the threads within theirs, and
// every message within its length.
void checkEngine();

// The parts of the model again (a target may delete or clear them).
void makeFuzzModel();
