/*
 * Loads each input through a temporary file, then checks the resulting model.
 */
#include "fuzzharness.h"

#include "mesh/mesh.h"

void fuzzOne(const uint8_t* data, size_t size)
{
    Mesh::instance()->load3DO(writeInput(QStringLiteral("model.3do"), data, size));
    checkModel();
}
