#include "bytereader.h"
#include "modelformats.h"
#include "modelreaders.h"
#include "s3oformat.h"
#include "texturefiles.h"
#include "unitprogram.h"

#include "../mesh/gpu.h"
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
// a b c a c d). A strip restart is doubled and followed by a copy of the next entry, with one
// more restart where needed, so that the copy of the next entry lands at an odd position: the
// piece of strip after it then starts at an even one and keeps its winding when the list is
// drawn as one strip (as a restart starts the strip afresh). False for an index outside the
// piece's vertices, or a restart outside a strip.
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
            if (index.size() % 2 == 0)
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

    // The children keep their file order, which the game numbers the pieces by; they are read
    // in that order too.
    bool readChildren(ByteReader table, const Pending& piece)
    {
        const size_t count = table.size() / 4;
        if (count > 0 && piece.depth >= S3o::maxLevels)
            return false;
        const size_t firstPending = pending.size();
        Mesh** last = &piece.part->child;
        for (size_t k = 0; k < count; ++k) {
            const int32_t offset = table.i32();
            if (offset < 0 || !visited.insert(size_t(offset)).second)
                return false;
            *last = new Mesh;
            pending.push_back({size_t(offset), *last, piece.depth + 1});
            last = &(*last)->next;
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

// Fills the root's two texture slots, up to the last one the file names: the second texture
// holds other channels than the first, so each keeps its slot, and a slot whose file gives no
// picture stays empty (id 0) with its name. Returns the names that gave no picture.
QStringList loadTextures(Mesh& root, const QByteArray (&names)[2], const QString& modelFolder)
{
    TextureFiles files(modelFolder, true);
    const int named = !names[1].isEmpty() ? 2 : !names[0].isEmpty() ? 1 : 0;
    for (int k = 0; k < named; ++k) {
        const QString name = QString::fromLatin1(names[k]);
        const uint32_t id = files.load(name);
        root.tex.push_back(id);
        root.texSource.push_back({name, Gpu::current()->textureStamp(id)});
    }
    return files.missing();
}

} // namespace

Outcome readS3OData(Mesh& root, const uint8_t* data, size_t size, const QString& fileName)
{
    const ByteReader file(data, size);
    ByteReader header = file.sub(0, S3o::headerSize);
    if (header.failed() || std::memcmp(header.data(), S3o::magic, S3o::magicSize) != 0)
        return corrupt();
    header.seek(S3o::radiusField);
    UnitBounds bounds;
    bounds.radius = header.f32() / S3o::scale;
    bounds.height = header.f32() / S3o::scale;
    const float mx = header.f32(), my = header.f32(), mz = header.f32();
    bounds.midpoint = Vec3(mx, my, mz) / S3o::scale;
    const int32_t rootOffset = header.i32();
    header.skip(4); // collision data
    QByteArray textureNames[2];
    for (QByteArray& name : textureNames) {
        const int32_t offset = header.i32();
        if (offset > 0 && !readString(file, offset, name))
            return corrupt();
    }

    const auto top = std::make_unique<Mesh>();
    if (!PieceReader(file).readTree(rootOffset, *top))
        return corrupt();
    root.takeContents(*top);
    root.unitBounds = bounds;
    const QStringList missing = loadTextures(root, textureNames, QFileInfo(fileName).path());
    giveUnitProgram(root);
    root.computeInfo();
    return Outcome::ok().withMissingTextures(missing);
}

Outcome Mesh::loadS3O(const QString& fileName)
{
    return loadModelFile(*this, fileName, *modelFormatNamed(QStringLiteral("s3o")));
}
