#include "fuzzharness.h"

#include "mesh/mesh.h"

#include <cstring>

// The input is an OBJ file, then a NUL byte and the MTL file "model.mtl" that it may name.
void fuzzOne(const uint8_t* data, size_t size)
{
    const auto* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t objSize = nul ? size_t(nul - data) : size;
    const size_t mtlStart = nul ? objSize + 1 : size;
    writeInput(QStringLiteral("model.mtl"), data + mtlStart, size - mtlStart);
    Mesh::instance()->loadOBJ(writeInput(QStringLiteral("model.obj"), data, objSize));
    checkModel();
}
