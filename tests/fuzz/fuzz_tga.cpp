#include "fuzzharness.h"

#include "formats/tga.h"

// Decoded straight from libFuzzer's buffer, which ends exactly where the input does, so
// AddressSanitizer sees a read of even one byte too far; then read as a file, as the texture
// loader reads it, which must give the same picture.
void fuzzOne(const uint8_t* data, size_t size)
{
    const QImage decoded = decodeTGA(data, size);
    checkImage(decoded);
    checkSameImage(loadTGA(writeInput(QStringLiteral("input.tga"), data, size)), decoded);
}
