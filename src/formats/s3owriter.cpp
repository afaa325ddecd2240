#include "fileproblem.h"
#include "modelfiles.h"
#include "s3oformat.h"

#include "../mesh/gpu.h"
#include "../mesh/mesh.h"

#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Little-endian output into a buffer sized in advance.
class ByteWriter
{
public:
    explicit ByteWriter(size_t size) : bytes(qsizetype(size), Qt::Uninitialized) {}

    size_t position() const { return at; }
    QByteArray take() { return std::move(bytes); }

    void u32(uint32_t v)
    {
        char* out = bytes.data() + at;
        out[0] = char(v);
        out[1] = char(v >> 8);
        out[2] = char(v >> 16);
        out[3] = char(v >> 24);
        at += 4;
    }
    void i32(int64_t v) { u32(uint32_t(int32_t(v))); }
    void f32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }
    void vec3(const Vec3& v)
    {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }
    // The text and its NUL.
    void text(const QByteArray& t)
    {
        std::memcpy(bytes.data() + at, t.constData(), size_t(t.size()) + 1);
        at += size_t(t.size()) + 1;
    }
    void raw(const char* data, size_t size)
    {
        std::memcpy(bytes.data() + at, data, size);
        at += size;
    }

private:
    QByteArray bytes;
    size_t at = 0;
};

// The pieces in the order they are written: breadth first from the root piece, each part's
// children in child order, so the children of a piece lie side by side from `firstChild`.
struct Layout
{
    std::vector<const Mesh*> parts;
    std::vector<size_t> parent;
    std::vector<size_t> firstChild;
    std::vector<QByteArray> names;
    std::vector<uint64_t> offset;
    uint64_t size = 0;
    size_t depth = 0; // of the deepest piece, the root piece being at 0
};

uint64_t pieceBytes(const Mesh& part, const QByteArray& name, size_t children)
{
    return S3o::pieceSize + uint64_t(name.size()) + 1 + 4 * uint64_t(children)
        + S3o::vertexSize * uint64_t(part.vertex.size()) + 4 * uint64_t(part.index.size());
}

size_t childCount(const Layout& layout, size_t i)
{
    const size_t end =
        i + 1 < layout.firstChild.size() ? layout.firstChild[i + 1] : layout.parts.size();
    return end - layout.firstChild[i];
}

// The root piece's children are the chain from `rootChildren`: its own children, or the
// model's top-level parts under an extra root piece.
Layout layOut(const Mesh& rootPiece, const Mesh* rootChildren, uint64_t firstPieceOffset)
{
    Layout layout;
    layout.parts.push_back(&rootPiece);
    layout.parent.push_back(0);
    std::vector<size_t> depth{0};
    for (size_t i = 0; i < layout.parts.size(); ++i) {
        layout.firstChild.push_back(layout.parts.size());
        for (const Mesh* c = i == 0 ? rootChildren : layout.parts[i]->child; c; c = c->next) {
            layout.parts.push_back(c);
            layout.parent.push_back(i);
            depth.push_back(depth[i] + 1);
            layout.depth = std::max(layout.depth, depth.back());
        }
    }
    uint64_t at = firstPieceOffset;
    for (size_t i = 0; i < layout.parts.size(); ++i) {
        layout.names.push_back(layout.parts[i]->name.toLatin1());
        layout.offset.push_back(at);
        at += pieceBytes(*layout.parts[i], layout.names[i], childCount(layout, i));
    }
    layout.size = at;
    return layout;
}

struct Extent
{
    float radius = 0.0f;
    float height = 0.0f;
};

// The radius as Mesh::computeSize() gives it, of the whole tree in the frame of the root piece,
// and the greatest height of a vertex above the model's origin (the root piece's own position
// included), computed here so that the model stays untouched.
Extent extentOf(const Layout& layout)
{
    const size_t n = layout.parts.size();
    std::vector<float> radius(n), y(n);
    Extent extent;
    for (size_t i = 0; i < n; ++i) {
        const Mesh& part = *layout.parts[i];
        y[i] = (i == 0 ? 0.0f : y[layout.parent[i]]) + part.pos.y;
        float largest = 0.0f;
        for (const Vec3& v : part.vertex) {
            largest = std::max(largest, v.squaredNorm());
            extent.height = std::max(extent.height, y[i] + v.y);
        }
        radius[i] = std::sqrt(largest);
    }
    // A part comes after its parent, so the reverse order sizes children first.
    for (size_t i = n; i-- > 1;) {
        float& r = radius[layout.parent[i]];
        r = std::max(r, layout.parts[i]->pos.norm() + radius[i]);
    }
    extent.radius = radius[0];
    return extent;
}

void writePiece(ByteWriter& out, const Layout& layout, size_t i)
{
    const Mesh& part = *layout.parts[i];
    const QByteArray& name = layout.names[i];
    const size_t children = childCount(layout, i);
    const uint64_t record = layout.offset[i];
    const uint64_t childTable = record + S3o::pieceSize + uint64_t(name.size()) + 1;
    const uint64_t vertexTable = childTable + 4 * uint64_t(children);
    const size_t vertexCount = part.vertex.size();
    out.i32(int64_t(record + S3o::pieceSize));
    out.i32(int64_t(children));
    out.i32(int64_t(childTable));
    out.i32(int64_t(vertexCount));
    out.i32(int64_t(vertexTable));
    out.i32(0); // vertex type
    out.i32(part.type == MESH_TRIANGLES ? 0 : 1);
    out.i32(int64_t(part.index.size()));
    out.i32(int64_t(vertexTable + S3o::vertexSize * vertexCount));
    out.i32(0); // collision data
    out.vec3(part.pos * S3o::scale);
    out.text(name);
    for (size_t k = 0; k < children; ++k)
        out.i32(int64_t(layout.offset[layout.firstChild[i] + k]));
    // Parts may lack normals or texture coordinates: those are written as zeros.
    const bool hasNormals = part.normal.size() >= vertexCount;
    const bool hasUV = part.tcoord.size() >= 2 * vertexCount;
    for (size_t k = 0; k < vertexCount; ++k) {
        out.vec3(part.vertex[k] * S3o::scale);
        out.vec3(hasNormals ? part.normal[k] : Vec3());
        out.f32(hasUV ? part.tcoord[2 * k] : 0.0f);
        out.f32(hasUV ? part.tcoord[2 * k + 1] : 0.0f);
    }
    // Strip restarts are written as they are held: -1.
    for (const uint32_t index : part.index)
        out.u32(index);
}

// The whole file, or an empty array with `refusal` set when the model does not fit the format.
QByteArray encodeS3O(const Mesh& rootPiece, const Mesh* rootChildren,
                     const QList<QByteArray>& textureNames, QString& refusal)
{
    uint64_t namesSize = 0;
    for (const QByteArray& name : textureNames)
        if (!name.isEmpty())
            namesSize += uint64_t(name.size()) + 1;
    const Layout layout = layOut(rootPiece, rootChildren, S3o::headerSize + namesSize);
    if (layout.size > uint64_t(std::numeric_limits<int32_t>::max())) {
        refusal = Mesh::tr("The model is too large for an S3O file");
        return {};
    }
    if (layout.depth + 1 > size_t(S3o::maxLevels)) {
        refusal = Mesh::tr("The parts are nested more than %1 deep, which an S3O file cannot hold")
                      .arg(S3o::maxLevels);
        return {};
    }
    const Extent extent = extentOf(layout);

    ByteWriter out(size_t(layout.size));
    out.raw(S3o::magic, sizeof S3o::magic);
    out.i32(0); // version
    out.f32(extent.radius * S3o::scale);
    out.f32(extent.height * S3o::scale);
    out.vec3(Vec3()); // middle point
    out.i32(int64_t(layout.offset[0]));
    out.i32(0); // collision data
    uint64_t nameOffset = S3o::headerSize;
    for (int k = 0; k < 2; ++k) {
        const bool present = k < textureNames.size() && !textureNames[k].isEmpty();
        out.i32(present ? int64_t(nameOffset) : 0);
        if (present)
            nameOffset += uint64_t(textureNames[k].size()) + 1;
    }
    for (const QByteArray& name : textureNames)
        if (!name.isEmpty())
            out.text(name);
    for (size_t i = 0; i < layout.parts.size(); ++i)
        writePiece(out, layout, i);
    return out.take();
}

// The name stored in the file: the image path without its folders, whichever separator.
QByteArray storedName(const QString& path)
{
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    return name.toLatin1();
}

// Replaces `path` only once all of it was written.
template <class Write>
Outcome writeFile(const QString& path, Write&& write)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && write(file) && file.commit())
        return Outcome::ok();
    return Outcome::failed(cannotWriteMessage(path, file.errorString()));
}

} // namespace

Outcome Mesh::saveS3O(const QString& fileName)
{
    // One image per texture slot that holds a texture; an empty slot (id 0) names none.
    const QString base = fileName.left(fileName.size() - 4);
    QStringList images;
    for (size_t k = 0; k < std::min<size_t>(tex.size(), 2); ++k)
        images.append(tex[k] ? base + QString::number(k) + QLatin1String(".png") : QString());
    QStringList targets = images;
    targets.removeAll(QString());
    targets << fileName;
    for (const QString& path : targets) {
        if (ModelFiles::contains(path))
            return Outcome::failed(ModelFiles::overwriteRefusal(path));
    }

    QList<QByteArray> textureNames;
    for (const QString& path : images)
        textureNames.append(path.isEmpty() ? QByteArray() : storedName(path));
    QString refusal;
    // Several top-level parts go under one extra piece, which the model never sees.
    Mesh extraRoot;
    extraRoot.name = QStringLiteral("root");
    const QByteArray bytes = next ? encodeS3O(extraRoot, this, textureNames, refusal)
                                  : encodeS3O(*this, child, textureNames, refusal);
    if (bytes.isEmpty())
        return Outcome::failed(refusal);

    // The images go first, so that a new S3O file never names images that are missing.
    for (int k = 0; k < images.size(); ++k) {
        if (images[k].isEmpty())
            continue;
        // Read back, a texture has its rows turned over: turned back, it is its source image.
        const QImage image = Gpu::current()->texturePicture(tex[size_t(k)]);
        const Outcome saved =
            writeFile(images[k], [&](QSaveFile& file) { return image.save(&file, "PNG"); });
        if (!saved.isOk())
            return saved;
    }
    return writeFile(fileName, [&](QSaveFile& file) { return file.write(bytes) == bytes.size(); });
}
