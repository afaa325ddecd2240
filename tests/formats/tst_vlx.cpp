/*
 * Tests how Mesh trees are written to and read from VLX bytes. Bytes builds records by hand and
 * written() takes them from the writer; both go to readVlxRecords() through readCopy(), or to
 * loadVLX() by way of a temporary file. fillPart() and buildTree() make a tree with every compared
 * field set, and fieldsEqual() and fieldEnds() describe a part's fields in one common order, which
 * the test of cut files depends on. Textures live in the shared Gpu::current(), and compress2() is
 * replaced here so that one flag can make compression fail; a test that changes either must
 * restore it before its first check.
 */
#include "formats/vlxformat.h"
#include "formats/vlxreader.h"
#include "mesh/gpu.h"
#include "mesh/memorygpu.h"
#include "mesh/mesh.h"
#include "mesh/triangles.h"
#include "mesh/walk.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

namespace {

// While this is true every compress2() call that reaches the definition below fails.
// failedCompressionFailsTheSave() sets it and clears it again.
bool compressionFails = false;

} // namespace

// The writer's call of zlib reaches this definition, which the linker prefers to the library's:
// a test can make compression fail as it does when memory runs out.
extern "C" int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen,
                         int level)
{
    // dest and destLen are left untouched, so the caller has only the return code to go by.
    if (compressionFails)
        return Z_MEM_ERROR;
    using Compress = int (*)(Bytef*, uLongf*, const Bytef*, uLong, int);
    // RTLD_NEXT finds the next definition after this one in the search order, that of the zlib
    // shared library. Calling compress2() by name would recurse into this function. The static
    // keeps the address after the first call.
    static const auto zlib = reinterpret_cast<Compress>(dlsym(RTLD_NEXT, "compress2"));
    return zlib(dest, destLen, source, sourceLen, level);
}

namespace {

// Little-endian bytes written the way the file layout lists them.
struct Bytes
{
    std::vector<uint8_t> b;

    // Each writer returns the object itself, so a record can be written as one chain in file
    // order.
    Bytes& u8(unsigned v)
    {
        b.push_back(uint8_t(v));
        return *this;
    }
    Bytes& u16(unsigned v) { return u8(v & 0xFF).u8(v >> 8 & 0xFF); }
    // The low half goes first: 0x15 becomes 15 00 00 00.
    Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& f32(float v)
    {
        // The bits are copied and not converted: 1.0f is 0x3F800000 and is written as 00 00 80 3F.
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    // Writes neither a length nor a closing zero; head() puts the length byte in front itself.
    Bytes& text(const char* s)
    {
        for (; *s; ++s)
            u8(uint8_t(*s));
        return *this;
    }
    Bytes& raw(const std::vector<uint8_t>& more)
    {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
    // A record without geometry from its name up to its flags.
    Bytes& head(const char* name)
    {
        // The length is a single byte, so the name must not be longer than 255 characters.
        u8(uint8_t(std::strlen(name))).text(name);
        for (int i = 0; i < 3; ++i)
            f32(0);
        // The vertex count, followed by eight reserved bytes.
        u16(0);
        for (int i = 0; i < 8; ++i)
            u8(0);
        // Two reserved counts and the index count, all 16-bit.
        u16(0).u16(0).u16(0);
        // Two colours of four floats each, the object colour first.
        for (int i = 0; i < 8; ++i)
            f32(1);
        // The default flags. With an empty name the record is 65 bytes long up to here: 1 + 12 + 2
        // + 8 + 6 + 32 + 4.
        return u32(0x15);
    }
    // A record without name, geometry, texture or animation, up to its child flag (0).
    Bytes& emptyBody() { return head("").u8(0).u8(0); }
};

QByteArray toArray(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

std::vector<uint8_t> toVector(const QByteArray& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A failure gives only a warning, and whatever was written is returned, so tests of refusals call
// writeVLX() themselves. The part is not const because writing can change it: missing texture
// coordinates are filled up in place.
QByteArray written(Mesh& root)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const Outcome outcome = root.writeVLX(&buffer);
    if (!outcome.isOk())
        qWarning() << outcome.message;
    return buffer.data();
}

// Reads from an exact copy, so that AddressSanitizer sees a read one byte past the data.
Outcome readCopy(Mesh& root, const std::vector<uint8_t>& bytes, size_t size)
{
    // size must not be greater than bytes.size(). A smaller one gives a file cut at that point,
    // and the name passed on is what the tests look for in messages.
    const std::vector<uint8_t> copy(bytes.begin(), bytes.begin() + qsizetype(size));
    return readVlxRecords(root, copy.data(), copy.size(), QStringLiteral("cut.vlx"));
}

// The order is that of the records in the file: a part, its children, then its next sibling. The
// pointers belong to the tree and last only as long as root does.
QList<Mesh*> parts(Mesh& root)
{
    QList<Mesh*> list;
    forEachPart(&root, [&](Mesh* part) { list.append(part); });
    return list;
}

// Red depends on the column and green on the row, so swapped or shifted pixels show at the small
// sizes used here. Pixel (2, 1) has red 80, green 60, blue 60 and alpha 235.
QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 40, y * 60, (x + y) * 20, 255 - x * 10));
    }
    return image;
}

// Each field that fieldsEqual() compares gets a value other than its default, otherwise a field
// lost in a cut file would still look equal. The seed makes the parts of one tree differ, so that
// mixed-up records show.
void fillPart(Mesh& part, const QString& name, float seed)
{
    part.name = name;
    part.pos = {seed, -seed, 2 * seed};
    part.vertex = {{seed, 0, 0}, {0, seed, 0}, {0, 0, seed}, {seed, seed, 1}};
    part.index = {0, 1, 2, 2, 1, 3};
    // Two floats for each of the four vertices; a shorter list would be filled up by the writer.
    part.tcoord = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, seed};
    part.color = 0x10203040;
    part.rColor = 0xFF00807F;
    // Without SURFACE_GLSL the writer leaves out both programs set below.
    part.flag = 0x1C | SURFACE_GLSL;
    part.tex = {Gpu::current()->createTexture(pattern(3, 2))};
    part.vertexProgram = QStringLiteral("void main() { gl_Position = ftransform(); }");
    // The accented letters take one byte each in Latin-1 but two in UTF-8, so a wrong encoding
    // would change the record's length as well as the text.
    part.fragmentProgram = QString::fromLatin1("void main() { /* \xe9t\xe9 */ }");
    part.animFlags = ANIM_ROTATION | ANIM_ROTATION_PERIODIC | ANIM_TRANSLATION;
    part.angle0 = {seed, 2, 3};
    part.angle1 = {4, 5, seed};
    part.angleW = 0.5f;
    part.translate0 = {7, seed, 9};
    part.translate1 = {seed, 11, 12};
    part.translateW = 1.5f;
}

// root -> (child -> grandchild), child2; root's sibling "tail".
void buildTree(Mesh& root)
{
    // The seeds follow file order: root 1, child 2, grandchild 3, child2 4, tail 5. root must have
    // no child or sibling yet, since both pointers are simply overwritten.
    fillPart(root, QStringLiteral("root"), 1);
    root.child = new Mesh;
    fillPart(*root.child, QStringLiteral("child"), 2);
    root.child->child = new Mesh;
    fillPart(*root.child->child, QStringLiteral("grandchild"), 3);
    root.child->next = new Mesh;
    fillPart(*root.child->next, QStringLiteral("child2"), 4);
    root.next = new Mesh;
    fillPart(*root.next, QStringLiteral("tail"), 5);
}

// The triangles a part draws, corners in drawing order.
std::vector<std::tuple<Vec3, Vec3, Vec3>> drawnTriangles(const Mesh& part)
{
    // Compares by position and not by index, so that a strip and the list of triangles made from
    // it can be held against each other.
    std::vector<std::tuple<Vec3, Vec3, Vec3>> list;
    forEachTriangle(part.type, part.index, Winding::Drawn, [&](uint32_t a, uint32_t b, uint32_t c) {
        list.emplace_back(part.vertex[a], part.vertex[b], part.vertex[c]);
    });
    return list;
}

bool sameAnimation(const Mesh& a, const Mesh& b)
{
    return a.animFlags == b.animFlags && a.angle0 == b.angle0 && a.angle1 == b.angle1
        && a.angleW == b.angleW && a.translate0 == b.translate0 && a.translate1 == b.translate1
        && a.translateW == b.translateW;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed when this returns, so the content is on disk before the caller loads it.
void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The fields of a part in file order; a part cut short has the first few equal to the whole
// part's and the rest at their defaults.
QList<bool> fieldsEqual(const Mesh& a, const Mesh& b)
{
    // Texture numbers differ between two models, so the pictures are compared. Only the first
    // texture counts; a part without one gives a null image.
    const auto texImage = [](const Mesh& part) {
        return part.tex.empty() ? QImage() : Gpu::current()->textureImage(part.tex[0]);
    };
    // These twelve entries must stay in the order of the first twelve ends in fieldEnds():
    // everyPrefixKeepsWhatCameBefore() matches the two lists by position.
    return {a.name == b.name,
            a.pos == b.pos,
            a.vertex == b.vertex,
            a.index == b.index,
            a.tcoord == b.tcoord,
            a.color == b.color,
            a.rColor == b.rColor,
            a.flag == b.flag,
            texImage(a) == texImage(b),
            a.vertexProgram == b.vertexProgram,
            a.fragmentProgram == b.fragmentProgram,
            sameAnimation(a, b)};
}

// Where each field of fieldsEqual() ends in the record of `part` that starts at `start`, and
// last where its child flag ends. The part has one compressed texture, programs and animation.
std::vector<size_t> fieldEnds(const Mesh& part, size_t start, const std::vector<uint8_t>& bytes)
{
    const size_t v = part.vertex.size();
    std::vector<size_t> ends;
    size_t at = start;
    // Moves the running offset on and stores it, so each entry is the offset just past its field.
    auto field = [&](size_t length) { ends.push_back(at += length); };
    // For buildTree()'s root, with the name "root", four vertices and six indices, the first eight
    // ends are 5, 17, 67, 93, 125, 141, 157 and 161.
    field(1 + size_t(part.name.size()));
    field(12);
    field(2 + 12 * v);
    // Eight reserved bytes, the two reserved counts, the index count and two bytes for each index.
    field(8 + 2 + 2 + 2 + 2 * part.index.size());
    field(8 * v);
    field(16);
    field(16);
    field(4);
    // Past the texture count, width, height and depth stands the size of the compressed stream. It
    // has to be read from the bytes, as it cannot be worked out from the part.
    const size_t sizeAt = at + 1 + 4 + 4 + 1;
    const uint32_t compressed = uint32_t(bytes[sizeAt]) | uint32_t(bytes[sizeAt + 1]) << 8
        | uint32_t(bytes[sizeAt + 2]) << 16 | uint32_t(bytes[sizeAt + 3]) << 24;
    // The count byte, then 13 bytes of width, height, depth and stream size, then the stream
    // itself.
    field(1 + 13 + compressed);
    // The character count equals the byte count because programs are stored as Latin-1.
    field(4 + size_t(part.vertexProgram.size()));
    field(4 + size_t(part.fragmentProgram.size()));
    // A marker byte, then 57 bytes: the animation flags, four vectors of 12 bytes and two speeds
    // of 4 bytes.
    field(1 + 57);
    field(1);
    return ends;
}

} // namespace

// The native format: its byte layout, round trips, the refusals of models that do not fit, and
// files that end early or go bad.
class TestVlx : public QObject
{
    Q_OBJECT

private slots:
    void threeVertexPartByteByByte()
    {
        Mesh part;
        part.name = QStringLiteral("abc");
        part.pos = {1, 2, 3};
        part.vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        part.index = {0, 1, 2};
        part.tcoord = {0, 0, 1, 0, 0, 1};
        part.color = 0xFF8000FF;
        part.rColor = 0x00000080;

        // Written out by hand and not taken from a writer helper, so that a change of layout made
        // alike in writer and reader still fails here.
        Bytes expected;
        expected.u8(3).text("abc").f32(1).f32(2).f32(3).u16(3);
        for (const Vec3& v : part.vertex)
            expected.f32(v.x).f32(v.y).f32(v.z);
        for (int i = 0; i < 8; ++i)
            expected.u8(0);
        // Two reserved counts of 0 and the index count 3, then the three indices, also 16-bit.
        expected.u16(0).u16(0).u16(3).u16(0).u16(1).u16(2);
        for (float t : part.tcoord)
            expected.f32(t);
        // Colours are stored as floats from the highest byte down: 0xFF8000FF gives 1, 128/255, 0,
        // 1.
        expected.f32(1).f32(128 / 255.0f).f32(0).f32(1);
        expected.f32(0).f32(0).f32(0).f32(128 / 255.0f);
        // The default flags, then no textures, no child and no next part. A part without animation
        // has no byte for it.
        expected.u32(0x15).u8(0).u8(0).u8(0);

        QCOMPARE(written(part), toArray(expected.b));
    }

    void emptyFileGivesEmptyModel()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("empty.vlx"));
        writeFile(name, {});
        Mesh root;
        // The model is not empty beforehand, which shows that loading replaces the old content and
        // does not just leave an empty model empty.
        root.vertex = {{1, 2, 3}};
        root.child = new Mesh;
        QSignalSpy loaded(&root, &Mesh::loaded);
        const Outcome outcome = root.loadVLX(name);
        QVERIFY(outcome.isOk());
        QVERIFY(root.isEmptyModel());
        QVERIFY(root.name.isEmpty());
        QVERIFY(!loaded.isEmpty());
    }

    void roundTripKeepsTheTree()
    {
        QTemporaryDir dir;
        // The upper-case suffix is deliberate: saveVLX() has to accept it in any case.
        const QString name = dir.filePath(QStringLiteral("tree.VLX"));
        Mesh original;
        buildTree(original);
        QVERIFY(original.saveVLX(name).isOk());

        Mesh reread;
        QSignalSpy loaded(&reread, &Mesh::loaded);
        QVERIFY(reread.loadVLX(name).isOk());
        QCOMPARE(loaded.count(), 1); // once the new model is in place
        const QList<Mesh*> a = parts(original), b = parts(reread);
        QCOMPARE(b.size(), a.size());
        for (int i = 0; i < a.size(); ++i) {
            QCOMPARE(b[i]->ID, i);
            // The reader sets SURFACE_DEFINED on what it reads. The flags are made equal again
            // below, so that fieldsEqual() can compare all twelve fields.
            QCOMPARE(b[i]->flag, a[i]->flag | SURFACE_DEFINED);
            b[i]->flag = a[i]->flag;
            QCOMPARE(fieldsEqual(*a[i], *b[i]), QList<bool>(12, true));
            QVERIFY(bool(b[i]->child) == bool(a[i]->child));
            QVERIFY(bool(b[i]->next) == bool(a[i]->next));
            // The records hold no normals, so loading has to work out one for each vertex.
            QCOMPARE(b[i]->normal.size(), b[i]->vertex.size());
            QVERIFY(b[i]->shader.loaded);
        }
        QCOMPARE(a[0]->flag & SURFACE_DEFINED, SURFACE_DEFINED);
    }

    void everyColourByteSurvives()
    {
        Mesh part;
        Mesh reread;
        for (uint32_t v = 0; v < 256; ++v) {
            // Each channel takes all 256 values over the loop, v = 1 giving 0x01FE015B. A byte
            // goes through a float and back, where careless rounding would lose one on some
            // values.
            part.color = v << 24 | (255 - v) << 16 | v << 8 | (v ^ 0x5A);
            part.rColor = ~part.color;
            const QByteArray bytes = written(part);
            // The same mesh is used for each round, so the part read before has to go first.
            reread.clearModel();
            readVlxRecords(reread, reinterpret_cast<const uint8_t*>(bytes.constData()),
                           size_t(bytes.size()), {});
            QCOMPARE(reread.color, part.color);
            QCOMPARE(reread.rColor, part.rColor);
        }
    }

    void coloursReadClamped_data()
    {
        QTest::addColumn<float>("component");
        QTest::addColumn<uint32_t>("red");
        // Turning NaN or a float outside the target range into an integer is undefined in C++, so
        // these rows pin the results: NaN and negative values give 0, large ones 255. One half is
        // 127.5 and is cut down to 127.
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 0u;
        QTest::newRow("negative") << -3.0f << 0u;
        QTest::newRow("above one") << 7.5f << 255u;
        QTest::newRow("half") << 0.5f << 127u;
    }
    void coloursReadClamped()
    {
        QFETCH(float, component);
        QFETCH(uint32_t, red);
        Mesh part;
        std::vector<uint8_t> bytes = toVector(written(part));
        // The object colour's red follows name length, position, counts, reserved bytes.
        const size_t redAt = 1 + 12 + 2 + 8 + 2 + 2 + 2;
        std::memcpy(&bytes[redAt], &component, 4);
        Mesh reread;
        QVERIFY(readCopy(reread, bytes, bytes.size()).isOk());
        // Red is the highest byte of the colour.
        QCOMPARE(reread.color >> 24, red);
    }

    void missingTextureCoordinatesArePadded()
    {
        Mesh part;
        part.vertex = {{1, 0, 0}, {0, 1, 0}};
        part.tcoord = {0.5f};
        const QByteArray bytes = written(part);
        // Two vertices need four floats. The writer adds the three missing zeros to the part
        // itself, not only to the file.
        QCOMPARE(part.tcoord, std::vector<float>({0.5f, 0, 0, 0}));
        Mesh reread;
        readVlxRecords(reread, reinterpret_cast<const uint8_t*>(bytes.constData()),
                       size_t(bytes.size()), {});
        QCOMPARE(reread.tcoord, part.tcoord);
    }

    void animationWrittenOnlyWhenItMoves_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("written");
        QTest::newRow("rotation") << int(ANIM_ROTATION) << true;
        QTest::newRow("translation") << int(ANIM_TRANSLATION | ANIM_TRANSLATION_SINUS) << true;
        // Without ANIM_ROTATION or ANIM_TRANSLATION the other bits move nothing, so no animation
        // is written and they read back as 0.
        QTest::newRow("periodic alone") << int(ANIM_ROTATION_PERIODIC) << false;
        QTest::newRow("sinus bits alone")
            << int(ANIM_ROTATION_SINUS | ANIM_TRANSLATION_PERIODIC) << false;
    }
    void animationWrittenOnlyWhenItMoves()
    {
        QFETCH(int, flags);
        QFETCH(bool, written);
        Mesh part;
        // The local flag hides the helper of the same name, hence the leading colons.
        const qsizetype still = ::written(part).size();
        part.animFlags = uint8_t(flags);
        part.angle0 = {1, 2, 3};
        const QByteArray bytes = ::written(part);
        // 58 is the marker byte plus 57 bytes of animation, as in fieldEnds().
        QCOMPARE(bytes.size(), still + (written ? 58 : 0));
        Mesh reread;
        readVlxRecords(reread, reinterpret_cast<const uint8_t*>(bytes.constData()),
                       size_t(bytes.size()), {});
        QCOMPARE(int(reread.animFlags), written ? flags : 0);
        // A part saved without animation loses its angles too; they read back as zero.
        QCOMPARE(reread.angle0, written ? part.angle0 : Vec3());
    }

    void programsWrittenOnlyWithTheirFlag()
    {
        Mesh part;
        const qsizetype plain = written(part).size();
        part.vertexProgram = QStringLiteral("vertex");
        part.fragmentProgram = QStringLiteral("fragment");
        QCOMPARE(written(part).size(), plain);
        // Leaving the programs out of the file must not clear them in the model.
        QCOMPARE(part.vertexProgram, QStringLiteral("vertex"));
        part.flag |= SURFACE_GLSL;
        // Each program is a 4-byte length and its characters: 6 for "vertex" and 8 for "fragment".
        QCOMPARE(written(part).size(), plain + 4 + 6 + 4 + 8);
    }

    void stripSavedAsTheTrianglesItDraws()
    {
        Mesh part;
        part.type = MESH_TRIANGLE_STRIP;
        // The x of each vertex is its number, so no two are equal and drawnTriangles() can tell
        // the corners apart.
        for (int i = 0; i < 8; ++i)
            part.vertex.push_back({float(i), float(i * i % 5), float(i % 3)});
        // The runs hold 4, 0, 4 and 1 entries and draw 2, 0, 2 and 0 triangles. The doubled
        // restart and the lone last entry must add none.
        part.index = {0, 1, 2, 3, MESH_RESTART, MESH_RESTART, 4, 5, 6, 7, MESH_RESTART, 2};
        const std::vector<uint32_t> index = part.index;
        const QByteArray bytes = written(part);
        // The conversion works on a copy: the part in memory stays a strip.
        QCOMPARE(part.index, index);
        QCOMPARE(part.type, int32_t(MESH_TRIANGLE_STRIP));
        Mesh reread;
        QVERIFY(readVlxRecords(reread, reinterpret_cast<const uint8_t*>(bytes.constData()),
                               size_t(bytes.size()), {})
                    .isOk());
        QCOMPARE(reread.type, int32_t(MESH_TRIANGLES));
        QCOMPARE(reread.index.size(), size_t(4 * 3));
        // Corners are compared in drawing order, so a triangle whose winding was turned round
        // fails as well.
        QVERIFY(drawnTriangles(reread) == drawnTriangles(part));
    }

    void texturePixelsAndRows_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<uint32_t>("firstStored"); // texture row 0, first pixel
        // The stored bytes 10 20 30 40 are red, green, blue and alpha, while a QRgb has alpha on
        // top. Without stored alpha, as in the 24-bit and grey rows, it reads as 0xFF.
        QTest::newRow("32-bit") << 32 << true << 0x40102030u;
        QTest::newRow("24-bit") << 24 << true << 0xFF102030u;
        QTest::newRow("8-bit grey") << 8 << true << 0xFF101010u;
        QTest::newRow("16-bit: transparent black") << 16 << true << 0x00000000u;
        QTest::newRow("raw") << 32 << false << 0x40102030u;
    }
    void texturePixelsAndRows()
    {
        QFETCH(int, depth);
        QFETCH(bool, compressed);
        QFETCH(uint32_t, firstStored);
        // Two rows of one pixel: row 0 holds bytes 0x10 0x20 0x30 0x40..., row 1 0x50...
        std::vector<uint8_t> pixels;
        // Two pixels of depth / 8 bytes each: at 32 bits the bytes run from 0x10 to 0x80, so the
        // second row is 50 60 70 80.
        for (int i = 0; i < 2 * depth / 8; ++i)
            pixels.push_back(uint8_t(0x10 * (i + 1)));
        Bytes file;
        // The count is a signed byte. A positive one announces raw records with only width and
        // height before the pixels, a negative one compressed records that add depth and stream
        // size.
        file.head("").u8(compressed ? uint8_t(-1) : 1).u32(1).u32(2);
        if (compressed) {
            // compressBound() gives the largest size the stream can have. compress2() then puts
            // the real size in its place, and the buffer is cut to that.
            uLongf size = compressBound(uLong(pixels.size()));
            std::vector<uint8_t> packed(size);
            compress2(packed.data(), &size, pixels.data(), uLong(pixels.size()), 9);
            packed.resize(size);
            file.u8(depth).u32(uint32_t(size)).raw(packed);
        } else {
            file.raw(pixels);
        }
        // No child and no next part.
        file.u8(0).u8(0);
        Mesh part;
        QVERIFY(readCopy(part, file.b, file.b.size()).isOk());
        QCOMPARE(part.tex.size(), size_t(1));
        const QImage image = Gpu::current()->textureImage(part.tex[0]);
        QCOMPARE(image.size(), QSize(1, 2));
        QCOMPARE(uint32_t(image.pixel(0, 0)), firstStored);
        if (depth == 32)
            QCOMPARE(uint32_t(image.pixel(0, 1)), 0x80506070u);
    }

    void badTextureRecordsEndTheReading_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("claimedSize"); // -1: the true size
        QTest::addColumn<int>("pixelCount");  // pixels in the stream
        QTest::addColumn<int>("depth");
        QTest::newRow("zero width") << 0 << 4 << -1 << 0 << 32;
        QTest::newRow("negative height") << 4 << -4 << -1 << 0 << 32;
        // One more than the largest side allowed. The stream holds all 16385 pixels, so that the
        // width alone is at fault.
        QTest::newRow("too wide") << 16385 << 1 << -1 << 16385 << 32;
        QTest::newRow("more than zlib can give") << 16384 << 16384 << -1 << 1 << 32;
        // 100000 bytes of stream, about 1000 times their compressed size: honest data, but
        // as 1-bit pixels far more of them than zlib could give.
        QTest::newRow("1-bit: more pixels than zlib can give") << 1000 << 800 << -1 << 800000 << 1;
        // 4 x 4 needs 16 pixels; this row and the next give one too few and one too many.
        QTest::newRow("stream too short") << 4 << 4 << -1 << 15 << 32;
        QTest::newRow("stream too long") << 4 << 4 << -1 << 17 << 32;
        QTest::newRow("size past the end") << 1 << 1 << 1000 << 1 << 32;
        QTest::newRow("negative size") << 1 << 1 << -5 << 1 << 32;
    }
    void badTextureRecordsEndTheReading()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, claimedSize);
        QFETCH(int, pixelCount);
        QFETCH(int, depth);
        // The product comes before the division: 800000 pixels of 1 bit are 100000 bytes.
        const std::vector<uint8_t> pixels(size_t(pixelCount) * size_t(depth) / 8, 0x77);
        uLongf size = compressBound(uLong(pixels.size()));
        std::vector<uint8_t> packed(size);
        compress2(packed.data(), &size, pixels.data(), uLong(pixels.size()), 9);
        packed.resize(size);
        Bytes file;
        // Two compressed textures are announced. The first is a good 1 x 1 picture, which lets the
        // test show that textures read before the bad one stay.
        file.head("good").u8(uint8_t(-2)).u32(1).u32(1).u8(32);
        const std::vector<uint8_t> onePixel(4, 0x11);
        uLongf oneSize = compressBound(4);
        std::vector<uint8_t> one(oneSize);
        compress2(one.data(), &oneSize, onePixel.data(), 4, 9);
        one.resize(oneSize);
        file.u32(uint32_t(oneSize)).raw(one);
        file.u32(uint32_t(width)).u32(uint32_t(height)).u8(uint8_t(depth));
        // -1 stands for the real size. -5 is stored as 0xFFFFFFFB, which is negative when read as
        // a signed number.
        file.u32(uint32_t(claimedSize == -1 ? int(size) : claimedSize)).raw(packed);
        file.u8(0).u8(0);
        Mesh part;
        const Outcome outcome = readCopy(part, file.b, file.b.size());
        // A bad texture ends the reading as Partial and not as a failure: the name read before it
        // is kept.
        QCOMPARE(outcome.status, Outcome::Partial);
        QVERIFY(outcome.message.contains(QLatin1String("cut.vlx")));
        QCOMPARE(part.name, QStringLiteral("good"));
        QCOMPARE(part.tex.size(), size_t(1)); // the texture before the bad one
        QVERIFY(!part.child && !part.next);
    }

    // Two records of 16384 x 16384 pixels claim 2 GiB together: both are refused before any
    // pixel is made (their streams are not even looked at), and the part keeps no texture.
    void texturesPastTheMemoryLimitAreRefused()
    {
        const uint32_t side = uint32_t(Vlx::maxTextureSide);
        // The smallest stream zlib could honestly inflate to one byte per pixel.
        const std::vector<uint8_t> stream(size_t(side) * side / Vlx::maxInflateRatio + 1, 0x55);
        // The stream is just long enough to pass the check of pixels against stream size, so the
        // memory limit is what refuses. At four bytes per pixel each picture takes 1 GiB.
        Bytes file;
        file.head("huge").u8(uint8_t(-2));
        for (int i = 0; i < 2; ++i)
            file.u32(side).u32(side).u8(8).u32(uint32_t(stream.size())).raw(stream);
        file.u8(0).u8(0);
        Mesh part;
        const Outcome outcome = readCopy(part, file.b, file.b.size());
        QCOMPARE(outcome.status, Outcome::Partial);
        QVERIFY2(outcome.message.contains(QLatin1String("1024 MiB")), qPrintable(outcome.message));
        QCOMPARE(part.name, QStringLiteral("huge"));
        QVERIFY(part.tex.empty());
    }

    // The writer refuses a model whose textures the reader would refuse, so that every file it
    // writes reads back whole.
    void modelWithTexturesPastTheMemoryLimitIsNotWritten()
    {
        // Reports two textures of 16384 x 16384 without holding their pixels.
        struct HugeTextures : MemoryGpu
        {
            // The answer is the same for every texture number, while the textures made below are
            // really 1 x 1.
            int textureWidth(uint32_t) override { return Vlx::maxTextureSide; }
            int textureHeight(uint32_t) override { return Vlx::maxTextureSide; }
        } gpu;
        // Makes this Gpu the current one, so that the writer asks it for the texture sizes.
        Gpu::install(&gpu);
        Mesh root;
        root.tex = {gpu.createTexture(pattern(1, 1)), gpu.createTexture(pattern(1, 1))};
        QTemporaryDir dir;
        const Outcome outcome = root.saveVLX(dir.filePath(QStringLiteral("huge.vlx")));
        gpu.destroyTexture(root.tex[0]);
        gpu.destroyTexture(root.tex[1]);
        // Has to come before the checks: a failing one returns at once and would leave a pointer
        // to a local object installed for the tests that follow.
        Gpu::install(nullptr);
        QVERIFY(outcome.isFailed());
        QVERIFY2(outcome.message.contains(QLatin1String("1024 MiB")), qPrintable(outcome.message));
        // The refusal comes before any file is created, a temporary one included.
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void negativeCountsStopTheReading_data()
    {
        QTest::addColumn<int>("at");
        // Record of a one-character name: length, name, position, then the counts.
        const int v = 1 + 1 + 12;
        // v is 14 and a is 60: past the vertex count, three vertices of 12 bytes and the eight
        // reserved bytes.
        const int a = v + 2 + 3 * 12 + 8;
        QTest::newRow("vertices") << v;
        QTest::newRow("reserved A") << a;
        QTest::newRow("reserved B") << a + 2;
        QTest::newRow("indices") << a + 4;
    }
    void negativeCountsStopTheReading()
    {
        QFETCH(int, at);
        Mesh part;
        // The name must not be empty: a nameless part with a negative vertex count is how the wide
        // form begins.
        part.name = QStringLiteral("n");
        part.vertex = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        part.index = {0, 1, 2};
        part.child = new Mesh;
        std::vector<uint8_t> bytes = toVector(written(part));
        // Both bytes at 0xFF make the 16-bit count -1.
        bytes[size_t(at)] = 0xFF;
        bytes[size_t(at) + 1] = 0xFF;
        Mesh reread;
        QCOMPARE(readCopy(reread, bytes, bytes.size()).status, Outcome::Partial);
        // Unlike a file cut short, a record with a negative count leaves nothing behind, not even
        // the name stored before the count.
        QVERIFY(reread.name.isEmpty());
        QVERIFY(reread.vertex.empty());
        QVERIFY(!reread.child && !reread.next);
    }

    void indexNamingNoVertexStopsTheReading()
    {
        Mesh part;
        part.name = QStringLiteral("n");
        part.vertex = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        part.index = {0, 1, 2};
        part.next = new Mesh;
        std::vector<uint8_t> bytes = toVector(written(part));
        // The offset is 70: the indices begin at 66 and take two bytes each. The check below
        // proves the sum right before the byte is changed.
        const size_t lastIndex = 1 + 1 + 12 + 2 + 36 + 8 + 6 + 4;
        QCOMPARE(bytes[lastIndex], uint8_t(2));
        // Three vertices are numbered 0 to 2, so 3 is the first index that names none.
        bytes[lastIndex] = 3;
        Mesh reread;
        QCOMPARE(readCopy(reread, bytes, bytes.size()).status, Outcome::Partial);
        // Here the fields before the indices are kept, and the reading ends before the next part.
        QCOMPARE(reread.name, QStringLiteral("n"));
        QCOMPARE(reread.vertex, part.vertex);
        QVERIFY(reread.index.empty());
        QVERIFY(!reread.next);
    }

    // Every prefix of a file: nothing read outside it, the parts before the cut whole, and the
    // part at the cut holding exactly the fields that end before the cut.
    void everyPrefixKeepsWhatCameBefore()
    {
        Mesh original;
        buildTree(original);
        const std::vector<uint8_t> bytes = toVector(written(original));
        const QList<Mesh*> whole = parts(original);
        // Records in file order; between them the flags of buildTree()'s tree: child flags
        // inside the records, then next flags (grandchild 0, child 1; child2 0, root 1).
        std::vector<size_t> starts{0};
        std::vector<std::vector<size_t>> ends;
        for (int i = 0; i < whole.size(); ++i) {
            ends.push_back(fieldEnds(*whole[i], starts.back(), bytes));
            // Grandchild and child2 each end a chain of siblings below another part, so the next
            // flag of that parent follows their own. The other records have no flags behind them
            // except the last.
            const size_t flagsAfter = (i == 2 || i == 3) ? 2 : 0;
            starts.push_back(ends.back().back() + flagsAfter);
        }
        // Only the next flag of the tail remains. If the sum fails, fieldEnds() no longer matches
        // the layout and the checks below would mean nothing.
        QCOMPARE(ends.back().back() + 1, bytes.size());

        // Starts at 1 because an empty file is no cut file: it loads as an empty model.
        for (size_t size = 1; size < bytes.size(); ++size) {
            Mesh cut;
            QCOMPARE(readCopy(cut, bytes, size).status, Outcome::Partial);
            const QList<Mesh*> got = parts(cut);
            // Finds the last record that starts at or before the cut. With a cut exactly at a
            // start, the flag announcing that part has been read, so the part exists with its
            // fields at their defaults. The last entry of starts is left out, as no record begins
            // there.
            const int last =
                int(std::upper_bound(starts.begin(), starts.end() - 1, size) - starts.begin()) - 1;
            QCOMPARE(got.size(), last + 1);
            for (int i = 0; i < last; ++i)
                QCOMPARE(fieldsEqual(*got[i], *whole[i]), QList<bool>(12, true));
            QList<bool> expected;
            // A field counts as read only if its last byte lies before the cut. The child flag's
            // end, the thirteenth entry, has no field to compare.
            for (int f = 0; f < 12; ++f)
                expected.append(ends[size_t(last)][size_t(f)] <= size);
            const QList<bool> kept = fieldsEqual(*got[last], *whole[last]);
            if (kept != expected)
                QFAIL(qPrintable(QStringLiteral("cut at %1 in part %2").arg(size).arg(last)));
        }
    }

    void cutFileLoadsAsPartial()
    {
        Mesh original;
        buildTree(original);
        const QByteArray bytes = written(original);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("cut.vlx"));
        // The last three bytes are the end of the tail's animation, its child flag and its next
        // flag, so all five parts are still there.
        writeFile(name, bytes.left(bytes.size() - 3));
        Mesh reread;
        QSignalSpy loaded(&reread, &Mesh::loaded);
        const Outcome outcome = reread.loadVLX(name);
        QCOMPARE(outcome.status, Outcome::Partial);
        QVERIFY(outcome.message.contains(QLatin1String("cut.vlx")));
        // A partly read model is put in place too, and is announced once like a whole one.
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(reread.getTree().size(), 5);
        QCOMPARE(reread.next->ID, 4);
    }

    void nestingIsBounded_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("whole");
        QTest::newRow("1000 below the first part") << 1000 << true;
        QTest::newRow("1001") << 1001 << false;
    }
    void nestingIsBounded()
    {
        QFETCH(int, depth);
        QFETCH(bool, whole);
        Bytes file;
        // emptyBody() ends with the child flag, so changing the last byte to 1 announces a child,
        // and the next record lands one level deeper.
        for (int i = 0; i < depth; ++i)
            file.emptyBody().b.back() = 1; // child flag
        file.emptyBody();
        // There are depth + 1 records, and each needs its next flag. They come after the innermost
        // record, from the deepest part outwards.
        for (int i = 0; i <= depth; ++i)
            file.u8(0); // next flags
        Mesh root;
        QCOMPARE(readCopy(root, file.b, file.b.size()).isOk(), whole);
        // Beyond the limit the parts read so far are kept: the first one and maxDepth levels below
        // it.
        QCOMPARE(parts(root).size(), whole ? depth + 1 : Vlx::maxDepth + 1);

        // The writer refuses what the reader would not take back.
        Mesh* deepest = &root;
        while (deepest->child)
            deepest = deepest->child;
        // In both rows the chain now stands at the deepest level allowed, so one more part takes
        // it over the limit.
        deepest->child = new Mesh;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const Outcome outcome = root.writeVLX(&buffer);
        QVERIFY(outcome.isFailed());
        // The depth is checked before the first byte goes out.
        QVERIFY(buffer.data().isEmpty());
    }

    // A texture that zlib cannot compress fails the save with a message; the file stays as it
    // was.
    void failedCompressionFailsTheSave()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("kept.vlx"));
        Mesh model;
        model.vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        model.index = {0, 1, 2};
        // The first save must succeed: it makes the file that the failing one has to leave alone.
        QVERIFY(model.saveVLX(name).isOk());
        const QByteArray before = fileBytes(name);
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        model.name = QStringLiteral("hull");
        model.tex.push_back(Gpu::current()->createTexture(picture));
        compressionFails = true;
        const Outcome saved = model.saveVLX(name);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const Outcome written = model.writeVLX(&buffer);
        // Cleared before the first check, because a failing check returns and would leave
        // compression broken for the tests after it.
        compressionFails = false;
        QVERIFY(saved.isFailed());
        QVERIFY2(saved.message.contains(QLatin1String("kept.vlx"))
                     && saved.message.contains(QLatin1String("\"hull\" could not be compressed")),
                 qPrintable(saved.message));
        QCOMPARE(fileBytes(name), before);
        QVERIFY(written.isFailed());
        // The same model saves once compression works again, so the failure left no lasting mark
        // on it.
        QVERIFY(model.saveVLX(name).isOk());
    }

    void programsLatin1CannotHoldAreRefused_data()
    {
        QTest::addColumn<bool>("vertex");
        QTest::newRow("vertex program") << true;
        QTest::newRow("fragment program") << false;
    }

    // Saved as "?" they would no longer compile: the save is refused, naming the character,
    // and the file stays as it was.
    void programsLatin1CannotHoldAreRefused()
    {
        QFETCH(bool, vertex);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("kept.vlx"));
        Mesh model;
        model.name = QStringLiteral("hull");
        model.flag |= SURFACE_GLSL;
        // The accented letter belongs to Latin-1, so this save has to succeed.
        model.vertexProgram = QStringLiteral("// caf\u00e9\nvoid main() {}");
        model.fragmentProgram = model.vertexProgram;
        QVERIFY(model.saveVLX(name).isOk());
        // Next, two characters outside Latin-1 are added to one program only, so that the message
        // has to name the right one.
        const QByteArray before = fileBytes(name);
        (vertex ? model.vertexProgram : model.fragmentProgram) +=
            QStringLiteral("\n// \u6f22 \U0001F600");
        const Outcome saved = model.saveVLX(name);
        QVERIFY(saved.isFailed());
        const QString expected =
            QStringLiteral("the %1 program of part \"hull\" holds the character "
                           "\"\u6f22\" (U+6F22) on line 3")
                .arg(vertex ? "vertex" : "fragment");
        QVERIFY2(saved.message.contains(expected), qPrintable(saved.message));
        QCOMPARE(fileBytes(name), before);
    }

    void longChainsOfSiblings()
    {
        Mesh root;
        Mesh* last = &root;
        // Makes 99999 parts after the root. Unlike nesting, the number of siblings has no such
        // limit, so code that called itself once for each sibling would need 100000 stack frames
        // here.
        for (int i = 1; i < 100000; ++i)
            last = last->next = new Mesh;
        last->name = QStringLiteral("last");
        const std::vector<uint8_t> bytes = toVector(written(root));
        Mesh reread;
        QVERIFY(readCopy(reread, bytes, bytes.size()).isOk());
        QCOMPARE(reread.getTree().size(), 100000);
        QCOMPARE(reread.getTree().last()->name, QStringLiteral("last"));
    }

    void modelsThatDoNotFitAreRefused_data()
    {
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<int>("vertices");
        QTest::addColumn<int>("indices");
        QTest::addColumn<int>("textures");
        QTest::addColumn<bool>("strip");
        // 0 means that no index is replaced.
        QTest::addColumn<uint32_t>("bigIndex");
        // A text that the message has to contain; empty where the model fits.
        QTest::addColumn<QString>("limit");
        QTest::addColumn<bool>("fits");
        QTest::newRow("name of 255") << 255 << 3 << 3 << 0 << false << 0u << "" << true;
        QTest::newRow("name of 256") << 256 << 3 << 3 << 0 << false << 0u << "255" << false;
        QTest::newRow("32767 vertices") << 1 << 32767 << 3 << 0 << false << 0u << "" << true;
        // Larger counts take the wide form.
        QTest::newRow("32768 vertices") << 1 << 32768 << 3 << 0 << false << 0u << "" << true;
        QTest::newRow("32768 indices") << 1 << 3 << 32768 << 0 << false << 0u << "" << true;
        // 10,924 strip entries draw 10,922 triangles: 32,766 indices once written.
        QTest::newRow("strip of 10924") << 1 << 3 << 10924 << 0 << true << 0u << "" << true;
        // One entry more makes 10,923 triangles, or 32,769 indices, which is past the signed
        // 16-bit limit of 32,767 and takes the wide form.
        QTest::newRow("strip of 10925") << 1 << 3 << 10925 << 0 << true << 0u << "" << true;
        // None of the three vertices has this number. The wide form itself can hold indices above
        // 65535, as wideCountsForLargeParts() shows with 70000 vertices.
        QTest::newRow("index above 65535")
            << 1 << 3 << 3 << 0 << false << 70000u << "70000" << false;
        QTest::newRow("index past the vertices") << 1 << 3 << 3 << 0 << false << 3u << "3" << false;
        // The count is a signed byte, so 127 is the largest.
        QTest::newRow("127 textures") << 1 << 3 << 3 << 127 << false << 0u << "" << true;
        QTest::newRow("128 textures") << 1 << 3 << 3 << 128 << false << 0u << "127" << false;
    }
    void modelsThatDoNotFitAreRefused()
    {
        QFETCH(int, nameLength);
        QFETCH(int, vertices);
        QFETCH(int, indices);
        QFETCH(int, textures);
        QFETCH(bool, strip);
        QFETCH(uint32_t, bigIndex);
        QFETCH(QString, limit);
        QFETCH(bool, fits);
        Mesh root;
        // The part at fault is the second one, so a message naming the first would be wrong.
        root.name = QStringLiteral("first");
        Mesh* part = root.next = new Mesh;
        part->name = QString(nameLength, QLatin1Char('p'));
        part->vertex.resize(size_t(vertices));
        part->type = strip ? MESH_TRIANGLE_STRIP : MESH_TRIANGLES;
        for (int i = 0; i < indices; ++i)
            part->index.push_back(uint32_t(i % 3));
        if (bigIndex)
            part->index[1] = bigIndex;
        for (int i = 0; i < textures; ++i)
            part->tex.push_back(Gpu::current()->createTexture(pattern(1, 1)));

        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("kept.vlx"));
        const QByteArray before("an earlier model");
        // An older file is already in place, which lets the test show that a refused save does not
        // touch it.
        writeFile(name, before);
        const Outcome outcome = root.saveVLX(name);
        QCOMPARE(outcome.isOk(), fits);
        if (fits) {
            Mesh reread;
            QVERIFY(reread.loadVLX(name).isOk());
            QCOMPARE(reread.next->name, part->name);
            QCOMPARE(reread.next->vertex.size(), part->vertex.size());
            QCOMPARE(reread.next->tex.size(), part->tex.size());
            return;
        }
        QCOMPARE(fileBytes(name), before);
        QVERIFY2(outcome.message.contains(limit), qPrintable(outcome.message));
        QVERIFY2(outcome.message.contains(QLatin1String("kept.vlx")), qPrintable(outcome.message));
        // The part is named, or given by its number when the name is the problem.
        QVERIFY(outcome.message.contains(nameLength > 255 ? QStringLiteral("ppp")
                                                          : QStringLiteral("\"p\"")));
        // No temporary file may be left beside the old one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.vlx"});
        // The first part fits and comes before the refused one; its flags must still be the
        // default ones.
        QCOMPARE(root.flag, 0x15u);
    }

    // A part beyond the 16-bit counts (a game wreck holds 33,792 indices) is written in the
    // wide form (to a reader of the narrow form a nameless part with a negative vertex count,
    // where it stops); every other model is written in the narrow form as it always was.
    void wideCountsForLargeParts_data()
    {
        QTest::addColumn<int>("vertices");
        QTest::addColumn<int>("indices");
        QTest::addColumn<bool>("wide");
        QTest::newRow("fits") << 32767 << 32767 << false;
        // 33792 is above 32767 and would turn negative in a signed 16-bit count.
        QTest::newRow("many indices") << 3000 << 33792 << true;
        QTest::newRow("many vertices") << 70000 << 6 << true;
    }
    void wideCountsForLargeParts()
    {
        QFETCH(int, vertices);
        QFETCH(int, indices);
        QFETCH(bool, wide);
        Mesh root;
        root.name = QStringLiteral("wreck");
        for (int i = 0; i < vertices; ++i)
            root.vertex.push_back(Vec3(float(i), float(i % 7), 1));
        // Every third index lies near the end of the vertices: with 70000 of them, entry 2 is
        // 69997 and entry 5 is 69999. Indices cut to 16 bits would not come back equal.
        for (int i = 0; i < indices; ++i)
            root.index.push_back(uint32_t(i % 3 == 2 ? vertices - 1 - i % 5 : (i * 7) % vertices));
        root.tcoord.assign(2 * root.vertex.size(), 0.5f);
        // A small part follows the large one, so the reader has to find the exact end of a wide
        // record and go on with a narrow one.
        root.child = new Mesh;
        root.child->name = QStringLiteral("small");
        root.child->vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        root.child->index = {0, 1, 2};
        const QByteArray bytes = written(root);
        QCOMPARE(bytes.startsWith(QByteArray(reinterpret_cast<const char*>(Vlx::wideMark),
                                             sizeof Vlx::wideMark)),
                 wide);
        Mesh reread;
        QVERIFY(readCopy(reread, toVector(bytes), size_t(bytes.size())).isOk());
        QCOMPARE(reread.vertex, root.vertex);
        QCOMPARE(reread.index, root.index);
        QCOMPARE(reread.tcoord, root.tcoord);
        QVERIFY(reread.child && reread.child->index == root.child->index);
        QCOMPARE(reread.child->name, QStringLiteral("small"));
    }

    // What a model file brought beyond the records (the unit's size, the texture files, normals
    // that recomputing would not give) comes back from the extras after the records; a reader
    // of the records alone gets the same model without them.
    void extrasKeepWhatTheRecordsCannot()
    {
        Mesh root;
        root.name = QStringLiteral("unit");
        root.vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        root.index = {0, 1, 2};
        // The first normal points the opposite way to the computed one, and the last holds a NaN,
        // so that the values have to be kept bit by bit.
        root.normal = {{0, 0, -1}, {0.6f, 0, 0.8f}, {std::nanf(""), 0, 0}};
        root.unitBounds = UnitBounds{5, 2.5f, Vec3(0.25f, 1, -3)};
        const uint32_t picture = Gpu::current()->createTexture(pattern(2, 2));
        root.tex = {0, picture, Gpu::current()->createTexture(pattern(1, 1))};
        // The second member is the stamp of the texture as it came from its file. The second entry
        // carries the current stamp; 12345 stands for a texture changed since.
        root.texSource = {{QStringLiteral("Core_color.dds"), 0},
                          {QStringLiteral("arm/other.png"), Gpu::current()->textureStamp(picture)},
                          {QStringLiteral("was.tga"), 12345}};
        root.child = new Mesh;
        root.child->vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        root.child->index = {0, 1, 2};
        // These normals are what recomputing gives, in contrast to the root's.
        root.child->computeNormals();
        const QByteArray bytes = written(root);
        // Everything before this marker is the records alone, which the second reading below uses
        // as its size.
        const qsizetype extras = bytes.indexOf("VLXEXTRA");
        QVERIFY(extras > 0);

        Mesh reread;
        QVERIFY(readCopy(reread, toVector(bytes), size_t(bytes.size())).isOk());
        QCOMPARE(reread.unitBounds, root.unitBounds);
        // Compared as bytes because a NaN is not equal to itself.
        QCOMPARE(std::memcmp(reread.normal.data(), root.normal.data(), 3 * sizeof(Vec3)), 0);
        QCOMPARE(reread.child->normal, root.child->normal);
        QCOMPARE(reread.tex.size(), size_t(3));
        // The file that gave no picture keeps an empty slot; the file's picture is still the
        // file's; a changed texture is not.
        QCOMPARE(reread.tex[0], 0u);
        QCOMPARE(reread.texSource[0], (TextureSource{QStringLiteral("Core_color.dds"), 0}));
        QCOMPARE(reread.texSource[1].name, QStringLiteral("arm/other.png"));
        // The texture made while reading has a stamp of its own, so the source must carry that one
        // and not the original's.
        QCOMPARE(reread.texSource[1].stamp, Gpu::current()->textureStamp(reread.tex[1]));
        QCOMPARE(reread.texSource[2].name, QStringLiteral("was.tga"));
        QVERIFY(reread.texSource[2].stamp != Gpu::current()->textureStamp(reread.tex[2]));

        Mesh recordsOnly;
        // Ending right before the extras is a complete file, hence Ok and not Partial.
        QVERIFY(readCopy(recordsOnly, toVector(bytes), size_t(extras)).isOk());
        QVERIFY(!recordsOnly.unitBounds);
        QCOMPARE(recordsOnly.normal, smoothNormals(root.type, root.index, root.vertex));

        // Damaged extras leave the model as the records give it, and say so.
        QByteArray damaged = bytes;
        // Two bytes are missing at the very end, so the records are whole and only the extras are
        // cut.
        damaged.chop(2);
        Mesh partial;
        const Outcome outcome = readCopy(partial, toVector(damaged), size_t(damaged.size()));
        QCOMPARE(outcome.status, Outcome::Partial);
        QVERIFY(outcome.message.contains(QLatin1String("extra data")));
        // The unit's size is not taken from the damaged extras.
        QVERIFY(!partial.unitBounds);
        QCOMPARE(partial.name, QStringLiteral("unit"));
    }

    void modelWithoutExtrasHasNone()
    {
        Mesh root;
        buildTree(root);
        // With computed normals, no unit size and no texture sources there is nothing the records
        // could not give back.
        forEachPart(&root, [](Mesh* part) { part->computeNormals(); });
        QVERIFY(!written(root).contains("VLXEXTRA"));
    }

    void savingElsewhereThanVlxWritesNothing()
    {
        QTemporaryDir dir;
        Mesh root;
        QVERIFY(root.saveVLX(dir.filePath(QStringLiteral("model.obj"))).isFailed());
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void unwritableFileIsReported()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("no/such/folder/model.vlx"));
        Mesh root;
        // Has to come before the save. It also makes the message required: the test fails if the
        // line does not appear.
        QTest::ignoreMessage(
            QtDebugMsg, qPrintable(QStringLiteral("could not save mesh as ' \"%1\" '").arg(name)));
        const Outcome outcome = root.saveVLX(name);
        QVERIFY(outcome.isFailed());
        QVERIFY(outcome.message.contains(QLatin1String("model.vlx")));
    }

    void missingFileLeavesTheModel()
    {
        Mesh root;
        root.name = QStringLiteral("kept");
        root.child = new Mesh;
        const Outcome outcome = root.loadVLX(QStringLiteral("/no/such/model.vlx"));
        QVERIFY(outcome.isFailed());
        QVERIFY(outcome.message.contains(QLatin1String("model.vlx")));
        // Contrast this with an empty file, which can be opened and does replace the model.
        QCOMPARE(root.name, QStringLiteral("kept"));
        QVERIFY(root.child);
    }

    void emptyTextureSlotStaysReadable()
    {
        Mesh part;
        // The first slot has no picture, yet it must take up a place in the file, or the second
        // texture would move to position 0.
        part.tex = {0, Gpu::current()->createTexture(pattern(2, 2))};
        part.next = new Mesh;
        const std::vector<uint8_t> bytes = toVector(written(part));
        Mesh reread;
        QVERIFY(readCopy(reread, bytes, bytes.size()).isOk());
        QCOMPARE(reread.tex.size(), size_t(2));
        QCOMPARE(Gpu::current()->textureImage(reread.tex[1]),
                 Gpu::current()->textureImage(part.tex[1]));
        // The next part is found only if the reader was still in step after the empty slot.
        QVERIFY(reread.next);
    }
};

QTEST_GUILESS_MAIN(TestVlx)
#include "tst_vlx.moc"
