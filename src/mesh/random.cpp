#include "random.h"

namespace {

// Per thread, as the current model is: models read side by side draw their own sequences.
thread_local uint32_t state = 1;

} // namespace

// The C library's classic linear congruence, high bits taken: its low bits
// repeat quickly.
int nextRandom()
{
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

uint32_t randomState()
{
    return state;
}

void setRandomState(uint32_t value)
{
    state = value;
}
