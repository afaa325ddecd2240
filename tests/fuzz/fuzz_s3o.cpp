#include "fuzzharness.h"

#include "formats/modelreaders.h"
#include "mesh/mesh.h"

// Read straight from libFuzzer's buffer, which ends exactly where the input does, so
// AddressSanitizer sees a read of even one byte too far. The input is also written out, so a
// texture may name the model file itself; it goes into the game's objects3d folder, so that
// textures are found in its unittextures folder as well.
void fuzzOne(const uint8_t* data, size_t size)
{
    const QString path = writeInput(QStringLiteral("objects3d/model.s3o"), data, size);
    checkModel(readS3OData(*Mesh::instance(), data, size, path));
}
