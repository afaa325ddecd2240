#include "../mesh/mesh.h"

#include "bytereader.h"
#include "modelformats.h"
#include "modelreaders.h"
#include "readermessages.h"

#include <QFileDevice>
#include <QIODevice>

#include <cstring>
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

struct PieceRecord
{
    int32_t vertexCount = 0;
    int32_t primitiveCount = 0;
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
    bool readPiece(Mesh* part, const PieceRecord& record);
    // The children of `part`, then its following siblings with theirs.
    void readLinks(Mesh* part, PieceRecord record, int depth);

    bool damaged = false;      // pieces or primitives left out
    bool droppedFaces = false; // triangles naming vertices the piece does not have

private:
    bool spend(size_t bytes);
    bool readData(Mesh* part, const PieceRecord& record);
    bool readPrimitive(Mesh* part, ByteReader& primitives);
    void readChild(Mesh* part, const PieceRecord& record, int depth);

    ByteReader file;
    std::vector<bool> claimed;
    size_t budget;
};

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
    in.skip(4); // selection primitive
    const float x = fixedPoint(in.i32()), y = fixedPoint(in.i32()), z = fixedPoint(in.i32());
    record.pos = Vec3(x, y, z);
    record.nameAt = in.u32();
    in.skip(4);
    record.verticesAt = in.u32();
    record.primitivesAt = in.u32();
    record.siblingAt = in.u32();
    record.childAt = in.u32();
    return true;
}

bool Reader3DO::readPiece(Mesh* part, const PieceRecord& record)
{
    const bool read = readData(part, record);
    part->computeNormals();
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

bool Reader3DO::readData(Mesh* part, const PieceRecord& record)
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
            const float x = fixedPoint(vertices.i32()), y = fixedPoint(vertices.i32());
            v = Vec3(x, y, fixedPoint(vertices.i32()));
        }
    }
    const size_t primitiveBytes = size_t(record.primitiveCount) * PRIMITIVE_SIZE;
    if (primitiveBytes == 0)
        return true;
    ByteReader primitives = file.sub(record.primitivesAt, primitiveBytes);
    if (primitives.failed() || !spend(primitiveBytes))
        return false;
    for (int32_t k = 0; k < record.primitiveCount; ++k) {
        if (!readPrimitive(part, primitives))
            return false;
    }
    return true;
}

// Cuts the polygon into a fan around its first corner; points and lines add nothing.
bool Reader3DO::readPrimitive(Mesh* part, ByteReader& primitives)
{
    primitives.skip(4); // colour index
    const int32_t count = primitives.i32();
    primitives.skip(4);
    const uint32_t numbersAt = primitives.u32();
    primitives.skip(PRIMITIVE_SIZE - 16); // texture name and further words
    if (count < 3)
        return true;
    const size_t numberBytes = size_t(count) * 2;
    ByteReader numbers = file.sub(numbersAt, numberBytes);
    if (numbers.failed() || !spend(numberBytes))
        return false;
    // The entries are signed: numbers above 32767 are negative and name no vertex.
    const int32_t vertexCount = int32_t(part->vertex.size());
    const auto named = [&](int32_t n) { return n >= 0 && n < vertexCount; };
    const int32_t first = numbers.i16();
    int32_t previous = numbers.i16();
    for (int32_t k = 2; k < count; ++k) {
        const int32_t corner = numbers.i16();
        if (named(first) && named(previous) && named(corner))
            part->index.insert(part->index.end(),
                               {uint32_t(first), uint32_t(previous), uint32_t(corner)});
        else
            droppedFaces = true;
        previous = corner;
    }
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

// Reads the piece whose record starts at `start` into `part`, then its children and siblings;
// offsets count from the start of the data.
Outcome readPieces(Mesh& part, const uint8_t* data, size_t size, size_t start,
                   const QString& source)
{
    part.destroy();
    Reader3DO reader(data, size);
    PieceRecord record;
    if (!reader.claim(start, record) || !reader.readPiece(&part, record)) {
        part.destroy();
        part.pos = Vec3();
        return Outcome::failed(ReaderMessages::corrupt(source));
    }
    reader.readLinks(&part, record, 0);
    if (reader.damaged)
        return Outcome::partial(ReaderMessages::leftOut(source));
    if (reader.droppedFaces)
        return Outcome::partial(ReaderMessages::missingVertices(source));
    return Outcome::ok();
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
