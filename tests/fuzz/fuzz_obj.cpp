#include "fuzzharness.h"

#include "formats/modelreaders.h"
#include "mesh/mesh.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

// The input is the MTL file "model.mtl" that the OBJ may name, a NUL byte, then the OBJ file.
// The OBJ text (which may hold NULs of its own) comes last, so it is read straight from
// libFuzzer's buffer, which ends exactly where it does: AddressSanitizer sees a read of even
// one byte too far.
void fuzzOne(const uint8_t* data, size_t size)
{
    const auto* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t mtlSize = nul ? size_t(nul - data) : 0;
    const size_t objStart = nul ? mtlSize + 1 : 0;
    const QString mtl = writeInput(QStringLiteral("model.mtl"), data, mtlSize);
    const QString obj = QFileInfo(mtl).dir().filePath(QStringLiteral("model.obj"));
    checkModel(readOBJData(*Mesh::instance(), data + objStart, size - objStart, obj));
}
