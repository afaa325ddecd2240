#include "fuzzharness.h"

#include "mesh/mesh.h"

#include <QBuffer>

void fuzzOne(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Mesh::instance()->readVLX(&buffer);
    checkModel();
}
