#include "bytereader.h"
#include "modelformats.h"
#include "modelreaders.h"
#include "s3oformat.h"
#include "texturefiles.h"
#include "unitprogram.h"

#include "../mesh/mesh.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

enum Primitive : int32_t
{
    PRIMITIVE_TRIANGLES = 0,
    PRIMITIVE_STRIP = 1,
    PRIMITIVE_QUADS = 2
};

// The NUL-ended string at `offset`; false when the offset is negative or no NUL follows it
// inside the file.
bool readString(const ByteReader& file, int32_t offset, QByteArray& text)
{
    if (offset < 0 || size_t(offset) > file.size())
        return false;
    const uint8_t* begin = file.data() + offset;
    const void* end = std::memchr(begin, 0, file.size() - size_t(offset));
    if (!end)
        return false;
    text = QByteArray(reinterpret_cast<const char*>(begin),
                      qsizetype(static_cast<const uint8_t*>(end) - begin));
    return true;
}

// The view of a table of `count` entries of `entrySize` bytes at `offset`; false when any of
// it lies outside the file.
bool readTable(const ByteReader& file, int32_t offset, int32_t count, size_t entrySize,
               ByteReader& table)
{
    if (offset < 0 || count < 0)
        return false;
    const uint64_t bytes = uint64_t(count) * entrySize;
    if (bytes > file.size())
        return false;
    table = file.sub(size_t(offset), size_t(bytes));
    return !table.failed();
}

// Appends the piece's index table to `index`. Quads become two triangles each (a b c d ->
// a b c a c d). A strip restart is doubled and followed by a copy of the next entry, so every
// strip piece starts at an even position of the list and keeps its winding when the list is
// drawn as one strip. False for an index outside the piece's vertices, or a restart outside a
// strip.
bool readIndices(ByteReader table, int32_t primitive, int32_t vertexCount,
                 std::vector<uint32_t>& index)
{
    const size_t count = table.size() / 4;
    index.reserve(primitive == PRIMITIVE_QUADS ? count + count / 2 : count);
    for (size_t j = 0; j < count; ++j) {
        const int32_t value = table.i32();
        const bool valid =
            value == -1 ? primitive == PRIMITIVE_STRIP : value >= 0 && value < vertexCount;
        if (!valid)
            return false;
        index.push_back(uint32_t(value));
        if (primitive == PRIMITIVE_QUADS && j % 4 == 2) {
            index.push_back(index[index.size() - 3]);
            index.push_back(uint32_t(value));
        }
        if (value == -1 && j + 1 < count) {
            ByteReader ahead = table;
            index.push_back(MESH_RESTART);
            index.push_back(uint32_t(ahead.i32()));
        }
    }
    return true;
}

void readVertices(ByteReader table, Mesh& part)
{
    const size_t count = table.size() / S3o::vertexSize;
    part.vertex.reserve(count);
    part.normal.reserve(count);
    part.tcoord.reserve(2 * count);
    for (size_t k = 0; k < count; ++k) {
        const float x = table.f32(), y = table.f32(), z = table.f32();
        part.vertex.push_back(Vec3(x, y, z) / S3o::scale);
        const float nx = table.f32(), ny = table.f32(), nz = table.f32();
        part.normal.push_back(Vec3(nx, ny, nz));
        part.tcoord.push_back(table.f32());
        part.tcoord.push_back(table.f32());
    }
}

void logPiece(const Mesh& part, int32_t vertexCount, int32_t primitive)
{
    qDebug() << "SpringModelLoader loading piece '" << part.name << "'";
    qDebug() << "piece has " << vertexCount << " vertices";
    if (primitive == PRIMITIVE_STRIP)
        qDebug() << "piece is of type TRIANGLE_STRIP";
    else if (primitive == PRIMITIVE_QUADS)
        qDebug() << "piece is of type QUADS";
    else if (primitive == PRIMITIVE_TRIANGLES)
        qDebug() << "piece is of type TRIANGLES";
}

// Reads the tree of piece records into parts, depth first in file order, without recursion.
// Each record may be reached once: a shared or cyclic child would otherwise multiply the parts
// beyond any bound. The bytes every piece claims (record, name, tables) are its own in any
// written file, so together they cannot exceed the file: this keeps pieces that point at one
// shared table from multiplying it either.
class PieceReader
{
public:
    explicit PieceReader(const ByteReader& bytes) : file(bytes), budget(bytes.size()) {}

    bool readTree(int32_t rootOffset, Mesh& top)
    {
        if (rootOffset < 0)
            return false;
        visited.insert(size_t(rootOffset));
        pending.push_back({size_t(rootOffset), &top, 1});
        while (!pending.empty()) {
            const Pending piece = pending.back();
            pending.pop_back();
            if (!readPiece(piece))
                return false;
        }
        return true;
    }

private:
    struct Pending
    {
        size_t offset;
        Mesh* part;
        int depth;
    };

    bool claim(uint64_t bytes)
    {
        if (bytes > budget)
            return false;
        budget -= bytes;
        return true;
    }

    bool readPiece(const Pending& piece)
    {
        ByteReader record = file.sub(piece.offset, S3o::pieceSize);
        if (record.failed())
            return false;
        const int32_t nameOffset = record.i32();
        const int32_t childCount = record.i32();
        const int32_t childOffset = record.i32();
        const int32_t vertexCount = record.i32();
        const int32_t vertexOffset = record.i32();
        record.skip(4); // vertex type
        const int32_t primitive = record.i32();
        const int32_t indexCount = record.i32();
        const int32_t indexOffset = record.i32();
        record.skip(4); // collision data
        const float x = record.f32(), y = record.f32(), z = record.f32();

        QByteArray name;
        ByteReader children, vertices, indices;
        if (!readString(file, nameOffset, name)
            || !readTable(file, childOffset, childCount, 4, children)
            || !readTable(file, vertexOffset, vertexCount, S3o::vertexSize, vertices)
            || !readTable(file, indexOffset, indexCount, 4, indices)
            || !claim(S3o::pieceSize + uint64_t(name.size()) + 1 + children.size() + vertices.size()
                      + indices.size()))
            return false;

        Mesh& part = *piece.part;
        part.type = primitive == PRIMITIVE_STRIP ? MESH_TRIANGLE_STRIP : MESH_TRIANGLES;
        part.flag = UNIT_PART_FLAGS;
        part.pos = Vec3(x, y, z) / S3o::scale;
        part.name = QString::fromLatin1(name);
        logPiece(part, vertexCount, primitive);
        readVertices(vertices, part);
        qDebug() << "piece has " << indexCount << " indices";
        if (!readIndices(indices, primitive, vertexCount, part.index))
            return false;
        qDebug() << "piece has " << childCount << " childs";
        return readChildren(children, piece);
    }

    // Each child becomes the first child of the part, so the children end in the reverse of
    // their file order; they are still read in file order.
    bool readChildren(ByteReader table, const Pending& piece)
    {
        const size_t count = table.size() / 4;
        if (count > 0 && piece.depth >= S3o::maxLevels)
            return false;
        const size_t firstPending = pending.size();
        for (size_t k = 0; k < count; ++k) {
            const int32_t offset = table.i32();
            if (offset < 0 || !visited.insert(size_t(offset)).second)
                return false;
            auto* child = new Mesh;
            child->next = piece.part->child;
            piece.part->child = child;
            pending.push_back({size_t(offset), child, piece.depth + 1});
        }
        std::reverse(pending.begin() + std::ptrdiff_t(firstPending), pending.end());
        return true;
    }

    const ByteReader& file;
    uint64_t budget;
    std::unordered_set<size_t> visited;
    std::vector<Pending> pending;
};

Outcome corrupt()
{
    return Outcome::failed(Mesh::tr("File is corrupt or in wrong format"));
}

void loadTextures(Mesh& root, const QList<QByteArray>& names, const QString& modelFolder)
{
    TextureFiles files(modelFolder, true);
    for (const QByteArray& name : names) {
        if (const uint32_t id = files.load(QString::fromLatin1(name)))
            root.tex.push_back(id);
    }
}

} // namespace

Outcome readS3OData(Mesh& root, const uint8_t* data, size_t size, const QString& fileName)
{
    const ByteReader file(data, size);
    ByteReader header = file.sub(0, S3o::headerSize);
    if (header.failed() || std::memcmp(header.data(), S3o::magic, S3o::magicSize) != 0)
        return corrupt();
    header.seek(S3o::rootOffsetField);
    const int32_t rootOffset = header.i32();
    header.skip(4); // collision data
    QList<QByteArray> textureNames;
    for (int k = 0; k < 2; ++k) {
        const int32_t offset = header.i32();
        if (offset <= 0)
            continue;
        QByteArray name;
        if (!readString(file, offset, name))
            return corrupt();
        textureNames.append(name);
    }

    const auto top = std::make_unique<Mesh>();
    if (!PieceReader(file).readTree(rootOffset, *top))
        return corrupt();
    root.takeContents(*top);
    loadTextures(root, textureNames, QFileInfo(fileName).path());
    giveUnitProgram(root);
    root.computeInfo();
    return Outcome::ok();
}

Outcome Mesh::loadS3O(const QString& fileName)
{
    return loadModelFile(*this, fileName, *modelFormatNamed(QStringLiteral("s3o")));
}
