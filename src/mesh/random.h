#pragma once

#include <cstdint>

// The program's pseudo-random generator, one per thread: values 0 ... 32767, from a fixed
// start that the program never seeds, so a session's sequence only depends on
// how many values were drawn before (the ambient-occlusion directions,
// exploding pieces).
int nextRandom();

// The generator's position, to replay a sequence (tests comparing two bakes).
uint32_t randomState();
void setRandomState(uint32_t state);
