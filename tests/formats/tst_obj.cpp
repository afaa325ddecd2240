/*
 * Tests OBJ reading and writing on small files made in a temporary folder, and on a corpus of real
 * files. Most tests write text, load it into the one shared Mesh instance and look at its parts,
 * or fill that mesh by hand, export it and compare lines of the OBJ and MTL. init() gives each
 * test and each data row a new folder and an empty model, which the helpers rely on. The fast
 * readers are checked against slower or independent ones: a token reader, Qt's own number parsing,
 * printf and a plain line buffer. Their random input has fixed seeds, so a failure comes back on
 * the next run.
 */
#include "formats/modelfiles.h"
#include "formats/modelreaders.h"
#include "formats/objexport.h"
#include "formats/objtext.h"
#include "mesh/gpu.h"
#include "mesh/memorygpu.h"
#include "mesh/mesh.h"
#include "mesh/walk.h"
#include "support/corpus.h"
#include "support/debuglines.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// The order is the one in which forEachPart() visits the tree; tests that compare names or count
// vertices across parts depend on it.
QList<Mesh*> partsOf(Mesh* root)
{
    QList<Mesh*> parts;
    forEachPart(root, [&](Mesh* part) { parts << part; });
    return parts;
}

// A picture whose rows and columns all differ, so any turn or mirror shows.
QImage testPicture()
{
    // Two columns and three rows, so a quarter turn changes the size as well. Red is 10 or 50 by
    // column and green is 20, 80 or 140 by row, which makes all six pixels different.
    QImage image(2, 3, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(40 * x + 10, 60 * y + 20, 7, 255));
    return image;
}

// Callers pass the keyword with its space, as in "v ", because a bare "v" would also pick up the
// vt and vn lines. The lines are returned whole and in file order.
QStringList linesStartingWith(const QByteArray& text, const char* keyword)
{
    QStringList found;
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith(keyword))
            found << QString::fromLatin1(line);
    }
    return found;
}

// Gives the part `n` vertices on a fan, texture coordinates (i / 8, i / 4) and the triangles
// 0 1 2, 0 2 3, ...
void fillFan(Mesh* part, const QString& name, int n, bool textured = true)
{
    part->name = name;
    for (int i = 0; i < n; ++i) {
        // The points zigzag between y = 0 and y = 1: (0,0), (1,1), (2,0), (3,1). Vertices and
        // coordinates are appended, so the part has to be empty beforehand for the indices to fit.
        part->vertex.push_back(Vec3(float(i), float(i % 2), 0.0f));
        if (textured) {
            part->tcoord.push_back(float(i) / 8.0f);
            part->tcoord.push_back(float(i) / 4.0f);
        }
    }
    // For n = 4 this gives 0 1 2 and 0 2 3, so n - 2 triangles in general, and none for n below 3.
    for (int i = 2; i < n; ++i)
        part->index.insert(part->index.end(), {0u, uint32_t(i - 1), uint32_t(i)});
}

// Bit for bit, so that -0 and 0 differ.
template <class List>
bool sameBits(const List& x, const List& y)
{
    // The empty case is settled before memcmp(), since data() of an empty list may be a null
    // pointer. The sizes are compared first, so y is not read past its end.
    return x.size() == y.size()
        && (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0])) == 0);
}

// Whether two models are the same part by part: names, and the lists bit for bit.
bool sameParts(Mesh& a, Mesh& b)
{
    // Flattens both trees and compares them in visiting order. Parent links, positions, flags and
    // textures are left out, so equal here means equal names and geometry and no more.
    std::vector<Mesh*> left, right;
    forEachPart(&a, [&](Mesh* p) { left.push_back(p); });
    forEachPart(&b, [&](Mesh* p) { right.push_back(p); });
    if (left.size() != right.size())
        return false;
    for (size_t i = 0; i < left.size(); ++i) {
        const Mesh &x = *left[i], &y = *right[i];
        if (x.name != y.name || !sameBits(x.vertex, y.vertex) || !sameBits(x.tcoord, y.tcoord)
            || !sameBits(x.normal, y.normal) || x.index != y.index)
            return false;
    }
    return true;
}

} // namespace

// OBJ import and export: the line rule, statements, faces and materials of the import; names,
// numbering, images and refusals of the export; real files from other programs.
class TestObj : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    // The program's single instance, not owned by the test and still there after it. Whatever a
    // test attaches to it, such as a signal connection, must be taken off again.
    Mesh* root = nullptr;

    QString at(const QString& name) const { return folder->filePath(name); }

    // QVERIFY returns from the function it stands in, so on failure only this helper ends early.
    // The bytes are flushed when the QFile goes out of scope, before the caller loads the file.
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(at(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A missing file reads as empty, so a comparison with non-empty text fails for it too.
    QByteArray read(const QString& name) const
    {
        QFile file(at(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The same file name is used each time and the old contents are cut off on opening, so a test
    // may call this repeatedly.
    Outcome load(const QByteArray& obj)
    {
        write(QStringLiteral("m.obj"), obj);
        return root->loadOBJ(at(QStringLiteral("m.obj")));
    }

    // A model with two parts of 4 and 3 vertices; the second one is the first one's child,
    // 10 units up.
    void twoParts()
    {
        // Appends to the root, so the model must be as init() leaves it. The hull takes vertices 0
        // to 3 and the turret its own 0 to 2, which become 1 to 4 and 5 to 7 in an exported file.
        fillFan(root, QStringLiteral("hull"), 4);
        root->child = new Mesh;
        fillFan(root->child, QStringLiteral("turret"), 3);
        root->child->pos = Vec3(0.0f, 10.0f, 0.0f);
        root->computeInfo();
    }

private slots:
    // QtTest calls this before each test function and each data row. The model and the list in
    // ModelFiles outlive a test, so both are emptied here; the earlier temporary folder is deleted
    // when the pointer takes the new one.
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        root = Mesh::instance();
        root->clearModel();
        ModelFiles::reset();
    }

    void import_data()
    {
        QTest::addColumn<QByteArray>("obj");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<float>>("vertices"); // x y z of every corner, parts in order
        QTest::addColumn<QList<float>>("tcoords");  // u v of every corner

        // Corner numbers count from 1, so "f 1 2 4 3" goes round the square. The fan from its
        // first corner gives 1 2 4 and 1 4 3, which are the six points of squareCorners.
        const QByteArray square = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n";
        const QList<float> squareCorners{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0};
        const QList<float> zeros(12, 0.0f);
        QTest::newRow("quad cut into a fan, one vertex per corner")
            << square + "f 1 2 4 3\n"
            << int(Outcome::Ok) << QStringList{""} << squareCorners << zeros;
        // Negative numbers count back from the latest vertex. With four vertices -4 is 1, -3 is 2,
        // -1 is 4 and -2 is 3, so this is the face of the row above.
        QTest::newRow("relative numbers as their absolute form")
            << square + "f -4 -3 -1 -2\n"
            << int(Outcome::Ok) << QStringList{""} << squareCorners << zeros;
        // The vertices belong to the file and not to an object, so B can use 2, 3 and 4 although
        // they stand before its "o" line.
        QTest::newRow("faces before the first object go to default")
            << square + "f 1 2 3\no B\nf 2 3 4\n"
            << int(Outcome::Ok) << QStringList{"default", "B"}
            << QList<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}
            << zeros.mid(0, 12);
        // Two names in a row without a face between them make one part with the last name, not an
        // empty part A.
        QTest::newRow("an object without faces only renames")
            << square + "o A\ng B\nf 1 2 3\n"
            << int(Outcome::Ok) << QStringList{"B"} << QList<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}
            << zeros.mid(0, 6);
        // The import stores 1 - v: corner 2 reads (0.25, 0.75) and keeps (0.25, 0.25), and corner
        // 3 keeps 0.5. Corner 1 names no coordinate and gets 0, 0. No normal 7 exists, and that
        // does not matter.
        QTest::newRow("a//c has no texture coordinate, a/b/c ignores c, v turned over")
            << square + "vt 0.5 0.5\nvt 0.25 0.75\nf 1//7 2/2/7 3/1\n"
            << int(Outcome::Ok) << QStringList{""} << QList<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}
            << QList<float>{0, 0, 0.25f, 0.25f, 0.5f, 0.5f};
        // Only spaces separate words, so "v\t9\t9\t9" is a single unknown word. "v 8 8" lacks a
        // number. Neither takes a vertex number, so "f 1 2 3" starts at "v 0 0 0"; "f 1 2" has too
        // few corners.
        QTest::newRow("tab-separated and short lines are ignored")
            << QByteArray("v\t9\t9\t9\nv 8 8\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2\n")
            << int(Outcome::Ok) << QStringList{""} << QList<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}
            << zeros.mid(0, 6);
        // QByteArrayLiteral keeps the zero byte, where a plain string conversion would end the
        // text at it. The " 9" behind it is not read, and the carriage returns are trimmed.
        QTest::newRow("CRLF line ends and NUL cut the line")
            << QByteArrayLiteral("v 0 0 0\r\nv 1 0 0 \r\nv 0 1 0\0 9\r\nf 1 2 3\r\n")
            << int(Outcome::Ok) << QStringList{""} << QList<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}
            << zeros.mid(0, 6);
        // The # and 1022 letters fill the 1023 bytes exactly, so "v 0 0 5" begins a new line and
        // is read as vertex 1 instead of staying part of the comment.
        QTest::newRow("the rest of a line over 1023 bytes is a line of its own")
            << "#" + QByteArray(1022, 'x') + "v 0 0 5\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"
            << int(Outcome::Ok) << QStringList{""} << QList<float>{0, 0, 5, 1, 0, 0, 0, 1, 0}
            << zeros.mid(0, 6);
        // With four vertices and one coordinate, 5, 0, coordinate 2 and -5 all point outside, so
        // four faces go and the last one stays. The outcome is Partial, not Failed, because
        // something could be loaded.
        QTest::newRow("faces naming missing vertices are dropped")
            << square + "vt 0 0\nf 1 2 5\nf 0 1 2\nf 1/2 2/1 3/1\nf -5 1 2\nf 1 2 3\n"
            << int(Outcome::Partial) << QStringList{""} << QList<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}
            << zeros.mid(0, 6);
        // The zero byte after "v" cuts the line to a lone "v", which is no statement. The literal
        // is split before each digit, since "\0" followed directly by 0 would be read as one octal
        // escape.
        QTest::newRow("no statement: UTF-16 text")
            << QByteArrayLiteral("v\0 \0"
                                 "0\0 \0"
                                 "0\0 \0"
                                 "0\0\n\0")
            << int(Outcome::Failed) << QStringList{""} << QList<float>{} << QList<float>{};
        // "vertex" begins with a v but is a different word, so it must not make the file count as
        // an OBJ. The literal is split after \x7f because E would be taken as another hex digit.
        QTest::newRow("no statement: compiled object file")
            << QByteArrayLiteral("\x7f"
                                 "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x01\0>\0\nvertex\n")
            << int(Outcome::Failed) << QStringList{""} << QList<float>{} << QList<float>{};
    }
    void import()
    {
        QFETCH(QByteArray, obj);
        QFETCH(int, status);
        QFETCH(QStringList, names);
        QFETCH(QList<float>, vertices);
        QFETCH(QList<float>, tcoords);

        const Outcome outcome = load(obj);
        QCOMPARE(int(outcome.status), status);
        // A message goes with each outcome other than Ok, Partial included.
        QCOMPARE(outcome.message.isEmpty(), status == Outcome::Ok);
        QStringList gotNames;
        QList<float> gotVertices, gotTcoords;
        for (Mesh* part : partsOf(root)) {
            gotNames << part->name;
            // Imported parts hang below one another as children and not as siblings.
            QVERIFY(!part->next);
            QCOMPARE(part->type, MESH_TRIANGLES);
            QCOMPARE(part->tcoord.size(), 2 * part->vertex.size());
            QCOMPARE(part->normal.size(), part->vertex.size());
            // Each face corner has a vertex of its own, so the indices simply count up.
            for (size_t i = 0; i < part->index.size(); ++i)
                QCOMPARE(part->index[i], uint32_t(i));
            for (const Vec3& v : part->vertex)
                gotVertices << v.x << v.y << v.z;
            gotTcoords << QList<float>(part->tcoord.begin(), part->tcoord.end());
            // A part without a texture still has one entry, which is 0. A failed load leaves an
            // empty model, to which this does not apply.
            if (status != Outcome::Failed)
                QCOMPARE(part->tex, std::vector<uint32_t>{0});
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotVertices, vertices);
        QCOMPARE(gotTcoords, tcoords);
    }

    // A file cut anywhere loads what it has: no crash, every index in range.
    void everyPrefixLoads()
    {
        write(QStringLiteral("p.mtl"), "newmtl a\nmap_Kd t.png\n");
        QVERIFY(testPicture().save(at(QStringLiteral("t.png"))));
        // The text mixes materials, relative numbers, missing coordinates and three objects, so
        // the cuts fall inside each kind of statement.
        const QByteArray obj = "mtllib p.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.5 0.5\nusemtl a\n"
                               "f 1/1 2/1 3/1\ng B\nv 1 1 0\nf -1 -2/-1 -3//4 1\no C\nf 4 3 2\n";
        // Each relative number is reported as a debug message, and with one load per prefix they
        // would flood the log. The previous handler is put back after the loop.
        QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        // Goes from the empty file up to and including the full length, so the model left for the
        // last check is the complete one.
        for (qsizetype length = 0; length <= obj.size(); ++length) {
            load(obj.left(length));
            for (Mesh* part : partsOf(root)) {
                QCOMPARE(part->tcoord.size(), 2 * part->vertex.size());
                for (uint32_t i : part->index)
                    QVERIFY(i < part->vertex.size());
            }
        }
        qInstallMessageHandler(previous);
        // The first face comes before any object and makes one part; B and C are the other two.
        QCOMPARE(partsOf(root).size(), 3);
    }

    void negativeNumbersAreReportedOnTheDebugChannel()
    {
        // Must be set up before the load, and QtTest fails the test if the message does not come.
        // It shows the trimmed line, the corner as written and the number after counting from 0,
        // so -1 appears as -2.
        QTest::ignoreMessage(QtDebugMsg, "\"f 1 2 -1\"  ->  \"-1\"  ->  -2");
        QVERIFY(load("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 -1\n").isOk());
    }

    void importSignalsAndNormals()
    {
        int loadedSignals = 0;
        // The lambda refers to a local counter while root lives on after the test, so the
        // connection has to be cut before the function returns.
        connect(root, &Mesh::loaded, this, [&] { ++loadedSignals; });
        QVERIFY(load("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n").isOk());
        disconnect(root, &Mesh::loaded, this, nullptr);
        QCOMPARE(loadedSignals, 1); // once the new model is in place
        // The edges (1,0,0) and (0,1,0) of the triangle have the cross product (0,0,1), so corners
        // listed counterclockwise face the viewer.
        QCOMPARE(root->normal[1], Vec3(0, 0, 1));
        QCOMPARE(root->flag, 0x15u);
    }

    void missingFileIsReported()
    {
        const Outcome outcome = root->loadOBJ(at(QStringLiteral("none.obj")));
        QVERIFY(outcome.isFailed());
        QVERIFY(outcome.message.contains(QStringLiteral("none.obj")));
        // A failed load of a missing file must leave the model empty, without half-made parts.
        QVERIFY(root->isEmptyModel());
    }

    // Names in a file may point anywhere; a device would never end.
    void onlyRegularFilesAreRead()
    {
        if (!QFileInfo(QStringLiteral("/dev/zero")).exists())
            QSKIP("no /dev/zero here");
        // Going up past the file system's root stays at the root, so the seven ".." reach
        // /dev/zero from a temporary folder nested less deeply. The library is passed over and the
        // geometry still loads, while the same device given as the model itself is a failure.
        QVERIFY(load("mtllib /../../../../../../../dev/zero\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")
                    .isOk());
        QVERIFY(root->loadOBJ(QStringLiteral("/dev/zero")).isFailed());
    }

    void materials_data()
    {
        QTest::addColumn<QByteArray>("mtl");
        QTest::addColumn<QByteArray>("use");
        QTest::addColumn<bool>("textured");
        QTest::newRow("map_Kd relative to the OBJ folder")
            << QByteArray("newmtl skin\nmap_Kd skin.png\n") << QByteArray("usemtl skin") << true;
        // Kd alone gives no picture, so the part counts as untextured although its material
        // exists.
        QTest::newRow("material without map_Kd")
            << QByteArray("newmtl skin\nKd 1 0 0\n") << QByteArray("usemtl skin") << false;
        QTest::newRow("unknown material")
            << QByteArray("newmtl skin\nmap_Kd skin.png\n") << QByteArray("usemtl bone") << false;
        // A bare "newmtl" must not start a new nameless material, and a bare "map_Kd" must not
        // take the picture away from "skin".
        QTest::newRow("lines without their name are ignored")
            << QByteArray("newmtl skin\nmap_Kd skin.png\nnewmtl\nmap_Kd\n")
            << QByteArray("usemtl skin") << true;
        QTest::newRow("missing image")
            << QByteArray("newmtl skin\nmap_Kd gone.png\n") << QByteArray("usemtl skin") << false;
    }
    void materials()
    {
        QFETCH(QByteArray, mtl);
        QFETCH(QByteArray, use);
        QFETCH(bool, textured);
        // The library lives in a subfolder; its image names are relative to the OBJ's folder.
        QVERIFY(QDir(folder->path()).mkpath(QStringLiteral("lib")));
        write(QStringLiteral("lib/a.mtl"), mtl);
        QVERIFY(testPicture().save(at(QStringLiteral("skin.png"))));
        // One mtllib line may name several libraries. The first of these does not exist, and the
        // second must be read nevertheless.
        const Outcome outcome =
            load("mtllib none.mtl lib/a.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n" + use + "\nf 1 2 3\n");
        QVERIFY(outcome.isOk());
        // Only a texture a material names and no file gives is missing.
        QCOMPARE(outcome.missingTextures,
                 mtl.contains("gone.png") ? QStringList{"gone.png"} : QStringList());
        QCOMPARE(root->tex.size(), size_t(1));
        QCOMPARE(root->tex[0] != 0, textured);
        QCOMPARE(bool(root->flag & SURFACE_TEXTURED), textured);
        // The texture holds the rows the other way up from the image file, hence the mirrored
        // picture. The import turns v over as well, so the two fit together.
        if (textured)
            QCOMPARE(Gpu::current()->textureImage(root->tex[0]), testPicture().mirrored());
        // The libraries a model was read from are recorded; exportNeverOverwritesTheModelsFiles()
        // depends on a record of this kind.
        QVERIFY(ModelFiles::contains(at(QStringLiteral("lib/a.mtl"))));
    }

    // A library named again adds nothing: "b" stays the last word on "skin".
    void libraryNamedTwiceIsReadOnce()
    {
        write(QStringLiteral("a.mtl"), "newmtl skin\nmap_Kd a.png\n");
        write(QStringLiteral("b.mtl"), "newmtl skin\nmap_Kd b.png\n");
        // The pictures differ in size, so the width alone tells which library won: 2 for "b", 1 if
        // "a" had been read a second time.
        QImage a(1, 1, QImage::Format_ARGB32), b(2, 2, QImage::Format_ARGB32);
        a.fill(Qt::red);
        b.fill(Qt::blue);
        QVERIFY(a.save(at(QStringLiteral("a.png"))) && b.save(at(QStringLiteral("b.png"))));
        QVERIFY(load("mtllib a.mtl b.mtl\nmtllib a.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl "
                     "skin\nf 1 2 3\n")
                    .isOk());
        QCOMPARE(Gpu::current()->textureWidth(root->tex[0]), 2);
    }

    // Parts naming one file get textures of their own (deleting one leaves the others) that
    // share one decoded picture.
    void partsShareTheTextureOfOneFile()
    {
        // The second material spells the same file with "./" and in capitals, so the sharing has
        // to go by the file that was found and not by the name in the text.
        write(QStringLiteral("a.mtl"),
              "newmtl skin\nmap_Kd skin.png\nnewmtl hide\nmap_Kd "
              "./SKIN.png\n");
        QVERIFY(testPicture().save(at(QStringLiteral("skin.png"))));
        // The material chosen before "o a" stays in force for a and b until "usemtl hide" replaces
        // it.
        QVERIFY(load("mtllib a.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl skin\no a\nf 1 2 3\no "
                     "b\nf 1 2 3\nusemtl hide\no c\nf 1 2 3\n")
                    .isOk());
        const QList<Mesh*> parts = root->getTree();
        QCOMPARE(parts.size(), 3);
        // The pictures behind the texture numbers can only be asked of the in-memory
        // implementation, so the test needs that one to be current.
        auto* gpu = dynamic_cast<MemoryGpu*>(Gpu::current());
        QVERIFY(gpu);
        const uint32_t first = parts[0]->tex[0];
        for (const Mesh* part : parts.mid(1)) {
            QVERIFY(part->tex[0] != 0 && part->tex[0] != first);
            QVERIFY(gpu->sharesPicture(part->tex[0], first));
        }
        // After the first part's texture is gone the third must still have its pixels, so the
        // shared picture has to live as long as one texture uses it.
        gpu->destroyTexture(parts[0]->tex[0]);
        QCOMPARE(gpu->textureImage(parts[2]->tex[0]), testPicture().mirrored());
    }

    // The line rule read the plain way: a 1024-byte line buffer, Latin-1 text up to the NUL,
    // trimmed, split at spaces. Random text with long lines.
    void lineRuleAsAPlainLineBuffer()
    {
        QRandomGenerator random(3);
        // The zero byte belongs to the alphabet, so only the literal's own terminator is taken off
        // the size below. \xA0 and \x85 count as white space for trimmed() in Latin-1, but they
        // are no separators within a line.
        const char alphabet[] = "ab1/ .  \t\r\0\xA0\x85";
        QByteArray text;
        while (text.size() < 3 * (1 << 20)) {
            // About one line in eight may be up to 2999 bytes long, which passes the 1023-byte
            // limit once or twice.
            const int length = random.bounded(8) == 0 ? random.bounded(3000) : random.bounded(40);
            for (int i = 0; i < length; ++i)
                text += alphabet[random.bounded(int(sizeof alphabet - 1))];
            text += '\n';
        }
        QBuffer plain(&text);
        QVERIFY(plain.open(QIODevice::ReadOnly));
        ObjLineReader reader(text.constData(), size_t(text.size()));
        char line[1024];
        // readLine() stores at most 1023 bytes and a terminator, so the rest of a longer line
        // comes with the next call. That is the rule the reader has to reproduce.
        for (qint64 got; (got = plain.readLine(line, sizeof line)) > 0;) {
            // Read as a C string, so the text ends at the first zero byte. Only then is it trimmed
            // and split, and the order matters: blanks before the zero byte are removed too.
            const QStringList expected =
                QString::fromLatin1(line).trimmed().split(' ', Qt::SkipEmptyParts);
            // The reader passes over blank lines by itself, so next() is only called for lines
            // that have at least one word.
            if (expected.isEmpty())
                continue;
            QVERIFY(reader.next());
            QStringList tokens;
            for (const std::string_view token : reader.tokens())
                tokens << latin1(token);
            QCOMPARE(tokens, expected);
            QCOMPARE(latin1(reader.line()), QString::fromLatin1(line).trimmed());
        }
        // Both must be at the end together; a line left over here would mean the reader had cut
        // the text differently.
        QVERIFY(!reader.next());
    }

    // Plain v, vt and f lines are read the quick way, each digit once; the model must be the one
    // that reading every line token by token makes. Random files of plain and unusual lines.
    void quickLinesReadAsTokens()
    {
        QRandomGenerator random(11);
        // Plain decimals stand beside forms a quick path may have to hand on: an exponent, a plus
        // sign, a trailing tab, more digits than a float holds, and words that are no number.
        const QList<QByteArray> numbers{"1",
                                        "-2.5",
                                        "0.125",
                                        "3.",
                                        ".5",
                                        "-0",
                                        "1e2",
                                        "+4",
                                        "7\t",
                                        "12345678901234567",
                                        "x",
                                        "-",
                                        "2.000000000000001"};
        // Holds absolute and relative corners, empty and broken fields, zero, and numbers far past
        // the vertices that 60 lines can define.
        const QList<QByteArray> corners{"1",        "2/1", "3//4", "2/3/1", "-1",
                                        "-2/-1",    "0",   "1/",   "5/x",   "1234567890",
                                        "2/2/junk", "4\t", "1/0",  "99"};
        for (int file = 0; file < 200; ++file) {
            QByteArray text;
            for (int line = 0; line < 60; ++line) {
                const auto pick = [&](const QList<QByteArray>& from) {
                    return from[random.bounded(int(from.size()))];
                };
                switch (random.bounded(6)) {
                case 0:
                case 1:
                    // The double space before the third number and the now and then added fourth
                    // value check that the quick reading allows for extra blanks and words.
                    text += "v " + pick(numbers) + ' ' + pick(numbers) + "  " + pick(numbers);
                    if (random.bounded(4) == 0)
                        text += " 1";
                    break;
                case 2:
                    text += "vt " + pick(numbers) + ' ' + pick(numbers);
                    break;
                case 3:
                case 4:
                    text += "f";
                    // The upper bound is not included, so a face has two to five corners; two are
                    // too few for a face and must be ignored by both readers.
                    for (int c = random.bounded(2, 6); c > 0; --c)
                        text += ' ' + pick(corners);
                    break;
                default:
                    text += random.bounded(2) ? "o part" : "v 1 2";
                }
                // About one line in five ends in a blank and CRLF, so a number or corner may be
                // followed by something other than a newline.
                text += random.bounded(5) ? "\n" : " \r\n";
            }
            const auto* data = reinterpret_cast<const uint8_t*>(text.constData());
            Mesh quick, tokens;
            DebugLines quiet;
            const Outcome a =
                readOBJData(quick, data, size_t(text.size()), QStringLiteral("r.obj"));
            const Outcome b =
                readOBJDataByTokens(tokens, data, size_t(text.size()), QStringLiteral("r.obj"));
            // Compares the message as well as the status, so both readers have to drop the same
            // faces and not just arrive at the same kind of outcome.
            QCOMPARE(a.status, b.status);
            QCOMPARE(a.message, b.message);
            QVERIFY(sameParts(quick, tokens));
        }
    }

    // Reading through a small window that lines cross (long ones too, cut at 1023 bytes, and
    // NULs) gives the model that reading the text whole gives, and the normals written once
    // are those computeNormals() makes.
    void windowedReadingMatchesTheWholeText()
    {
        QRandomGenerator random(29);
        const QList<QByteArray> lines{"v 1 2 3", "v -0.5 0 1e2",      "vt 0.25 0.75",  "vt 1 -0",
                                      "f 1 2 3", "f 1/1 2/2 3/1 4/2", "f -3 -2 -1",    "o part",
                                      "g other", "f 1 2 99",          "v 0 0 0\0junk", "v 3 1 2\r",
                                      ""};
        for (int file = 0; file < 40; ++file) {
            QByteArray text;
            while (text.size() < 12000) {
                // With up to 1016 blanks the line still fits into 1023 bytes and the vertex is (1,
                // 1, 4). With more, the 4 falls into the next line, "v 1 1" is too short, and
                // neither piece makes a vertex.
                if (random.bounded(30) == 0)
                    text += "v 1 1 " + QByteArray(int(random.bounded(900, 2200)), ' ') + "4";
                else
                    text += lines[random.bounded(int(lines.size()))];
                text += '\n';
            }
            const auto* data = reinterpret_cast<const uint8_t*>(text.constData());
            Mesh whole, windowed;
            DebugLines quiet;
            const Outcome a =
                readOBJData(whole, data, size_t(text.size()), QStringLiteral("w.obj"));
            QBuffer device(&text);
            QVERIFY(device.open(QIODevice::ReadOnly));
            // The window is 2048 to 4999 bytes and the text at least 12,000, so it has to be
            // refilled several times, at places that differ from file to file.
            const Outcome b = readOBJDevice(windowed, device, QStringLiteral("w.obj"),
                                            size_t(random.bounded(2048, 5000)));
            // Has to come before sameParts(), which compares the normals too.
            computeNormalsOfParts(windowed);
            QCOMPARE(a.status, b.status);
            QCOMPARE(a.message, b.message);
            QVERIFY(sameParts(whole, windowed));
            // Builds a bare mesh from the part's vertices and indices alone, so the expected
            // normals come from computeNormals() and not from the reader under test.
            forEachPart(&whole, [](Mesh* part) {
                Mesh reference;
                reference.vertex = part->vertex;
                reference.index = part->index;
                reference.computeNormals();
                QVERIFY(sameBits(part->normal, reference.normal));
            });
        }
    }

    // Plain decimal numbers take a fast path; every token must still read as Qt reads it.
    void numbersReadAsQtReadsThem()
    {
        // Picks the borders: the largest and smallest int and one past each, floats that overflow
        // or become denormal, names of infinity and NaN, a comma, hex digits and signs in wrong
        // places.
        QList<QByteArray> tokens{"0",
                                 "-0",
                                 "1.5",
                                 "-.5",
                                 "5.",
                                 ".",
                                 "-",
                                 "1e",
                                 "1e5",
                                 "1E-5",
                                 "+2",
                                 "1e+3",
                                 "3.4e38",
                                 "3.5e38",
                                 "1e-50",
                                 "1e-40",
                                 "1e400",
                                 "0x10",
                                 "inf",
                                 "-nan",
                                 "1,5",
                                 "12abc",
                                 "007",
                                 "2147483647",
                                 "2147483648",
                                 "-2147483648",
                                 "-2147483649",
                                 "1\t",
                                 "\xA0"
                                 "1",
                                 "0.1000000000000000055511151231257827",
                                 "1-2",
                                 "--1"};
        QRandomGenerator random(7);
        // Using only characters that numbers are made of gives many tokens that are nearly valid,
        // such as "1.2.3" or "4e-".
        const char alphabet[] = "0123456789.-e+";
        for (int i = 0; i < 20000; ++i) {
            QByteArray token;
            for (int n = 1 + random.bounded(12); n > 0; --n)
                token += alphabet[random.bounded(int(sizeof alphabet - 1))];
            tokens << token;
        }
        for (const QByteArray& token : tokens) {
            const std::string_view view(token.constData(), size_t(token.size()));
            const QString text = QString::fromLatin1(token);
            // Qt gives 0 for text that is no number, and reads a point as the decimal sign in any
            // locale, so "1,5" and "12abc" must give 0 here as well.
            const float expected = text.toFloat();
            const float got = objFloat(view);
            // Compared as bits because -0 == 0 would hide a lost sign and a NaN does not equal
            // itself.
            if (std::memcmp(&expected, &got, sizeof got) != 0)
                QFAIL(qPrintable(QStringLiteral("float of ") + text));
            // "2147483647" is the largest int; one more does not fit, toInt() gives 0 for it, and
            // objInt() has to do the same instead of wrapping round.
            if (objInt(view) != text.toInt(nullptr, 10))
                QFAIL(qPrintable(QStringLiteral("int of ") + text));
        }
    }

    // Every float in the file is written as printf's "%.6f" writes it, ties to even included.
    void fixedNotationAsPrintf()
    {
        // Multiples of 1/128 have seven decimals ending in 5, so they lie exactly between two
        // results: 1/128 = 0.0078125 gives 0.007812 and 3/128 = 0.0234375 gives 0.023438, both
        // ending in an even digit.
        QList<float> values{
            0.0f,        -0.0f,       1.5f,  -2.25f, 1.0f / 128,
            3.0f / 128,  -5.0f / 128, 1e-7f, -1e-7f, 0.1f,
            123456.789f, 9e12f,       1e13f, -3e38f, std::numeric_limits<float>::denorm_min(),
            INFINITY,    -INFINITY,   NAN};
        QRandomGenerator random(11);
        for (int i = 0; i < 20000; ++i) {
            // Random bit patterns reach all exponents, with infinities and NaNs among them; evenly
            // spread values would hardly touch the very small and very large ones.
            const uint32_t bits = random.generate();
            float value;
            std::memcpy(&value, &bits, sizeof value);
            // Adds another number of 128ths, for more ties, and one in the range -1000 to 1000,
            // the size of ordinary coordinates.
            values << value << float(random.bounded(2000000) - 1000000) / 128.0f
                   << float(random.generateDouble() * 2000.0 - 1000.0);
        }
        for (const float value : values) {
            char text[64];
            // objFixed() returns the position after its last character, so the length comes from
            // the pointers and no terminator is needed. The largest float takes 39 digits, and
            // with sign, point and six decimals that is 47 characters.
            const QByteArray got(text, objFixed(text, value) - text);
            char reference[400];
            const QByteArray expected(
                reference, std::snprintf(reference, sizeof reference, "%.6f", double(value)));
            if (got != expected)
                QFAIL(qPrintable("written " + got + " instead of " + expected));
        }
    }

    void exportNumbering()
    {
        twoParts();
        QVERIFY(root->saveOBJ(at(QStringLiteral("tank.obj"))).isOk());
        const QByteArray obj = read(QStringLiteral("tank.obj"));
        QVERIFY(obj.startsWith("# File generated by Veldrimax2\n# Veldrimax\nmtllib tank.mtl\n"));
        QCOMPARE(linesStartingWith(obj, "o "), (QStringList{"o hull", "o turret"}));
        // Numbers run on through the file: the hull has four vertices, so the turret's first is 5.
        // The vertex and its coordinate carry the same number.
        QCOMPARE(linesStartingWith(obj, "f "),
                 (QStringList{"f 1/1 2/2 3/3", "f 1/1 3/3 4/4", "f 5/5 6/6 7/7"}));
        // Model space, fixed notation with six decimals; the child is 10 up.
        QCOMPARE(linesStartingWith(obj, "v ").at(5),
                 QStringLiteral("v 1.000000 11.000000 0.000000"));
        // The export turns v over again: the second vertex has (0.125, 0.25) in the model and is
        // written with 1 - 0.25 = 0.75.
        QCOMPARE(linesStartingWith(obj, "vt ").at(1), QStringLiteral("vt 0.125000 0.750000"));
        QVERIFY(!obj.contains('\r'));
    }

    // Past the first of the blocks that are made side by side (8,192 lines each): every line in
    // its place.
    void exportOfManyVerticesKeepsTheirOrder()
    {
        // 40,000 lines make five blocks of up to 8,192, the last one not full, so both the order
        // of the blocks and the short end are covered.
        const int n = 40000;
        fillFan(root, QStringLiteral("hull"), n);
        root->computeInfo();
        QVERIFY(root->saveOBJ(at(QStringLiteral("big.obj"))).isOk());
        QByteArray expected;
        char line[128];
        for (int i = 0; i < n; ++i)
            expected.append(line,
                            std::snprintf(line, sizeof line, "v %.6f %.6f 0.000000\n", double(i),
                                          double(i % 2)));
        // Uses float arithmetic for 1 - v before the value becomes a double, as the model's own
        // data are floats. The vt lines follow the v lines directly, so one contiguous text can be
        // searched for.
        for (int i = 0; i < n; ++i)
            expected.append(line,
                            std::snprintf(line, sizeof line, "vt %.6f %.6f\n",
                                          double(float(i) / 8.0f), double(1.0f - float(i) / 4.0f)));
        QVERIFY(read(QStringLiteral("big.obj")).contains(expected));
    }

    void exportFaces_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("coordinates"); // 0 none, 1 a texture's, 2 all zero
        QTest::addColumn<QList<uint>>("index");
        QTest::addColumn<QStringList>("faces");
        // The marker that ends one strip and begins another. It is not a vertex number and must
        // not reach the file.
        const uint restart = MESH_RESTART;
        QTest::newRow("no texture coordinates: positions only")
            << int(MESH_TRIANGLES) << 0 << QList<uint>{0, 1, 2, 2, 1, 3}
            << QStringList{"f 1 2 3", "f 3 2 4"};
        // What a file without vt lines reads as: written without them again.
        QTest::newRow("texture coordinates all zero")
            << int(MESH_TRIANGLES) << 2 << QList<uint>{0, 1, 2, 2, 1, 3}
            << QStringList{"f 1 2 3", "f 3 2 4"};
        // Every second triangle of a strip is drawn turned; the degenerate ones that join its
        // pieces draw nothing.
        QTest::newRow("strip triangles as drawn, restarts left out")
            << int(MESH_TRIANGLE_STRIP) << 1 << QList<uint>{0, 1, 2, 3, restart, restart, 1, 2, 3}
            << QStringList{"f 1/1 2/2 3/3", "f 3/3 2/2 4/4", "f 2/2 3/3 4/4"};
        // The windows of three are 0 1 2, then four with a repeated index, then 3 1 0. That last
        // one is at an odd place and is drawn turned as 1 3 0, which is "f 2 4 1". Skipped
        // triangles still count for the turning.
        QTest::newRow("strip joins left out")
            << int(MESH_TRIANGLE_STRIP) << 1 << QList<uint>{0, 1, 2, 2, 3, 3, 1, 0}
            << QStringList{"f 1/1 2/2 3/3", "f 2/2 4/4 1/1"};
        // Four vertices allow 0 to 3, so the triangle with index 4 is dropped whole and the one
        // after it is kept.
        QTest::newRow("indices beyond the vertices left out")
            << int(MESH_TRIANGLES) << 1 << QList<uint>{0, 1, 4, 0, 1, 2}
            << QStringList{"f 1/1 2/2 3/3"};
        // The export still succeeds and writes the part; only its f lines are missing.
        QTest::newRow("other index kinds have no faces")
            << 4 << 1 << QList<uint>{0, 1, 2} << QStringList{};
    }
    void exportFaces()
    {
        QFETCH(int, type);
        QFETCH(int, coordinates);
        QFETCH(QList<uint>, index);
        QFETCH(QStringList, faces);
        // Kind 2 starts without coordinates and then gets eight zeros, two for each of the four
        // vertices, so the list is present and complete but says nothing.
        fillFan(root, QStringLiteral("p"), 4, coordinates == 1);
        if (coordinates == 2)
            root->tcoord.assign(8, 0.0f);
        root->type = type;
        root->index.assign(index.begin(), index.end());
        QVERIFY(root->saveOBJ(at(QStringLiteral("f.obj"))).isOk());
        QCOMPARE(linesStartingWith(read(QStringLiteral("f.obj")), "f "), faces);
    }

    // Every corner names its normal, which the community's tools need: v/vt/vn, or v//vn
    // without texture coordinates (not a made-up vt); the numbers run on across parts.
    void exportNormals_data()
    {
        QTest::addColumn<bool>("textured");
        QTest::addColumn<QStringList>("faces");
        QTest::newRow("textured") << true
                                  << QStringList{"f 1/1/1 2/2/2 3/3/3", "f 1/1/1 3/3/3 4/4/4",
                                                 "f 5/5/5 6/6/6 7/7/7"};
        QTest::newRow("without texture coordinates")
            << false << QStringList{"f 1//1 2//2 3//3", "f 1//1 3//3 4//4", "f 5//5 6//6 7//7"};
    }
    void exportNormals()
    {
        QFETCH(bool, textured);
        QFETCH(QStringList, faces);
        fillFan(root, QStringLiteral("a"), 4, textured);
        // The second part is a sibling here, where other tests use a child, so the numbers must
        // run on along this link too.
        root->next = new Mesh;
        fillFan(root->next, QStringLiteral("b"), 3, textured);
        // The normals are set by hand, since a fan from fillFan() has none and would be written
        // without vn numbers.
        root->normal.assign(4, Vec3(0, 0, 1));
        root->next->normal = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
        QVERIFY(root->saveOBJ(at(QStringLiteral("n.obj"))).isOk());
        const QByteArray obj = read(QStringLiteral("n.obj"));
        QCOMPARE(linesStartingWith(obj, "f "), faces);
        const QStringList normals = linesStartingWith(obj, "vn ");
        QCOMPARE(normals.size(), 7);
        QCOMPARE(normals[0], QStringLiteral("vn 0.000000 0.000000 1.000000"));
        // Four normals belong to the first part, so number 5 counted from 0 is the second normal
        // of the other part.
        QCOMPARE(normals[5], QStringLiteral("vn 0.000000 1.000000 0.000000"));
        QCOMPARE(linesStartingWith(obj, "vt ").isEmpty(), !textured);
    }

    // The piece tree in the convention of the community's OBJ <-> S3O tools, in their file
    // units (twice the model's), read back as the tree it was:
    //   base (1, 2, 3) -- turret (0, 1, 0) -- gun (0.5, 0, 2)
    //                  -- flare (0, 0, 4), no faces
    void piecesRoundTrip()
    {
        fillFan(root, QStringLiteral("base"), 4);
        root->pos = Vec3(1, 2, 3);
        // The second texture is 0, so only the first has pixels. The names in texSource are what
        // the t1 and t2 fields are written from.
        root->tex = {Gpu::current()->createTexture(testPicture()), 0};
        // A comma separates the fields in an object's name, so the one in the second file name is
        // written as _ and comes back that way.
        root->texSource = {{QStringLiteral("Arm_color.dds"), 1},
                           {QStringLiteral("Arm,other.dds"), 0}};
        // All lengths double in the file: radius 8 is written as r=16, height 6.5 as h=13 and the
        // middle (0, 3, 0.25) as 0, 6, 0.5.
        root->unitBounds = UnitBounds{8, 6.5f, Vec3(0, 3, 0.25f)};
        root->child = new Mesh;
        fillFan(root->child, QStringLiteral("turret"), 3);
        root->child->pos = Vec3(0, 1, 0);
        root->child->child = new Mesh;
        fillFan(root->child->child, QStringLiteral("gun"), 3);
        root->child->child->pos = Vec3(0.5f, 0, 2);
        root->child->next = new Mesh;
        root->child->next->name = QStringLiteral("flare");
        root->child->next->pos = Vec3(0, 0, 4);
        for (Mesh* p : {root->child, root->child->child})
            p->flag |= SURFACE_SHARE_TEXTURES;
        root->computeInfo();
        // With {true} the names carry the fields of the pieces; the tests above that call
        // saveOBJ() get plain names.
        QVERIFY(writeOBJ(*root, at(QStringLiteral("pieces.obj")), {true}).isOk());
        const QByteArray obj = read(QStringLiteral("pieces.obj"));
        // Written level by level, so flare stands before gun, which lies deeper. Offsets are
        // relative to the parent and doubled, an empty p= marks the root, and e=1 stands on the
        // piece that has no faces.
        QCOMPARE(linesStartingWith(obj, "o "),
                 (QStringList{"o base,ox=2,oy=4,oz=6,p=,t1=Arm_color.dds,t2=Arm_other.dds,h=13,"
                              "r=16,mx=0,my=6,mz=0.5",
                              "o turret,ox=0,oy=2,oz=0,p=base", "o flare,ox=0,oy=0,oz=8,p=base,e=1",
                              "o gun,ox=1,oy=0,oz=4,p=turret"}));
        // Model space in file units: the gun's first vertex is at 2 * (1.5, 3, 5).
        QCOMPARE(linesStartingWith(obj, "v ").at(7),
                 QStringLiteral("v 3.000000 6.000000 10.000000"));

        QVERIFY(root->loadOBJ(at(QStringLiteral("pieces.obj"))).isOk());
        QCOMPARE(root->name, QStringLiteral("base"));
        QCOMPARE(root->pos, Vec3(1, 2, 3));
        QVERIFY(root->child && root->child->name == QStringLiteral("turret"));
        QCOMPARE(root->child->pos, Vec3(0, 1, 0));
        QVERIFY(root->child->next && root->child->next->name == QStringLiteral("flare"));
        QCOMPARE(root->child->next->pos, Vec3(0, 0, 4));
        QVERIFY(root->child->child && root->child->child->name == QStringLiteral("gun"));
        QCOMPARE(root->child->child->pos, Vec3(0.5f, 0, 2));
        QVERIFY(!root->next && !root->child->child->child);
        // The file has 2 * (2.5, 4, 5) for this vertex. Halving it and taking off the offsets
        // (1.5, 3, 5) gives back the piece's own (1, 1, 0).
        QCOMPARE(root->child->child->vertex[1], Vec3(1, 1, 0));
        QCOMPARE(root->unitBounds, (UnitBounds{8, 6.5f, Vec3(0, 3, 0.25f)}));
        QCOMPARE(root->texSource.size(), size_t(2));
        QCOMPARE(root->texSource[0].name, QStringLiteral("Arm_color.dds"));
        // The stamp written into the model by hand was 1. After loading it belongs to the new
        // texture, so the name is tied to the picture as it was read.
        QCOMPARE(root->texSource[0].stamp, Gpu::current()->textureStamp(root->tex[0]));
        QCOMPARE(root->texSource[1], (TextureSource{QStringLiteral("Arm_other.dds"), 0}));
        // The parts drawn with the root's picture share it again.
        QVERIFY(root->child->tex.empty() && (root->child->flag & SURFACE_SHARE_TEXTURES));
    }

    // A name that is not wholly a piece line is a name as any other, and the file a chain.
    void piecesOnlyWhenEveryFieldParses_data()
    {
        QTest::addColumn<QByteArray>("second");
        QTest::newRow("a number that is none") << QByteArray("o b,ox=1,oy=x,oz=0,p=a");
        QTest::newRow("no parent field") << QByteArray("o b,ox=1,oy=0,oz=0");
        QTest::newRow("an unknown parent") << QByteArray("o b,ox=1,oy=0,oz=0,p=c");
        QTest::newRow("its own parent") << QByteArray("o b,ox=1,oy=0,oz=0,p=b");
        QTest::newRow("an item without =") << QByteArray("o b,ox=1,oy=0,oz=0,p=a,big");
    }
    void piecesOnlyWhenEveryFieldParses()
    {
        QFETCH(QByteArray, second);
        // The first name alone would be a valid root piece, so it is the second one that decides
        // for the whole file.
        QVERIFY(load("o a,ox=0,oy=0,oz=0,p=\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n" + second
                     + "\nf 1 2 3\n")
                    .isOk());
        // The text after "o " is kept whole as the name, commas included, and the fields are not
        // half applied.
        QCOMPARE(root->name, QStringLiteral("a,ox=0,oy=0,oz=0,p="));
        QVERIFY(root->child && root->child->name == QString::fromLatin1(second.mid(2)));
        // An unchanged 1 shows that the coordinates were not halved as they are for a file of
        // pieces.
        QCOMPARE(root->child->vertex[1], Vec3(1, 0, 0));
    }

    void exportMaterialNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("mtl");
        QTest::addColumn<QStringList>("objects");
        // Each material has the part's colour; the parts hold copies of one picture, which is
        // written once, under the first part's name.
        const QString white = QStringLiteral("Kd 1.000000 1.000000 1.000000");
        // The picture's name is the OBJ's base name, a dash and the material's name, so exports of
        // different models into one folder keep apart.
        QTest::newRow("part name, image beside the OBJ")
            << QStringList{"hull"} << QStringList{"newmtl hull", white, "map_Kd tank-hull.png"}
            << QStringList{"o hull"};
        // "HULL" counts as a repetition of "hull" although the case differs, and gets a number
        // too. The o lines keep the plain names; only the materials have to be unique.
        QTest::newRow("repeated names get their own materials")
            << QStringList{"hull", "hull", "HULL"}
            << QStringList{"newmtl hull",   white, "map_Kd tank-hull.png",
                           "newmtl hull_2", white, "map_Kd tank-hull.png",
                           "newmtl HULL_3", white, "map_Kd tank-hull.png"}
            << QStringList{"o hull", "o hull", "o HULL"};
        // The numbers count from 0, and the made-up name is used for the object as well as for the
        // material.
        QTest::newRow("unnamed parts: mtl and a number")
            << QStringList{"", ""} << QStringList{"newmtl mtl0", white, "map_Kd tank-mtl0.png",
                                                  "newmtl mtl1", white, "map_Kd tank-mtl0.png"}
            << QStringList{"o mtl0", "o mtl1"};
        QTest::newRow("spaces and controls become _, paths stay in the folder")
            << QStringList{"big gun\t1", "../../x"}
            << QStringList{"newmtl big_gun_1", white, "map_Kd tank-big_gun_1.png",
                           "newmtl ../../x",   white, "map_Kd tank-big_gun_1.png"}
            << QStringList{"o big_gun_1", "o ../../x"};
    }
    void exportMaterialNames()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, mtl);
        QFETCH(QStringList, objects);
        Mesh* last = nullptr;
        for (const QString& name : names) {
            // The first name goes to the root, which init() left empty; the others are chained
            // behind it as siblings. Each part has a texture of its own with equal pixels.
            Mesh* part = last ? new Mesh : root;
            part->name = name;
            part->tex.push_back(Gpu::current()->createTexture(testPicture()));
            if (last)
                last->next = part;
            last = part;
        }
        QVERIFY(QDir(folder->path()).mkpath(QStringLiteral("out")));
        QVERIFY(root->saveOBJ(at(QStringLiteral("out/tank.obj"))).isOk());
        const QByteArray text = read(QStringLiteral("out/tank.mtl"));
        QCOMPARE(QString::fromLatin1(text).split('\n', Qt::SkipEmptyParts), mtl);
        QCOMPARE(linesStartingWith(read(QStringLiteral("out/tank.obj")), "o "), objects);
        // Seven characters are "map_Kd " with its space; the rest is a file name relative to the
        // OBJ's folder. The saved image is compared directly, unmirrored, because an image file
        // has its first row at the top.
        for (const QString& line : linesStartingWith(text, "map_Kd "))
            QCOMPARE(QImage(at("out/" + line.mid(7))), testPicture());
        // The export goes into the subfolder "out", so a file found one level up would mean that a
        // name with ".." had left that folder.
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{});
    }

    void exportSharedMaterial()
    {
        twoParts();
        root->flag |= SURFACE_SHARE_TEXTURES;
        root->child->flag |= SURFACE_SHARE_TEXTURES;
        root->tex.push_back(Gpu::current()->createTexture(testPicture()));
        QVERIFY(root->saveOBJ(at(QStringLiteral("tank.obj"))).isOk());
        // One material serves both parts, and its picture has only the OBJ's name, since it
        // belongs to no single part.
        QCOMPARE(read(QStringLiteral("tank.mtl")),
                 QByteArray("newmtl Material\nKd 1.000000 1.000000 1.000000\nmap_Kd tank.png\n"));
        QCOMPARE(linesStartingWith(read(QStringLiteral("tank.obj")), "usemtl "),
                 (QStringList{"usemtl Material", "usemtl Material"}));
        QCOMPARE(QImage(at(QStringLiteral("tank.png"))), testPicture());
    }

    // Each part is written with the textures it is drawn with: a part that does not share keeps
    // its own material beside the shared one, and one that shares uses the root's picture even
    // when the root's own bit is clear.
    void exportSharingPartByPart()
    {
        twoParts();
        root->child->flag |= SURFACE_SHARE_TEXTURES;
        root->tex.push_back(Gpu::current()->createTexture(testPicture()));
        QVERIFY(root->saveOBJ(at(QStringLiteral("tank.obj"))).isOk());
        // The hull's own texture is a copy of the root's picture: one file for both.
        QCOMPARE(read(QStringLiteral("tank.mtl")),
                 QByteArray("newmtl Material\nKd 1.000000 1.000000 1.000000\nmap_Kd tank.png\n"
                            "newmtl hull\nKd 1.000000 1.000000 1.000000\nmap_Kd tank.png\n"));
        QCOMPARE(linesStartingWith(read(QStringLiteral("tank.obj")), "usemtl "),
                 (QStringList{"usemtl hull", "usemtl Material"}));
        QCOMPARE(QImage(at(QStringLiteral("tank.png"))), testPicture());
    }

    // The same picture on the same faces after export and import, and the image file is the
    // picture the right way up.
    void exportImportRoundTrip()
    {
        write(QStringLiteral("a.mtl"), "newmtl skin\nmap_Kd skin.png\n");
        QVERIFY(testPicture().save(at(QStringLiteral("skin.png"))));
        QVERIFY(load("mtllib a.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.75\nvt 0.5 0\nvt 1 "
                     "0.5\nusemtl skin\no skin\nf 1/1 2/2 3/3\n")
                    .isOk());
        // Kept aside because loading the copy replaces the root's lists and textures.
        const std::vector<float> tcoord = root->tcoord;
        const QImage picture = Gpu::current()->textureImage(root->tex[0]);
        QVERIFY(root->saveOBJ(at(QStringLiteral("copy.obj"))).isOk());
        // The import keeps 1 - 0.75 = 0.25 and the export writes 1 - 0.25, so the file has its
        // first value again.
        QCOMPARE(linesStartingWith(read(QStringLiteral("copy.obj")), "vt ").first(),
                 QStringLiteral("vt 0.250000 0.750000"));
        QCOMPARE(QImage(at(QStringLiteral("copy-skin.png"))), testPicture());

        QVERIFY(root->loadOBJ(at(QStringLiteral("copy.obj"))).isOk());
        // An exact comparison is possible because 0.25, 0.5 and 1 have exact floats and fit into
        // six decimals.
        QCOMPARE(root->tcoord, tcoord);
        QCOMPARE(Gpu::current()->textureImage(root->tex[0]), picture);
    }

    void exportNeverOverwritesTheModelsFiles_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("kept");
        // Exporting the part "skin" to m.obj would write its picture to m-skin.png, which is the
        // very file the texture was read from.
        QTest::newRow("its texture") << QString("m.obj") << QString("m-skin.png");
        QTest::newRow("its model file") << QString("src.obj") << QString("src.obj");
        // The library takes the OBJ's base name, so lib.obj itself is free while the lib.mtl
        // beside it is the one the model was read from.
        QTest::newRow("its material library") << QString("lib.obj") << QString("lib.mtl");
    }
    void exportNeverOverwritesTheModelsFiles()
    {
        QFETCH(QString, target);
        QFETCH(QString, kept);
        write(QStringLiteral("lib.mtl"), "newmtl skin\nmap_Kd m-skin.png\n");
        QVERIFY(testPicture().save(at(QStringLiteral("m-skin.png"))));
        write(QStringLiteral("src.obj"),
              "mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl skin\no skin\nf 1 2 3\n");
        QVERIFY(root->load(at(QStringLiteral("src.obj"))).isOk());
        // The old bytes are taken before the export, so a refusal that comes only after the file
        // has been opened for writing would show as well.
        const QByteArray before = read(kept);
        const Outcome outcome = root->saveOBJ(at(target));
        QVERIFY(outcome.isFailed());
        QVERIFY(outcome.message.contains(kept));
        QCOMPARE(read(kept), before);
    }

    void exportFailureIsReported()
    {
        twoParts();
        const Outcome outcome = root->saveOBJ(at(QStringLiteral("no/such/folder/tank.obj")));
        QVERIFY(outcome.isFailed());
        // The folder does not exist, so neither file can be made, and the message names the
        // library instead of the OBJ.
        QVERIFY(outcome.message.contains(QStringLiteral("tank.mtl")));
    }

    // Real files written by other programs.
    void corpus_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("textured");
        // The first number is the parts and the second the parts with a picture; the spider is the
        // one row here whose images must be found.
        QTest::newRow("spider") << QString("assimp/spider.obj") << 19 << 19;
        QTest::newRow("regr01") << QString("assimp/regr01.obj") << 55 << 0;
        QTest::newRow("concave polygon") << QString("assimp/concave_polygon.obj") << 1 << 0;
        QTest::newRow("segment") << QString("assimp-nonbsd/segment.obj") << 1 << 0;
        QTest::newRow("cloakpad") << QString("zk-tools/cloakpad.obj") << 6 << 0;
        QTest::newRow("spot") << QString("ajc/spot__vt_no_vn.obj") << 1 << 0;
        QTest::newRow("suzanne") << QString("ajc/suzanne__quads_vn.obj") << 1 << 0;
    }
    void corpus()
    {
        QFETCH(QString, file);
        QFETCH(int, parts);
        QFETCH(int, textured);
        const QString path = QStringLiteral(VELDRIMAX_CORPUS_DIR "/obj/") + file;
        VELDRIMAX_REQUIRE_CORPUS_FILE(path);
        QVERIFY(root->loadOBJ(path).isOk());
        int count = 0, texturedCount = 0;
        for (Mesh* part : partsOf(root)) {
            ++count;
            // A comparison adds 0 or 1 to the count. at() throws on an empty list where [] would
            // read past it, so a part without a texture entry is noticed.
            texturedCount += part->tex.at(0) != 0;
            // Real files too must come out with one vertex per corner and whole triangles,
            // whatever polygons they hold.
            QCOMPARE(part->vertex.size(), part->index.size());
            QCOMPARE(part->index.size() % 3, size_t(0));
            for (uint32_t i : part->index)
                QVERIFY(i < part->vertex.size());
        }
        QCOMPARE(count, parts);
        QCOMPARE(texturedCount, textured);
    }
};

// QImage and the in-memory textures work without a window system, so a QCoreApplication is enough
// for the whole suite.
QTEST_GUILESS_MAIN(TestObj)
#include "tst_obj.moc"
