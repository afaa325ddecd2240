#include "fuzzharness.h"

#include "formats/modelreaders.h"
#include "mesh/mesh.h"

// Read straight from libFuzzer's buffer, which ends exactly where the input does, so
// AddressSanitizer sees a read of even one byte too far.
void fuzzOne(const uint8_t* data, size_t size)
{
    checkModel(readASCData(*Mesh::instance(), data, size, QStringLiteral("model.asc"), 10.0f));
}
