#include "fuzzharness.h"

#include "formats/vlxreader.h"
#include "mesh/mesh.h"

// The records are read straight from libFuzzer's buffer, which ends exactly where the input does,
// so AddressSanitizer sees a read of even one byte too far.
void fuzzOne(const uint8_t* data, size_t size)
{
    Mesh* root = Mesh::instance();
    checkModel(readVlxRecords(*root, data, size, QStringLiteral("model.vlx")));
}
