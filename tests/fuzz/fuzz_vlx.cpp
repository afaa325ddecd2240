#include "fuzzharness.h"

#include "formats/modelreaders.h"
#include "mesh/mesh.h"

// The records are read straight from libFuzzer's buffer, which ends exactly where the input does,
// so AddressSanitizer sees a read of even one byte too far.
void fuzzOne(const uint8_t* data, size_t size)
{
    checkModel(readVLXData(*Mesh::instance(), data, size, QStringLiteral("model.vlx")));
}
