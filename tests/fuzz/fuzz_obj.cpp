#include "fuzzharness.h"

#include "formats/modelreaders.h"
#include "mesh/mesh.h"
#include "mesh/walk.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <vector>

namespace {

template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size()
        && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Traps unless the two models have the same parts, bit for bit.
void requireSameParts(Mesh& a, Mesh& b)
{
    std::vector<Mesh*> left, right;
    forEachPart(&a, [&](Mesh* p) { left.push_back(p); });
    forEachPart(&b, [&](Mesh* p) { right.push_back(p); });
    require(left.size() == right.size());
    for (size_t i = 0; i < left.size(); ++i) {
        const Mesh &x = *left[i], &y = *right[i];
        require(x.name == y.name && x.pos == y.pos && x.flag == y.flag && x.index == y.index
                && x.tex.size() == y.tex.size() && sameBits(x.vertex, y.vertex)
                && sameBits(x.tcoord, y.tcoord) && sameBits(x.normal, y.normal));
    }
}

} // namespace

// The input is the MTL file "model.mtl" that the OBJ may name, a NUL byte, then the OBJ file.
// The OBJ text (which may hold NULs of its own) comes last, so it is read straight from
// libFuzzer's buffer, which ends exactly where it does: AddressSanitizer sees a read of even
// one byte too far. Read again through a 2 KiB window (in stretches of 128 bytes, side by side,
// each window acted on while the next is read), it must give the same model.
void fuzzOne(const uint8_t* data, size_t size)
{
    const auto* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t mtlSize = nul ? size_t(nul - data) : 0;
    const size_t objStart = nul ? mtlSize + 1 : 0;
    const QString mtl = writeInput(QStringLiteral("model.mtl"), data, mtlSize);
    const QString obj = QFileInfo(mtl).dir().filePath(QStringLiteral("model.obj"));
    const Outcome whole = readOBJData(*Mesh::instance(), data + objStart, size - objStart, obj);
    checkModel(whole);

    QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char*>(data + objStart),
                                              qsizetype(size - objStart));
    QBuffer device(&text);
    require(device.open(QIODevice::ReadOnly));
    Mesh windowed;
    const Outcome outcome = readOBJDevice(windowed, device, obj, 2048);
    computeNormalsOfParts(windowed);
    require(outcome.status == whole.status && outcome.message == whole.message);
    requireSameParts(*Mesh::instance(), windowed);
}
