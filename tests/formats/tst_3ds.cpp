/*
 * Builds 3DS files in memory from small nested byte writers, has Mesh::load3DS read them, and
 * checks the resulting tree of meshes, its materials and its textures. The writers return plain
 * byte arrays, so a test can put chunks in any order, cut them short or state a wrong length.
 * Test3DS::load writes those bytes to a file in a temporary folder and reads it back with a scale
 * of 10. Most tests start from an empty Mesh; those about failure name it first, to see that the
 * old model survives. The last test reads real models from the corpus instead.
 */
#include "support/corpus.h"
#include "support/readercheck.h"

#include "mesh/gpu.h"
#include "mesh/mesh.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// --- 3DS writer: every chunk is an id, its length with the 6-byte header, and its content ---

QByteArray u16(int v)
{
    // Low byte first, on any host: 300 is 0x012C and gives 2C 01. Bits above the lowest 16 are
    // dropped, so a count over 65535 would wrap.
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF));
}

QByteArray u32(uint32_t v)
{
    return u16(int(v & 0xFFFF)) + u16(int(v >> 16));
}

QByteArray f32(float v)
{
    uint32_t bits;
    // Copies the bit pattern; a cast would convert the value to an integer instead.
    std::memcpy(&bits, &v, sizeof bits);
    return u32(bits);
}

QByteArray text(const QByteArray& s)
{
    // The terminator is a one-byte array because appending the literal "\0" would add nothing: as
    // a C string it is empty.
    return s + QByteArray(1, '\0');
}

QByteArray chunk(int id, const QByteArray& content)
{
    // The length comes from the content, so nested calls keep the outer lengths right. A two-byte
    // content gives 8. Tests that need a wrong length write the header by hand with u16 and u32.
    return u16(id) + u32(uint32_t(6 + content.size())) + content;
}

QByteArray file3ds(const QByteArray& editorContent)
{
    // Both outer lengths cover just editorContent. Bytes a test appends to the result therefore
    // lie outside the outermost chunk.
    return chunk(0x4D4D, chunk(0x3D3D, editorContent));
}

QByteArray object(const QByteArray& name, const QByteArray& content)
{
    // The name stands directly in the object's content, without a chunk header of its own, and the
    // object's chunks start right after its terminator.
    return chunk(0x4000, text(name) + content);
}

QByteArray mesh(const QByteArray& content)
{
    return chunk(0x4100, content);
}

QByteArray vertices(const std::vector<Vec3>& list)
{
    // A 16-bit count, then 12 bytes per vertex: three vertices make 2 + 36 bytes of content and a
    // chunk length of 44.
    QByteArray data = u16(int(list.size()));
    for (const Vec3& v : list)
        data += f32(v.x) + f32(v.y) + f32(v.z);
    return chunk(0x4110, data);
}

QByteArray faces(const std::vector<std::array<int, 3>>& list, const QByteArray& groups = {})
{
    // Each face takes 8 bytes, three corner indices and a fourth word that is 7 throughout.
    // `groups` goes inside this chunk, after the list, so a material group is nested in the faces
    // it belongs to.
    QByteArray data = u16(int(list.size()));
    for (const auto& f : list)
        data += u16(f[0]) + u16(f[1]) + u16(f[2]) + u16(7);
    return chunk(0x4120, data + groups);
}

QByteArray tcoords(const std::vector<std::array<float, 2>>& list)
{
    // The count is that of this list and is not matched to the vertices, which lets a test write
    // too few.
    QByteArray data = u16(int(list.size()));
    for (const auto& t : list)
        data += f32(t[0]) + f32(t[1]);
    return chunk(0x4140, data);
}

QByteArray matrix(const std::array<float, 12>& m)
{
    // Twelve floats without a count: three rows of three, then the translation. A point maps to x
    // * row 0 + y * row 1 + z * row 2 + translation.
    QByteArray data;
    for (float v : m)
        data += f32(v);
    return chunk(0x4160, data);
}

QByteArray materialGroup(const QByteArray& name)
{
    // After the name comes a list of one face number, 0, so a group made here names just the first
    // face of its mesh.
    return chunk(0x4130, text(name) + u16(1) + u16(0));
}

QByteArray wholePercent(int v)
{
    return chunk(0x0030, u16(v));
}

QByteArray fractionPercent(float v)
{
    return chunk(0x0031, f32(v));
}

// A material with a name, an unused diffuse colour and `more` chunks.
QByteArray material(const QByteArray& name, const QByteArray& more = {})
{
    return chunk(0xAFFF,
                 chunk(0xA000, text(name))
                     + chunk(0xA020, chunk(0x0011, QByteArray("\x80\x40\x20", 3))) + more);
}

QByteArray transparency(const QByteArray& percentage)
{
    return chunk(0xA050, percentage);
}

QByteArray mapChunk(const QByteArray& fileName, bool nameFirst)
{
    const QByteArray name = chunk(0xA300, text(fileName));
    const QByteArray strength = wholePercent(100);
    // Both orders hold the same two chunks; the textureMap test checks that the reader accepts
    // either.
    return chunk(0xA200, nameFirst ? name + strength : strength + name);
}

// One triangle in the plane z = 0, with a material group when `materialName` is given.
QByteArray triangleMesh(const QByteArray& materialName = {})
{
    // The corners run anticlockwise seen from +z, so the face normal is (0, 0, 1).
    return mesh(
        vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})
        + faces({{0, 1, 2}}, materialName.isEmpty() ? QByteArray() : materialGroup(materialName)));
}

// What the program writes to standard output while `run` runs.
template <class Run>
QByteArray standardOutput(Run&& run)
{
    // Redirects the file descriptor rather than a stream object, so output is caught however the
    // reader writes it. If the temporary file does not open, `run` is not called and the text
    // returned matches no expected output.
    QTemporaryFile capture;
    if (!capture.open())
        return "capture failed";
    // Text already buffered would otherwise be flushed later, into the capture.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(capture.handle(), STDOUT_FILENO);
    run();
    // Must come before the descriptor is restored, or what `run` left in the buffer would go to
    // the real output and be missing from the capture.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    // The duplicated descriptor shares its file offset with the capture, which now stands at the
    // end of the written text.
    capture.seek(0);
    return capture.readAll();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the rows for the slot
// of the same name. `folder` lives as long as the test object, so pictures saved there stay for
// later tests; names such as absent.png and absent.3ds must not be created in it.
class Test3DS : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    Outcome load(Mesh& root, const QByteArray& bytes)
    {
        // The name is the same for each call, so a texture map is looked up relative to `folder`,
        // and error messages can be checked for "model.3ds".
        return root.load3DS(writeFile(folder.path(), "model.3ds", bytes), 10.0f);
    }

private slots:
    void objectsBecomeSiblings()
    {
        Mesh root;
        const Outcome outcome =
            load(root, file3ds(object("A", triangleMesh()) + object("B", triangleMesh())));
        QVERIFY(outcome.isOk());
        QCOMPARE(root.name, QString("A"));
        QVERIFY(root.next && !root.child);
        QCOMPARE(root.next->name, QString("B"));
        QVERIFY(!root.next->next && !root.next->child);
        // Indices start again at 0 for the second object; they do not continue from the first
        // one's three vertices.
        QCOMPARE(root.next->index, (std::vector<uint32_t>{0, 1, 2}));
    }

    void secondMeshBecomesChildNamedLikeTheObject()
    {
        Mesh root;
        // Four vertices against the triangle's three show which mesh ended up in the root and
        // which in the child. Its two faces give the six indices.
        const QByteArray quad = mesh(vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})
                                     + faces({{0, 1, 2}, {0, 2, 3}}));
        QVERIFY(load(root, file3ds(object("Hull", triangleMesh() + quad))).isOk());
        QCOMPARE(root.vertex.size(), size_t(3));
        QVERIFY(root.child && !root.next);
        QCOMPARE(root.child->name, QString("Hull"));
        QCOMPARE(root.child->vertex.size(), size_t(4));
        QCOMPARE(root.child->index.size(), size_t(6));
        QCOMPARE(root.ID, 0);
        QCOMPARE(root.child->ID, 1);
    }

    void vertexPositions_data()
    {
        QTest::addColumn<QByteArray>("meshContent");
        QTest::addColumn<Vec3>("expected");
        const QByteArray vertex = vertices({{1, 2, 3}});
        // x' = 1 - y, y' = x, z' = z
        const QByteArray turn = matrix({0, 1, 0, -1, 0, 0, 0, 0, 1, 1, 0, 0});
        // The factor 10 is the scale that load passes.
        QTest::newRow("scaled by 10") << vertex << Vec3(10, 20, 30);
        // (1, 2, 3) turns into (1 - 2, 1, 3) = (-1, 1, 3) and is then scaled to (-10, 10, 30). The
        // translation is scaled too: scaling first would give x = 1 - 20 = -19.
        QTest::newRow("matrix before the list applies") << turn + vertex << Vec3(-10, 10, 30);
        QTest::newRow("matrix after the list does not") << vertex + turn << Vec3(10, 20, 30);
    }
    void vertexPositions()
    {
        QFETCH(QByteArray, meshContent);
        QFETCH(Vec3, expected);
        Mesh root;
        QVERIFY(load(root, file3ds(object("A", mesh(meshContent)))).isOk());
        QCOMPARE(root.vertex.size(), size_t(1));
        QCOMPARE(root.vertex[0], expected);
    }

    void textureCoordinatesFlipV()
    {
        Mesh root;
        QVERIFY(load(root,
                     file3ds(object("A", mesh(vertices({{0, 0, 0}}) + tcoords({{0.25f, 0.75f}})))))
                    .isOk());
        // v becomes 1 - 0.75 = 0.25 while u stays. These fractions are exact in a float, so the
        // vectors can be compared for equality.
        QCOMPARE(root.tcoord, (std::vector<float>{0.25f, 0.25f}));
    }

    void fewerTextureCoordinatesThanVerticesArePadded()
    {
        Mesh root;
        QVERIFY(load(root,
                     file3ds(object("A",
                                    mesh(vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})
                                         + tcoords({{0.25f, 0.75f}}) + faces({{0, 1, 2}})))))
                    .isOk());
        // The two missing pairs are plain zeros and are not flipped, which would have made their v
        // 1. Three vertices need six floats.
        QCOMPARE(root.tcoord, (std::vector<float>{0.25f, 0.25f, 0, 0, 0, 0}));
    }

    // Two faces at right angles share vertex 0; the large one must not outweigh the small one.
    //   face 0 1 2 in z = 0 (normal +z), face 0 3 1 in y = 0 (normal +y), 25 times larger
    void sharedVertexGetsNormalisedSumOfUnitNormals()
    {
        Mesh root;
        QVERIFY(load(root,
                     file3ds(object("A",
                                    mesh(vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 5}})
                                         + faces({{0, 1, 2}, {0, 3, 1}})))))
                    .isOk());
        // The edge cross products are (0, 0, 1) and (0, 5, 0). Summed as they are, they would tilt
        // the shared normal to about (0, 0.98, 0.20); as unit vectors they give (0, 1, 1) /
        // sqrt(2), so y and z are both about 0.707.
        const float h = 1.0f / std::sqrt(2.0f);
        QVERIFY(std::abs(root.normal[0].x) < 1e-6f);
        QVERIFY(std::abs(root.normal[0].y - h) < 1e-6f);
        QVERIFY(std::abs(root.normal[0].z - h) < 1e-6f);
        // Vertices 2 and 3 each belong to one face only and keep that face's normal unchanged.
        QCOMPARE(root.normal[2], Vec3(0, 0, 1));
        QCOMPARE(root.normal[3], Vec3(0, 1, 0));
    }

    void materialLookup_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<uint>("alpha"); // 255 when no material was applied
        QTest::addColumn<QByteArray>("output");
        // Half transparent leaves an opacity of 0.5 * 255 = 127.5, cut to 127; a quarter leaves
        // 0.75 * 255 = 191.25, cut to 191. The two alphas tell which material was applied.
        const QByteArray half = transparency(fractionPercent(0.5f));
        const QByteArray quarter = transparency(fractionPercent(0.25f));
        const QByteArray warning = "WARNING: material not found!!\n";
        QTest::newRow("same case")
            << file3ds(material("Steel", half) + object("A", triangleMesh("Steel"))) << 127u
            << QByteArray();
        QTest::newRow("case ignored")
            << file3ds(material("Steel", half) + object("A", triangleMesh("sTEEL"))) << 127u
            << QByteArray();
        // Both names match when case is ignored. The later one wins, hence 191 and not 127.
        QTest::newRow("newest first")
            << file3ds(material("Steel", half) + material("STEEL", quarter)
                       + object("A", triangleMesh("steel")))
            << 191u << QByteArray();
        // The lookup sees just the materials read so far, so a material must precede the objects
        // that use it.
        QTest::newRow("material after the object is not found")
            << file3ds(object("A", triangleMesh("Steel")) + material("Steel", half)) << 255u
            << warning;
        QTest::newRow("other name")
            << file3ds(material("Steel", half) + object("A", triangleMesh("Brass"))) << 255u
            << warning;
    }
    void materialLookup()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(uint, alpha);
        QFETCH(QByteArray, output);
        Mesh root;
        Outcome outcome;
        // The lambda stores the outcome by reference because standardOutput returns only the text.
        // An empty expected output also checks that a successful lookup prints nothing.
        QCOMPARE(standardOutput([&] { outcome = load(root, bytes); }), output);
        // A material that is not found is only a warning; the read still counts as complete.
        QVERIFY(outcome.isOk());
        QCOMPARE(root.color & 0xFF, alpha);
        QCOMPARE(bool(root.flag & SURFACE_BLENDED), alpha != 255);
    }

    void transparencyIsOpacityInAlpha_data()
    {
        QTest::addColumn<QByteArray>("percentage");
        QTest::addColumn<uint>("color");
        QTest::addColumn<bool>("blended");
        // The colour's upper 24 bits stay FFFFFF although the material has a diffuse colour of 80
        // 40 20: only the transparency reaches the mesh.
        QTest::newRow("fraction 0.5") << fractionPercent(0.5f) << 0xFFFFFF7Fu << true;
        // 0.7 * 255 = 178.5, cut to 178, which is 0xB2.
        QTest::newRow("whole 30 %") << wholePercent(30) << 0xFFFFFFB2u << true;
        QTest::newRow("whole 100 %") << wholePercent(100) << 0xFFFFFF00u << true;
        QTest::newRow("none") << wholePercent(0) << 0xFFFFFFFFu << false;
        // Without the clamp the opacity would be -0.5 and the alpha meaningless; clamped to 1, it
        // is 0.
        QTest::newRow("beyond 1 clamps") << fractionPercent(1.5f) << 0xFFFFFF00u << true;
        // Only the ids 0x0030 and 0x0031 are read as percentages, so the 50 in this chunk has no
        // effect.
        QTest::newRow("other id gives none") << chunk(0x0032, u16(50)) << 0xFFFFFFFFu << false;
    }
    void transparencyIsOpacityInAlpha()
    {
        QFETCH(QByteArray, percentage);
        QFETCH(uint, color);
        QFETCH(bool, blended);
        Mesh root;
        QVERIFY(load(root,
                     file3ds(material("Glass", transparency(percentage))
                             + object("A", triangleMesh("Glass"))))
                    .isOk());
        QCOMPARE(root.color, color);
        QCOMPARE(bool(root.flag & SURFACE_BLENDED), blended);
    }

    void textureMap_data()
    {
        QTest::addColumn<bool>("nameFirst");
        QTest::newRow("map name first") << true;
        QTest::newRow("percentage first") << false;
    }
    void textureMap()
    {
        QFETCH(bool, nameFirst);
        // The width of 3 is checked at the end, to show that the texture really came from this
        // picture.
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(QDir(folder.path()).filePath("skin.png")));
        Mesh root;
        // The spaces around the name are deliberate: the file is found only if the reader trims
        // them.
        QVERIFY(load(root,
                     file3ds(material("Skin", mapChunk(" skin.png ", nameFirst))
                             + object("A", triangleMesh("Skin"))))
                    .isOk());
        QVERIFY(root.flag & SURFACE_TEXTURED);
        QCOMPARE(root.tex.size(), size_t(1));
        QVERIFY(root.tex[0] != 0);
        QCOMPARE(Gpu::current()->textureWidth(root.tex[0]), 3);
    }

    void missingTextureLeavesIdZero()
    {
        Mesh root;
        const Outcome outcome = load(root,
                                     file3ds(material("Skin", mapChunk("absent.png", true))
                                             + object("A", triangleMesh("Skin"))));
        // A missing picture does not make the read partial. Its name is reported in
        // missingTextures, and the mesh keeps the textured flag and one slot, whose id 0 means no
        // texture.
        QVERIFY(outcome.isOk());
        QCOMPARE(outcome.missingTextures, QStringList{"absent.png"});
        QVERIFY(root.flag & SURFACE_TEXTURED);
        QCOMPARE(root.tex, (std::vector<uint32_t>{0}));
    }

    // A map naming a pipe is not opened: reading one could wait forever. A writer stands ready
    // at the other end with a picture, so a reader that opened it would make a texture of it.
    void textureMapNamingAPipeIsNotRead_data()
    {
        QTest::addColumn<QByteArray>("mapName");
        QTest::addColumn<QString>("pipe"); // relative to the model's folder
        QTest::newRow("beside the model") << QByteArray("pipe.png") << "pipe.png";
        QTest::newRow("TGA, above the model") << QByteArray("../up/pipe.tga") << "../up/pipe.tga";
    }
    void textureMapNamingAPipeIsNotRead()
    {
        QFETCH(QByteArray, mapName);
        QFETCH(QString, pipe);
        // A folder of its own, with the model one level down, keeps "../up" inside the temporary
        // folder.
        QTemporaryDir base;
        const QDir dir(base.path());
        QVERIFY(dir.mkpath("model") && dir.mkpath("up"));
        const QByteArray pipePath = QFile::encodeName(dir.filePath("model/" + pipe));
        QCOMPARE(::mkfifo(pipePath.constData(), 0600), 0);
        QByteArray picture;
        QBuffer buffer(&picture);
        QVERIFY(buffer.open(QIODevice::WriteOnly)
                && QImage(2, 2, QImage::Format_ARGB32).save(&buffer, "PNG"));
        // The thread only reads `pipePath` and `picture`, which are complete before it starts and
        // outlive it, since it is joined below.
        std::thread writer([&] {
            const int fd = ::open(pipePath.constData(), O_WRONLY); // waits for a reader
            (void)!::write(fd, picture.constData(), size_t(picture.size()));
            ::close(fd);
        });
        Mesh root;
        const Outcome outcome =
            root.load3DS(writeFile(dir.filePath("model"), "model.3ds",
                                   file3ds(material("Skin", mapChunk(mapName, true))
                                           + object("A", triangleMesh("Skin")))),
                         10.0f);
        // Lets the writer through if the reader left it waiting.
        const int release = ::open(pipePath.constData(), O_RDONLY | O_NONBLOCK);
        // The release descriptor has to stay open until the writer is done: with no reader left,
        // its write would raise SIGPIPE. The checks come after the join because a failing QVERIFY
        // returns at once, and destroying a thread that is still joinable ends the program.
        writer.join();
        ::close(release);
        QVERIFY(outcome.isOk());
        QCOMPARE(root.tex, (std::vector<uint32_t>{0}));
    }

    void untrustedInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("vertices");
        QTest::addColumn<int>("indices");
        const QByteArray good = file3ds(object("A", triangleMesh()));
        // A length below the 6-byte header: a reader that advanced by it would stay on the same
        // chunk for ever.
        const QByteArray zeroLength = u16(0x1234) + u32(0);
        // Reading stops at the bad chunk, so object B is not reached, but A, already complete, is
        // kept and the result is partial.
        QTest::newRow("chunk of length 0 after an object")
            << good + zeroLength + file3ds(object("B", triangleMesh())) << int(Outcome::Partial)
            << "A" << 3 << 3;
        // The same chunk before any object leaves nothing to keep, so the read fails.
        QTest::newRow("chunk of length 0 first")
            << zeroLength + good << int(Outcome::Failed) << "" << 0 << 0;
        // The count of 100 and the chunk length of 6 + 2 + 1200 = 1208 agree with each other, but
        // only 24 bytes follow. No vertex is taken, not even the two that are there.
        QTest::newRow("vertex list past the file") << file3ds(object(
            "A", mesh(u16(0x4110) + u32(6 + 2 + 100 * 12) + u16(100) + QByteArray(24, '\0'))))
                                                   << int(Outcome::Partial) << "A" << 0 << 0;
        // The list claims two faces and its chunk holds one. The bytes of object B follow in the
        // file, so the check has to be against the end of the chunk, not of the file. The whole
        // list is dropped, hence 0 indices.
        QTest::newRow("face list longer than its chunk")
            << file3ds(object("A",
                              mesh(vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})
                                   + chunk(0x4120, u16(2) + u16(0) + u16(1) + u16(2) + u16(0))))
                       + object("B", triangleMesh()))
            << int(Outcome::Partial) << "A" << 3 << 0;
        // With three vertices the highest valid index is 2. Only the face naming 3 goes, and the
        // three indices of the other stay.
        QTest::newRow("face beyond the vertex list is dropped") << file3ds(object(
            "A", mesh(vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + faces({{0, 1, 2}, {0, 1, 3}}))))
                                                                << int(Outcome::Partial) << "A" << 3
                                                                << 3;
        // Indices can be checked only once the whole mesh is read; checked on arrival, against no
        // vertices yet, this face would be lost.
        QTest::newRow("faces before vertices are kept") << file3ds(
            object("A", mesh(faces({{0, 1, 2}}) + vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}))))
                                                        << int(Outcome::Ok) << "A" << 3 << 3;
        QTest::newRow("data before any object is skipped")
            << file3ds(vertices({{5, 5, 5}}) + faces({{0, 0, 0}}) + tcoords({{1, 1}})
                       + materialGroup("X") + object("A", triangleMesh()))
            << int(Outcome::Ok) << "A" << 3 << 3;
        QTest::newRow("material chunks before any material are skipped")
            << file3ds(chunk(0xA000, text("lost")) + transparency(wholePercent(50))
                       + mapChunk("skin.png", true) + object("A", triangleMesh()))
            << int(Outcome::Ok) << "A" << 3 << 3;
        // The 40 bytes after the chunk contain no zero either, so a search for the name's end must
        // stop at a boundary rather than at a terminator.
        QTest::newRow("name without its end") << file3ds(chunk(0x4000, "A")) + QByteArray(40, 'x')
                                              << int(Outcome::Failed) << "" << 0 << 0;
        // The map has its name but no percentage. This fails the whole read, although a good
        // object follows.
        QTest::newRow("texture map cut short")
            << file3ds(material("Skin", chunk(0xA200, chunk(0xA300, text("skin.png"))))
                       + object("A", triangleMesh()))
            << int(Outcome::Failed) << "" << 0 << 0;
        // Three bytes are too few for a chunk header.
        QTest::newRow("bytes after the last chunk")
            << good + "xyz" << int(Outcome::Partial) << "A" << 3 << 3;
        QTest::newRow("no object")
            << file3ds(material("Steel")) << int(Outcome::Failed) << "" << 0 << 0;
        QTest::newRow("empty file") << QByteArray() << int(Outcome::Failed) << "" << 0 << 0;
    }
    void untrustedInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QString, name);
        QFETCH(int, vertices);
        QFETCH(int, indices);
        Mesh root;
        // Marks the model that was there before, so the check below can tell a model left alone
        // from one replaced.
        root.name = "previous model";
        const Outcome outcome = load(root, bytes);
        QCOMPARE(int(outcome.status), status);
        QVERIFY(outcome.isOk() || outcome.message.contains("model.3ds"));
        // A failed read leaves the model that was there.
        QCOMPARE(root.name, outcome.isFailed() ? QString("previous model") : name);
        // The counts also hold for a failed read, where 0 is expected, because the previous model
        // had a name but no vertices.
        QCOMPARE(int(root.vertex.size()), vertices);
        QCOMPARE(int(root.index.size()), indices);
        QCOMPARE(modelProblem(&root), QString());
    }

    void longNameIsCut()
    {
        Mesh root;
        // The name is cut but read to its end: if the reader stopped after 999 characters, the
        // rest would be taken for chunks and the outcome would not be Ok.
        QVERIFY(load(root, file3ds(object(QByteArray(1500, 'n'), triangleMesh()))).isOk());
        QCOMPARE(root.name, QString(999, 'n'));
    }

    void fileThatDoesNotOpenLeavesTheModel()
    {
        Mesh root;
        root.name = "kept";
        QVERIFY(root.load3DS(QDir(folder.path()).filePath("absent.3ds"), 10.0f).isFailed());
        QCOMPARE(root.name, QString("kept"));
    }

    // Every prefix of a file: no crash, no read outside the data, a consistent model.
    void everyPrefix()
    {
        // Brings together a material with a map, a matrix, too few texture coordinates, a material
        // group, a second mesh and a second object, so that the cuts fall inside each of these.
        const QByteArray whole = file3ds(
            material("Steel", transparency(wholePercent(40)) + mapChunk("x.png", false))
            + object("A",
                     mesh(matrix({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0})
                          + vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + tcoords({{0, 0}, {1, 0}})
                          + faces({{0, 1, 2}}, materialGroup("steel")))
                         + triangleMesh())
            + object("B", triangleMesh()));
        // Stops one byte short of the whole file, so each input really is cut; length 0 is the
        // empty file.
        for (int length = 0; length < whole.size(); ++length) {
            Mesh root;
            const Outcome outcome = load(root, whole.left(length));
            QVERIFY2(modelProblem(&root).isEmpty(), qPrintable(QString::number(length)));
            // The root starts without a name, so it has one exactly when the read delivered a
            // model, whole or partial.
            QVERIFY(outcome.isFailed() == root.name.isEmpty());
        }
    }

    void corpus_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("textured"); // parts with a texture
        QTest::newRow("fels") << "assimp/fels.3ds" << 1 << 0;
        QTest::newRow("test1") << "assimp/test1.3ds" << 9 << 9;
        QTest::newRow("cube_with_diffuse_texture")
            << "assimp/cube_with_diffuse_texture.3DS" << 1 << 1;
        QTest::newRow("cubes_with_alpha") << "assimp/cubes_with_alpha.3DS" << 5 << 1;
        QTest::newRow("jeep1") << "assimp-nonbsd/jeep1.3ds" << 7 << 7;
        QTest::newRow("Enyo") << "mclegacy/Enyo.3ds" << 1 << 0;
    }
    void corpus()
    {
        QFETCH(QString, file);
        QFETCH(int, parts);
        QFETCH(int, textured);
        const QString path = QStringLiteral(VELDRIMAX_CORPUS_DIR "/3ds/") + file;
        VELDRIMAX_REQUIRE_CORPUS_FILE(path);
        Mesh root;
        const Outcome outcome = root.load3DS(path, 10.0f);
        QVERIFY2(outcome.isOk(), qPrintable(outcome.message));
        QCOMPARE(modelProblem(&root), QString());
        QCOMPARE(countParts(&root), parts);
        int withTexture = 0;
        // Follows `next` only, so it counts the root and its siblings, not child meshes. A part
        // counts if it has one texture slot and the flag; the id is not looked at, so a slot whose
        // picture is missing counts too.
        for (Mesh* part = &root; part; part = part->next)
            withTexture += part->tex.size() == 1 && (part->flag & SURFACE_TEXTURED);
        QCOMPARE(withTexture, textured);
    }
};

QTEST_GUILESS_MAIN(Test3DS)
#include "tst_3ds.moc"
