// Reading large 3DS, ASC and 3DO models: a grid of triangles in each format.
#include "mesh/mesh.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Appends the low 16 bits of v, low byte first, and drops the bits above them. 0x1234 becomes 34
// 12.
void put16(QByteArray& out, uint32_t v)
{
    out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

// Writes the low half before the high half, so all four bytes come out in little-endian order:
// 0x12345678 becomes 78 56 34 12.
void put32(QByteArray& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Copies the bit pattern through memcpy, which avoids reading a float through an integer pointer;
// 1.0f is 0x3F800000 and is written as 00 00 80 3F.
void putFloat(QByteArray& out, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    put32(out, bits);
}

// The stored length covers the chunk's own header, two bytes of id and four of length, so 10 bytes
// of content give a length of 16. A parent must be built from finished children, because its
// length is taken from their bytes.
QByteArray chunk(int id, const QByteArray& content)
{
    QByteArray out;
    put16(out, uint32_t(id));
    put32(out, uint32_t(content.size() + 6));
    return out + content;
}

// A side x side grid of vertices, two triangles per cell.
constexpr int SIDE = 250;

QByteArray gridMesh3DS()
{
    QByteArray vertices, faces, tcoords;
    // Both counts are 62,500, which fits the 16-bit field, as do the vertex numbers up to 62,499.
    put16(vertices, SIDE * SIDE);
    put16(tcoords, SIDE * SIDE);
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            putFloat(vertices, float(x));
            putFloat(vertices, float(y));
            putFloat(vertices, float((x * y) % 7));
            putFloat(tcoords, float(x) / SIDE);
            putFloat(tcoords, float(y) / SIDE);
        }
    }
    put16(faces, 2 * (SIDE - 1) * (SIDE - 1));
    for (int y = 0; y + 1 < SIDE; ++y) {
        for (int x = 0; x + 1 < SIDE; ++x) {
            const uint32_t a = uint32_t(y * SIDE + x);
            // Splits the cell along the diagonal from a + 1 to a + SIDE. The first cell gives 0,
            // 1, 250 and 1, 251, 250, both wound the same way.
            for (uint32_t v : {a, a + 1, a + SIDE, a + 1, a + SIDE + 1, a + SIDE})
                put16(faces, v);
        }
    }
    // put16 wrote three numbers per face; insert the flags words
    QByteArray withFlags;
    withFlags.append(faces.left(2));
    // Starts behind the two-byte count and takes six bytes, three vertex numbers, at a time; with
    // the extra word each face grows to eight bytes.
    for (qsizetype k = 2; k < faces.size(); k += 6) {
        withFlags.append(faces.mid(k, 6));
        put16(withFlags, 7);
    }
    return chunk(0x4100,
                 chunk(0x4110, vertices) + chunk(0x4140, tcoords) + chunk(0x4120, withFlags));
}

// The file is closed when this returns, so the bytes are written out before a loader opens the
// path. The path stays valid only as long as the caller keeps dir, whose destructor deletes the
// folder.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(dir.path()).filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

void load3DS(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray mesh = gridMesh3DS();
    QByteArray objects;
    // The zero byte ends the object's name, and the mesh chunk follows directly. It is added as a
    // char because a string literal would stop at it.
    for (int k = 0; k < 16; ++k)
        objects += chunk(0x4000, "object" + QByteArray::number(k) + '\0' + mesh);
    const QString path = write(dir, "grid.3ds", chunk(0x4D4D, chunk(0x3D3D, objects)));
    Mesh root;
    for (auto _ : state)
        root.load3DS(path, 10.0f);
    state.counters["triangles"] = double(16 * 2 * (SIDE - 1) * (SIDE - 1));
}

void loadASC(benchmark::State& state)
{
    QTemporaryDir dir;
    QByteArray text = "Named object: \"Grid\"\r\nVertex list:\r\n";
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            text += "Vertex " + QByteArray::number(y * SIDE + x) + ":  X:" + QByteArray::number(x)
                + "     Y:" + QByteArray::number(y) + "     Z:" + QByteArray::number((x * y) % 7)
                + "\r\n";
        }
    }
    text += "Face list:\r\n";
    int face = 0;
    for (int y = 0; y + 1 < SIDE; ++y) {
        for (int x = 0; x + 1 < SIDE; ++x) {
            const int a = y * SIDE + x;
            // Face numbers run on across cells, two per cell, so face ends as the total, 124,002,
            // which the counter reports.
            text += "Face " + QByteArray::number(face++) + ":    A:" + QByteArray::number(a)
                + " B:" + QByteArray::number(a + 1) + " C:" + QByteArray::number(a + SIDE)
                + " AB:1 BC:1 CA:1\r\nSmoothing:  1\r\n";
            text += "Face " + QByteArray::number(face++) + ":    A:" + QByteArray::number(a + 1)
                + " B:" + QByteArray::number(a + SIDE + 1) + " C:" + QByteArray::number(a + SIDE)
                + " AB:1 BC:1 CA:1\r\nSmoothing:  1\r\n";
        }
    }
    const QString path = write(dir, "grid.asc", text);
    Mesh root;
    for (auto _ : state)
        root.loadASC(path, 10.0f);
    state.counters["triangles"] = double(face);
}

void load3DO(benchmark::State& state)
{
    QTemporaryDir dir;
    constexpr uint32_t pieces = 16;
    constexpr uint32_t vertexCount = SIDE * SIDE;
    constexpr uint32_t quads = (SIDE - 1) * (SIDE - 1);
    // Per piece: record, name, vertices, one quad's vertex numbers per cell, primitive records.
    constexpr uint32_t pieceBytes = 52 + 4 + 12 * vertexCount + quads * (8 + 32);
    QByteArray file;
    for (uint32_t p = 0; p < pieces; ++p) {
        const uint32_t base = p * pieceBytes;
        // Offsets count from the start of the file. For piece 0 the name is at 52, behind the 13
        // words of the record, the vertices at 56, the numbers at 750,056 and the primitives at
        // 1,246,064. The writes below must keep this order and these sizes, or the offsets point
        // at the wrong data.
        const uint32_t name = base + 52, vertices = name + 4, numbers = vertices + 12 * vertexCount;
        const uint32_t primitives = numbers + 8 * quads;
        for (uint32_t v : {0u, vertexCount, quads, 0u, 0u, 0u, 0u, name, 0u, vertices, primitives,
                           p + 1 < pieces ? base + pieceBytes : 0u, 0u})
            put32(file, v);
        // The remainder keeps the number to one digit, so the name takes exactly the four bytes
        // reserved for it in pieceBytes.
        file += QByteArray("pc", 2) + QByteArray::number(p % 10) + '\0';
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x) {
                // The whole number goes into the upper 16 bits, leaving the lower half, the
                // fraction, zero.
                put32(file, uint32_t(x << 16));
                put32(file, uint32_t(y << 16));
                put32(file, uint32_t(((x * y) % 7) << 16));
            }
        }
        for (int y = 0; y + 1 < SIDE; ++y) {
            for (int x = 0; x + 1 < SIDE; ++x) {
                // Vertex numbers are 16-bit: this grid keeps within 32767 only per row band.
                const uint32_t a = uint32_t((y * SIDE + x) % 32000);
                // Corners go round the quad. The second remainder catches those that pass the
                // limit: a = 31,900 gives a + SIDE = 32,150, stored as 150.
                for (uint32_t v : {a, a + 1, a + SIDE + 1, a + SIDE})
                    put16(file, v % 32000);
            }
        }
        for (uint32_t q = 0; q < quads; ++q) {
            // Each record has its quad's four corners and the offset of their numbers, eight bytes
            // per quad: q = 2 points at numbers + 16.
            for (uint32_t v : {0u, 4u, 0u, numbers + 8 * q, 0u, 0u, 0u, 0u})
                put32(file, v);
        }
    }
    const QString path = write(dir, "grid.3do", file);
    Mesh root;
    for (auto _ : state)
        root.load3DO(path);
    state.counters["triangles"] = double(pieces * 2 * quads);
}

} // namespace

BENCHMARK(load3DS)->Unit(benchmark::kMillisecond);
BENCHMARK(loadASC)->Unit(benchmark::kMillisecond);
BENCHMARK(load3DO)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
