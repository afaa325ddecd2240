#include "fuzzharness.h"

#include "mesh/mesh.h"

void fuzzOne(const uint8_t* data, size_t size)
{
    Mesh::instance()->loadASC(writeInput(QStringLiteral("model.asc"), data, size), 10.0f);
    checkModel();
}
