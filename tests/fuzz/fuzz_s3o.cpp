#include "fuzzharness.h"

#include "mesh/mesh.h"

void fuzzOne(const uint8_t* data, size_t size)
{
    Mesh::instance()->loadS3O(writeInput(QStringLiteral("model.s3o"), data, size));
    checkModel();
}
