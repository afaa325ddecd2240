#include "fileproblem.h"
#include "gamefolder.h"
#include "modelfiles.h"
#include "s3oformat.h"

#include "../mesh/gpu.h"
#include "../mesh/mesh.h"
#include "../mesh/walk.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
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
    std::vector<size_t> firstChild;
    std::vector<QByteArray> names;
    std::vector<uint64_t> offset;
    uint64_t size = 0;
    size_t depth = 0; // of the deepest piece, the root piece being at 0
};

// The index table as the file holds it. Reading a strip turns each restart of the file into
// a doubled restart, one more where the position calls for it, and a copy of the next entry
// ("-1 d" -> R R [R] d d); writing turns that back, so that a strip read and written is the
// file's strip again. Any other restart is written as one.
template <class Write>
void forEachFileIndex(const Mesh& part, Write&& write)
{
    const std::vector<uint32_t>& index = part.index;
    const size_t n = index.size();
    for (size_t i = 0; i < n; ++i) {
        if (part.type != MESH_TRIANGLE_STRIP || index[i] != MESH_RESTART) {
            write(index[i]);
            continue;
        }
        write(MESH_RESTART);
        // Where the reader put the copy of the next entry: after a second restart, and a third
        // when the second left the count of entries even.
        size_t copy = i + 2;
        if (copy % 2 == 0 && copy < n && index[copy] == MESH_RESTART)
            ++copy;
        if (i + 1 < n && index[i + 1] == MESH_RESTART && copy + 1 < n
            && index[copy] == index[copy + 1])
            i = copy; // the entry's own turn writes it
    }
}

size_t fileIndexCount(const Mesh& part)
{
    size_t count = 0;
    forEachFileIndex(part, [&](uint32_t) { ++count; });
    return count;
}

uint64_t pieceBytes(const Mesh& part, const QByteArray& name, size_t children)
{
    return S3o::pieceSize + uint64_t(name.size()) + 1 + 4 * uint64_t(children)
        + S3o::vertexSize * uint64_t(part.vertex.size()) + 4 * uint64_t(fileIndexCount(part));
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
    std::vector<size_t> depth{0};
    for (size_t i = 0; i < layout.parts.size(); ++i) {
        layout.firstChild.push_back(layout.parts.size());
        for (const Mesh* c = i == 0 ? rootChildren : layout.parts[i]->child; c; c = c->next) {
            layout.parts.push_back(c);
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
    out.i32(int64_t(fileIndexCount(part)));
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
    forEachFileIndex(part, [&](uint32_t index) { out.u32(index); });
}

// The whole file, or an empty array with `refusal` set when the model does not fit the format.
QByteArray encodeS3O(const Mesh& rootPiece, const Mesh* rootChildren, const UnitBounds& bounds,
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
    ByteWriter out(size_t(layout.size));
    out.raw(S3o::magic, sizeof S3o::magic);
    out.i32(0); // version
    out.f32(bounds.radius * S3o::scale);
    out.f32(bounds.height * S3o::scale);
    out.vec3(bounds.midpoint * S3o::scale);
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

// Replaces `path` only once all of it was written.
template <class Write>
Outcome writeFile(const QString& path, Write&& write)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && write(file) && file.commit())
        return Outcome::ok();
    return Outcome::failed(cannotWriteMessage(path, file.errorString()));
}

// Where the pictures of new or changed textures go: the game's unit textures folder when the
// model goes into a game's objects3d folder that has one beside it, else beside the model.
QString imageFolder(const QString& fileName)
{
    const QString textures =
        GameFolder::findFolder(GameFolder::rootOf(fileName), QStringLiteral("unittextures"));
    return textures.isEmpty() ? QFileInfo(fileName).absolutePath() : textures;
}

// What one of the two texture slots becomes: the name the file stores, and the picture to
// write under it (a null texture for none).
struct Slot
{
    QString name;
    uint32_t texture = 0;
    QString image; // the path the picture is written to
};

// A slot keeps the name it was read with while it holds that file's picture (or, when the file
// was not found, still no picture); a new or changed texture is written as a PNG named after
// the model and its slot.
std::vector<Slot> planSlots(const Mesh& root, const QString& fileName)
{
    std::vector<Slot> plan(std::min<size_t>(root.tex.size(), 2));
    const QString folder = imageFolder(fileName);
    const QString base = QFileInfo(fileName).completeBaseName();
    for (size_t k = 0; k < plan.size(); ++k) {
        const uint32_t id = root.tex[k];
        const TextureSource source =
            k < root.texSource.size() ? root.texSource[k] : TextureSource();
        if (!source.name.isEmpty() && Gpu::current()->textureStamp(id) == source.stamp) {
            plan[k].name = source.name;
        } else if (id != 0) {
            plan[k].name = base + QString::number(k) + QLatin1String(".png");
            plan[k].texture = id;
            plan[k].image = QDir(folder).filePath(plan[k].name);
        }
    }
    return plan;
}

// The name of the file that texture k of a part still shows unchanged, else none.
QString unchangedSource(const Mesh& part, size_t k)
{
    if (k >= part.texSource.size()
        || part.texSource[k].stamp != Gpu::current()->textureStamp(part.tex[k]))
        return QString();
    return part.texSource[k].name;
}

// Whether texture k of a part draws what the root's texture k draws: the same texture, or
// both the unchanged pictures of one file (the parts of a 3DS model each load their file).
bool drawsTheRootsTexture(const Mesh& part, const Mesh& root, size_t k)
{
    if (k >= root.tex.size())
        return false;
    const QString name = unchangedSource(part, k);
    return part.tex[k] == root.tex[k] || (!name.isEmpty() && name == unchangedSource(root, k));
}

// The parts other than the root piece that have textures of their own, which an S3O file
// cannot carry (its pieces all draw with the two textures the header names).
QStringList partsWithOwnTextures(Mesh* root)
{
    QStringList names;
    forEachPart(root, [&](Mesh* part) {
        bool own = false;
        if (part != root && !(part->flag & SURFACE_SHARE_TEXTURES)) {
            for (size_t k = 0; k < part->tex.size() && !own; ++k)
                own = part->tex[k] && !drawsTheRootsTexture(*part, *root, k);
        }
        if (own)
            names.append(part->name.isEmpty() ? Mesh::tr("number %1").arg(part->ID)
                                              : QStringLiteral("\"%1\"").arg(part->name));
    });
    return names;
}

} // namespace

Outcome Mesh::saveS3O(const QString& fileName)
{
    const std::vector<Slot> plan = planSlots(*this, fileName);
    QStringList targets;
    for (const Slot& slot : plan)
        if (!slot.image.isEmpty())
            targets << slot.image;
    targets << fileName;
    for (const QString& path : targets) {
        if (ModelFiles::contains(path))
            return Outcome::failed(ModelFiles::overwriteRefusal(path));
    }

    QList<QByteArray> textureNames;
    for (const Slot& slot : plan)
        textureNames.append(slot.name.toLatin1());
    const UnitBounds bounds = unitBounds ? *unitBounds : computeUnitBounds(this);
    QString refusal;
    // Several top-level parts go under one extra piece, which the model never sees.
    Mesh extraRoot;
    extraRoot.name = QStringLiteral("root");
    const QByteArray bytes = next ? encodeS3O(extraRoot, this, bounds, textureNames, refusal)
                                  : encodeS3O(*this, child, bounds, textureNames, refusal);
    if (bytes.isEmpty())
        return Outcome::failed(refusal);

    // The images go first, so that a new S3O file never names images that are missing.
    Outcome outcome = Outcome::ok();
    for (const Slot& slot : plan) {
        if (slot.image.isEmpty())
            continue;
        const QImage image = Gpu::current()->texturePicture(slot.texture);
        const Outcome saved =
            writeFile(slot.image, [&](QSaveFile& file) { return image.save(&file, "PNG"); });
        if (!saved.isOk())
            return saved;
        outcome.notes << tr("texture written to %1").arg(QDir::toNativeSeparators(slot.image));
    }
    const Outcome written =
        writeFile(fileName, [&](QSaveFile& file) { return file.write(bytes) == bytes.size(); });
    if (!written.isOk())
        return written;
    if (const QStringList parts = partsWithOwnTextures(this); !parts.isEmpty()) {
        outcome.warnings << tr("the textures of %1 were left out: in an S3O file every part draws "
                               "with the root's textures")
                                .arg(parts.join(QStringLiteral(", ")));
    }
    return outcome;
}
