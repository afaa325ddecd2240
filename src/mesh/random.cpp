#include "random.h"

#include <cstdint>

int processRandom()
{
    // The C standard's sample generator.
    static uint32_t state = 1;
    state = state * 1103515245u + 12345u;
    return int((state / 65536u) % 32768u);
}
