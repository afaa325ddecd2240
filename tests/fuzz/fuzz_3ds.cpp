/*
 * Hands each input to load3DS() as a temporary file, then checks the model.
 */
#include "fuzzharness.h"

#include "mesh/mesh.h"

void fuzzOne(const uint8_t* data, size_t size)
{
    Mesh::instance()->load3DS(writeInput(QStringLiteral("model.3ds"), data, size), 10.0f);
    checkModel();
}
