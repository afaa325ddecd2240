#include "../mesh/gpu.h"
#include "../mesh/mesh.h"

#include "bytereader.h"
#include "modelformats.h"
#include "modelreaders.h"
#include "readermessages.h"
#include "texturing3do.h"

#include <QFileDevice>
#include <QHash>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr size_t PIECE_SIZE = 52;
constexpr size_t VERTEX_SIZE = 12;
constexpr size_t PRIMITIVE_SIZE = 32;
// Real models are a few dozen levels deep at most; the reader recurses once per level.
constexpr int MAX_DEPTH = 1000;
// Pieces may share their data, but a file that makes the reader go over its bytes more often
// than this is built to make it work without end.
constexpr size_t READS_PER_BYTE = 4;

float fixedPoint(int32_t value)
{
    return float(value) * (1.0f / 65536.0f);
}

// The game mirrors every 3DO model front to back as it reads it, so that its front is +z as
// in the unit models of other formats and in what unit scripts take as forward.
Vec3 fixedPoint(int32_t x, int32_t y, int32_t z)
{
    return Vec3(fixedPoint(x), fixedPoint(y), -fixedPoint(z));
}

struct PieceRecord
{
    int32_t vertexCount = 0;
    int32_t primitiveCount = 0;
    int32_t selectionPrimitive = 0;
    Vec3 pos;
    uint32_t nameAt = 0;
    uint32_t verticesAt = 0;
    uint32_t primitivesAt = 0;
    uint32_t siblingAt = 0;
    uint32_t childAt = 0;
};

// Offsets come from the file and are checked before use: every record lies inside the file,
// every piece record is read once (so links cannot loop), and the tree is at most MAX_DEPTH
// deep. What cannot be read ends its branch; what was read before stays.
class Reader3DO
{
public:
    Reader3DO(const uint8_t* data, size_t size)
        : file(data, size), claimed(size, false), budget(READS_PER_BYTE * size)
    {}

    // The piece record at `offset`, when it lies inside the file and was not read before.
    bool claim(size_t offset, PieceRecord& record);
    // Name, position, vertices and triangles of one piece; false when some of it lies outside
    // the file.
    // The root piece leaves out its selection primitive (the outline the game draws around a
    // selected unit).
    bool readPiece(Mesh* part, const PieceRecord& record, bool root = false);
    // The children of `part`, then its following siblings with theirs.
    void readLinks(Mesh* part, PieceRecord record, int depth);

    bool damaged = false;      // pieces or primitives left out
    bool droppedFaces = false; // triangles naming vertices the piece does not have
    std::vector<Piece3DO> pieces;
    std::vector<QByteArray> textureNames;

private:
    bool spend(size_t bytes);
    bool readData(Mesh* part, const PieceRecord& record, bool root);
    bool readPrimitive(Piece3DO& piece, ByteReader& primitives, bool shown);
    bool readTextureName(uint32_t offset, int32_t& texture);
    void readChild(Mesh* part, const PieceRecord& record, int depth);

    ByteReader file;
    std::vector<bool> claimed;
    size_t budget;
    QHash<uint32_t, int32_t> nameAtOffset; // texture names read, by their offsets
};

// A quad lying flat on the ground below the piece's origin, facing down, at least 30 long on
// its first two edges: the game hides these plates under buildings.
bool isBasePlate(const Piece3DO& piece, const Face3DO& face)
{
    const std::vector<Vec3>& vertex = piece.part->vertex;
    if (face.cornerCount != 4)
        return false;
    const uint32_t* c = piece.corners.data() + face.firstCorner;
    for (int k = 0; k < 4; ++k) {
        if (c[k] >= vertex.size() || vertex[c[k]].y > 0.0f)
            return false;
    }
    const Vec3 first = vertex[c[1]] - vertex[c[0]], second = vertex[c[2]] - vertex[c[1]];
    // The file's corners run the other way round once z is mirrored.
    const Vec3 normal = -first.cross(vertex[c[2]] - vertex[c[0]]).normalized();
    return normal.y < -0.99f && first.norm() >= 30.0f && second.norm() >= 30.0f;
}

// Faces that repeat an earlier one on the same vertices, in any order, hide it: the game keeps
// the last of them in the place of the first.
void keepLastRepeats(Piece3DO& piece)
{
    std::map<std::vector<uint32_t>, size_t> firstOf;
    std::vector<Face3DO> kept;
    for (const Face3DO& face : piece.faces) {
        const auto c = piece.corners.begin() + std::ptrdiff_t(face.firstCorner);
        std::vector<uint32_t> key(c, c + std::ptrdiff_t(face.cornerCount));
        std::sort(key.begin(), key.end());
        const auto [at, added] = firstOf.emplace(std::move(key), kept.size());
        if (added)
            kept.push_back(face);
        else
            kept[at->second] = face;
    }
    piece.faces = std::move(kept);
}

bool Reader3DO::spend(size_t bytes)
{
    if (bytes > budget)
        return false;
    budget -= bytes;
    return true;
}

bool Reader3DO::claim(size_t offset, PieceRecord& record)
{
    ByteReader in = file.sub(offset, PIECE_SIZE);
    if (in.failed() || claimed[offset] || !spend(PIECE_SIZE)) {
        damaged = true;
        return false;
    }
    claimed[offset] = true;
    in.skip(4); // version signature
    record.vertexCount = in.i32();
    record.primitiveCount = in.i32();
    record.selectionPrimitive = in.i32();
    const int32_t x = in.i32(), y = in.i32();
    record.pos = fixedPoint(x, y, in.i32());
    record.nameAt = in.u32();
    in.skip(4);
    record.verticesAt = in.u32();
    record.primitivesAt = in.u32();
    record.siblingAt = in.u32();
    record.childAt = in.u32();
    return true;
}

bool Reader3DO::readPiece(Mesh* part, const PieceRecord& record, bool root)
{
    const bool read = readData(part, record, root);
    // A 3DO piece moves only under its unit script.
    part->animFlags = 0;
    part->angle0 = part->angle1 = Vec3();
    part->angleW = 0.0f;
    part->translate0 = part->translate1 = Vec3();
    part->translateW = 0.0f;
    if (!read)
        damaged = true;
    return read;
}

bool Reader3DO::readData(Mesh* part, const PieceRecord& record, bool root)
{
    part->type = MESH_TRIANGLES;
    part->pos = record.pos;
    if (record.nameAt > file.size())
        return false;
    // The name ends at a NUL or at the end of the file.
    const char* name = reinterpret_cast<const char*>(file.data()) + record.nameAt;
    const size_t left = file.size() - record.nameAt;
    const void* nul = std::memchr(name, 0, left);
    const size_t nameLength = nul ? size_t(static_cast<const char*>(nul) - name) : left;
    if (!spend(nameLength))
        return false;
    part->name = QString::fromLatin1(name, qsizetype(nameLength));

    if (record.vertexCount < 0 || record.primitiveCount < 0)
        return false;
    const size_t vertexBytes = size_t(record.vertexCount) * VERTEX_SIZE;
    if (vertexBytes > 0) {
        ByteReader vertices = file.sub(record.verticesAt, vertexBytes);
        if (vertices.failed() || !spend(vertexBytes))
            return false;
        part->vertex.resize(size_t(record.vertexCount));
        for (Vec3& v : part->vertex) {
            const int32_t x = vertices.i32(), y = vertices.i32();
            v = fixedPoint(x, y, vertices.i32());
        }
    }
    pieces.push_back({part, {}, {}});
    const size_t primitiveBytes = size_t(record.primitiveCount) * PRIMITIVE_SIZE;
    if (primitiveBytes == 0)
        return true;
    ByteReader primitives = file.sub(record.primitivesAt, primitiveBytes);
    if (primitives.failed() || !spend(primitiveBytes))
        return false;
    Piece3DO& piece = pieces.back();
    for (int32_t k = 0; k < record.primitiveCount; ++k) {
        if (!readPrimitive(piece, primitives, !root || k != record.selectionPrimitive)) {
            keepLastRepeats(piece);
            return false;
        }
    }
    keepLastRepeats(piece);
    return true;
}

// Keeps a polygon of three corners or more that is `shown` and no base plate; points and lines
// add nothing.
bool Reader3DO::readPrimitive(Piece3DO& piece, ByteReader& primitives, bool shown)
{
    Face3DO face;
    face.colour = primitives.i32();
    const int32_t count = primitives.i32();
    primitives.skip(4);
    const uint32_t numbersAt = primitives.u32();
    const uint32_t nameAt = primitives.u32();
    primitives.skip(PRIMITIVE_SIZE - 20);
    if (count < 3 || !shown)
        return true;
    const size_t numberBytes = size_t(count) * 2;
    ByteReader numbers = file.sub(numbersAt, numberBytes);
    if (numbers.failed() || !spend(numberBytes) || !readTextureName(nameAt, face.texture))
        return false;
    face.firstCorner = uint32_t(piece.corners.size());
    face.cornerCount = uint32_t(count);
    // The entries are unsigned, as the game reads them.
    const size_t vertexCount = piece.part->vertex.size();
    for (int32_t k = 0; k < count; ++k) {
        piece.corners.push_back(numbers.u16());
        droppedFaces |= piece.corners.back() >= vertexCount;
    }
    if (isBasePlate(piece, face))
        piece.corners.resize(face.firstCorner);
    else
        piece.faces.push_back(face);
    return true;
}

// The name at `offset` (0: none), read once however many faces name it; false when it does
// not end inside the file.
bool Reader3DO::readTextureName(uint32_t offset, int32_t& texture)
{
    if (offset == 0)
        return true;
    const auto known = nameAtOffset.constFind(offset);
    if (known != nameAtOffset.constEnd()) {
        texture = *known;
        return true;
    }
    if (offset >= file.size())
        return false;
    const char* name = reinterpret_cast<const char*>(file.data()) + offset;
    const void* nul = std::memchr(name, 0, file.size() - offset);
    if (!nul)
        return false;
    const size_t length = size_t(static_cast<const char*>(nul) - name);
    if (!spend(length))
        return false;
    texture = int32_t(textureNames.size());
    textureNames.emplace_back(name, qsizetype(length));
    nameAtOffset.insert(offset, texture);
    return true;
}

void Reader3DO::readLinks(Mesh* part, PieceRecord record, int depth)
{
    for (;;) {
        readChild(part, record, depth);
        PieceRecord sibling;
        if (record.siblingAt == 0 || !claim(record.siblingAt, sibling))
            return;
        part = part->next = new Mesh;
        if (!readPiece(part, sibling))
            return;
        record = sibling;
    }
}

void Reader3DO::readChild(Mesh* part, const PieceRecord& record, int depth)
{
    if (record.childAt == 0)
        return;
    PieceRecord child;
    if (depth >= MAX_DEPTH) {
        damaged = true;
        return;
    }
    if (!claim(record.childAt, child))
        return;
    part->child = new Mesh;
    if (readPiece(part->child, child))
        readLinks(part->child, child, depth + 1);
}

QString deviceName(QIODevice* device)
{
    const auto* file = qobject_cast<QFileDevice*>(device);
    return file ? file->fileName() : Mesh::tr("3DO data");
}

Outcome outcomeOf(const Reader3DO& reader, const Texturing3DO& covered, const QString& source)
{
    if (reader.damaged)
        return Outcome::partial(ReaderMessages::leftOut(source));
    if (reader.droppedFaces)
        return Outcome::partial(ReaderMessages::missingVertices(source));
    if (covered.tooLarge)
        return Outcome::partial(
            ReaderMessages::texturesTooLarge(source, Gpu::current()->maxTextureSize()));
    return Outcome::ok();
}

// Reads the piece whose record starts at `start` into `part`, then its children and siblings;
// offsets count from the start of the data.
Outcome readPieces(Mesh& part, const uint8_t* data, size_t size, size_t start,
                   const QString& source)
{
    part.destroy();
    Reader3DO reader(data, size);
    PieceRecord record;
    if (!reader.claim(start, record) || !reader.readPiece(&part, record, true)) {
        part.destroy();
        part.pos = Vec3();
        return Outcome::failed(ReaderMessages::corrupt(source));
    }
    reader.readLinks(&part, record, 0);
    const Texturing3DO covered = texture3DOModel(part, reader.pieces, reader.textureNames, source);
    return outcomeOf(reader, covered, source).withMissingTextures(covered.missing);
}

} // namespace

Outcome read3DOData(Mesh& model, const uint8_t* data, size_t size, const QString& fileName)
{
    const Outcome outcome = readPieces(model, data, size, 0, fileName);
    model.computeInfo();
    return outcome;
}

Outcome Mesh::load3DO(const QString& fileName)
{
    return loadModelFile(*this, fileName, *modelFormatNamed(QStringLiteral("3do")));
}

Outcome Mesh::read3DOPiece(QIODevice* device)
{
    const qint64 start = device->pos();
    // Offsets count from the start of the file.
    if (!device->isSequential())
        device->seek(0);
    const QByteArray bytes = device->readAll();
    if (start < 0) {
        destroy();
        pos = Vec3();
        return Outcome::failed(ReaderMessages::corrupt(deviceName(device)));
    }
    return readPieces(*this, reinterpret_cast<const uint8_t*>(bytes.constData()),
                      size_t(bytes.size()), size_t(start), deviceName(device));
}
