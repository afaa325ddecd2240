#include "fuzzharness.h"

#include "formats/tga.h"

// Decoded straight from libFuzzer's buffer, which ends exactly where the input does, so
// AddressSanitizer sees a read of even one byte too far.
void fuzzOne(const uint8_t* data, size_t size)
{
    checkImage(decodeTGA(data, size));
}
