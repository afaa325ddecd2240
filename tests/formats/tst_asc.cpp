/*
 * Feeds short ASC texts, and two corpus files, to Mesh::loadASC and compares the resulting parts,
 * vertices, indices and outcome with values worked out by hand. The texts go through load(), which
 * writes them to a temporary folder and reads them back into a Mesh local to the test, so no model
 * carries over between cases. Qt Test runs a slot once per row of the slot with the same name plus
 * _data. The expected coordinates depend on the target size 10 that load() passes: changing it
 * means recomputing them.
 */
#include "support/corpus.h"
#include "support/readercheck.h"

#include "mesh/mesh.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

class TestASC : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    // The fixed name scene.asc matters to the tests of failed and partial loads, which look for it
    // in the outcome's message.
    Outcome load(Mesh& root, const QByteArray& text)
    {
        return root.loadASC(writeFile(folder.path(), "scene.asc", text), 10.0f);
    }

    // Vertices spanning (0, 0, 0) to (3, 4, 0): a diagonal of 5, so the size 10 doubles them.
    static QByteArray rightTriangle(const QByteArray& name)
    {
        return "Named object: " + name
            + "\n"
              "Tri-mesh, Vertices: 3     Faces: 1\n"
              "Vertex list:\n"
              "Vertex 0: X: 0 Y: 0 Z: 0\n"
              "Vertex 1: X: 3 Y: 0 Z: 0\n"
              "Vertex 2: X: 3 Y: 4 Z: 0\n"
              "Face list:\n"
              "Face 0: A:0 B:1 C:2 AB:1 BC:1 CA:1\n";
    }

private slots:
    void objectNameKeepsItsQuotesUpperCased()
    {
        Mesh root;
        QVERIFY(load(root, rightTriangle("\"Box01\"")).isOk());
        QCOMPARE(root.name, QString("\"BOX01\""));
        QCOMPARE(root.type, int(MESH_TRIANGLES));
        QCOMPARE(root.flag, 0x15u);
    }

    void scaledToTheDiagonal()
    {
        Mesh root;
        QVERIFY(load(root, rightTriangle("T")).isOk());
        // The scale is 10 / 5 = 2, so (3, 4, 0) becomes (6, 8, 0).
        QCOMPARE(root.vertex, (std::vector<Vec3>{{0, 0, 0}, {6, 0, 0}, {6, 8, 0}}));
        QCOMPARE(root.index, (std::vector<uint32_t>{0, 1, 2}));
        // The text holds no normals, so they have to come from the winding: (3, 0, 0) x (3, 4, 0)
        // = (0, 0, 12), which is (0, 0, 1) at unit length, once per vertex.
        QCOMPARE(root.normal, (std::vector<Vec3>(3, Vec3(0, 0, 1))));
        QVERIFY(root.tcoord.empty());
    }

    // Both objects name their corners 0 1 2: each counts from its own first vertex, and every
    // corner gets a vertex of its own.
    void objectsNumberTheirOwnVertices()
    {
        // The extra face line follows the second object's text and so belongs to that object,
        // although its header announces one face. Its corners 2 1 0 become vertices 3 to 5, copies
        // of vertices 2, 1 and 0.
        Mesh root;
        QVERIFY(
            load(root, rightTriangle("First") + rightTriangle("Second") + "Face 1: A:2 B:1 C:0\n")
                .isOk());
        QCOMPARE(root.name, QString("FIRST"));
        // Objects become siblings linked through next, in file order, not children of the first.
        QVERIFY(root.next && !root.child);
        Mesh* second = root.next;
        QCOMPARE(second->name, QString("SECOND"));
        QCOMPARE(root.vertex.size(), size_t(3));
        QCOMPARE(
            second->vertex,
            (std::vector<Vec3>{{0, 0, 0}, {6, 0, 0}, {6, 8, 0}, {6, 8, 0}, {6, 0, 0}, {0, 0, 0}}));
        QCOMPARE(second->index, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(second->flag, 0x15u);
    }

    // Each row spells the same triangle differently, so lineForms() can expect one result for them
    // all. In the last row the dashes and vertex 1 share a line without a break between them:
    // exactly 1023 dashes put the word Vertex at the start of the next piece read.
    void lineForms_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("lowercase keywords")
            << QByteArray("named object: t\nvertex 0: x: 0 y: 0 z: 0\nvertex 1: x: 3 y: 0 z: 0\n"
                          "vertex 2: x: 3 y: 4 z: 0\nface 0: a:0 b:1 c:2\n");
        // The page line between two vertices and the material and smoothing lines at the end must
        // be passed over without ending the object or disturbing its numbering.
        QTest::newRow("CRLF, no space after the colon") << QByteArray(
            "Named object: \"T\"\r\nVertex list:\r\nVertex 0:  X:0.0     Y:0     Z:0\r\n"
            "Vertex 1:  X:3.0     Y:0     Z:0\r\nPage 2\r\n"
            "Vertex 2:  X:3     Y:4.0     Z:0.0\r\n"
            "Face list:\r\nFace 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\r\n"
            "Material:\"r6g16b255a0\"\r\nSmoothing:  1\r\n");
        QTest::newRow("tabs and a plus sign")
            << QByteArray("Named object: T\nVertex 0: X: 0 Y: 0 Z: 0\nVertex 1: X: \t+3 Y: 0 Z: 0\n"
                          "Vertex 2: X: 3 Y: 4 Z: 0\nFace 0: A: 0 B: 1 C: 2\n");
        // The rest of a line longer than 1023 bytes is read as a line of its own.
        QTest::newRow("long line") << QByteArray("Named object: T\nVertex 0: X: 0 Y: 0 Z: 0\n")
                + QByteArray(1023, '-')
                + "Vertex 1: X: 3 Y: 0 Z: 0\nVertex 2: X: 3 Y: 4 Z: 0\n"
                  "Face 0: A:0 B:1 C:2\n";
    }
    void lineForms()
    {
        QFETCH(QByteArray, text);
        Mesh root;
        QVERIFY(load(root, text).isOk());
        QCOMPARE(root.vertex, (std::vector<Vec3>{{0, 0, 0}, {6, 0, 0}, {6, 8, 0}}));
    }

    // The value of a key is the first non-empty token after the token that begins with it.
    void valuesFollowTheirKeys_data()
    {
        QTest::addColumn<QByteArray>("vertexLine");
        QTest::addColumn<Vec3>("expected");
        // The number after Vertex is not used for lookup: both vertices of the test are called 9,
        // yet the face reaches them as 0 and 1, by their order.
        QTest::newRow("keys in order") << QByteArray("Vertex 9: X: 1 Y: 2 Z: 3") << Vec3(1, 2, 3);
        // Z is expected to be 0 as well, although the line holds Z: 3: once Y is missing, the
        // field after it is not picked up either.
        QTest::newRow("missing key reads 0") << QByteArray("Vertex 9: X: 1 Z: 3") << Vec3(1, 0, 0);
        QTest::newRow("trailing fields")
            << QByteArray("Vertex 9: X: 1 Y: 2 Z: 3 U: 7 V: 8") << Vec3(1, 2, 3);
    }
    void valuesFollowTheirKeys()
    {
        QFETCH(QByteArray, vertexLine);
        QFETCH(Vec3, expected);
        // The second vertex is built from the expected value, not from the line under test. A
        // misread line therefore also changes the scale: reading Z as 3 in the second row would
        // give a diagonal of about 10.4 instead of 10.
        Mesh root;
        // A second vertex far away keeps the scale at 1: a diagonal of 10.
        QVERIFY(load(root,
                     "Named object: T\n" + vertexLine
                         + "\nVertex 9: X: " + QByteArray::number(expected.x)
                         + " Y: " + QByteArray::number(expected.y + 10)
                         + " Z: " + QByteArray::number(expected.z) + "\nFace 0: A:0 B:0 C:1\n")
                    .isOk());
        // Corner A of the face names vertex 0, so the first vertex of the model is the one from
        // the line under test.
        QCOMPARE(root.vertex[0], expected);
    }

    void faceBeyondTheListIsDropped()
    {
        Mesh root;
        // With three vertices the valid numbers are 0 to 2. The added faces try the first number
        // past the end, a negative one, and one too large for 64 bits, which must not wrap round
        // to a valid index.
        const Outcome outcome = load(root,
                                     rightTriangle("T")
                                         + "Face 1: A:0 B:1 C:3\nFace 2: A:-1 B:0 C:1\n"
                                           "Face 3: A:0 B:99999999999999999999 C:1\n");
        QCOMPARE(outcome.status, Outcome::Partial);
        QVERIFY(outcome.message.contains("scene.asc"));
        // The good face survives: bad faces make the load partial, not failed.
        QCOMPARE(root.index, (std::vector<uint32_t>{0, 1, 2}));
        QCOMPARE(modelProblem(&root), QString());
    }

    // A single point has a diagonal of 0, and 10 / 0 gives no usable scale, so the coordinates
    // must come through unchanged. The face names the point three times and gets three vertices.
    void modelWithoutExtentIsNotScaled()
    {
        Mesh root;
        QVERIFY(
            load(root, "Named object: P\nVertex 0: X: 1 Y: 2 Z: 3\nFace 0: A:0 B:0 C:0\n").isOk());
        QCOMPARE(root.vertex, (std::vector<Vec3>(3, Vec3(1, 2, 3))));
    }

    void verticesBeforeTheFirstObjectCount()
    {
        Mesh root;
        // The loose vertex widens the box to a diagonal of 20 and is not the object's vertex 0.
        QVERIFY(
            load(root, "Vertex 0: X: -9 Y: -12 Z: 0\nFace 0: A:0 B:0 C:0\n" + rightTriangle("T"))
                .isOk());
        // The face ahead of the first object must not create a part of its own.
        QVERIFY(!root.next);
        // The box runs from (-9, -12, 0) to (3, 4, 0), with sides 12 and 16, so the scale is 10 /
        // 20 = 0.5. The origin stays where it is: the model is scaled but not moved to the centre
        // of its box.
        QCOMPARE(root.vertex, (std::vector<Vec3>{{0, 0, 0}, {1.5f, 0, 0}, {1.5f, 2, 0}}));
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("no object") << QByteArray("Vertex 0: X: 1 Y: 2 Z: 3\n");
        QTest::newRow("empty") << QByteArray();
        // The length is given because the data starts with a zero byte: without it QByteArray
        // would stop there and the row would repeat the empty one. It is 4 bytes plus the 12 of
        // the words.
        QTest::newRow("binary") << QByteArray("\0\xff\n\0NAMED OBJECT", 16);
    }
    void failures()
    {
        QFETCH(QByteArray, text);
        Mesh root;
        // Gives the model something to lose, so that a reader that clears it before knowing the
        // text is usable gets caught.
        root.name = "previous";
        const Outcome outcome = load(root, text);
        QVERIFY(outcome.isFailed());
        QVERIFY(outcome.message.contains("scene.asc"));
        // The model that was there stays.
        QVERIFY(root.name == "previous" && root.vertex.empty() && !root.next);
    }

    void missingFileLeavesTheModel()
    {
        Mesh root;
        root.name = "kept";
        // Calls loadASC directly, since load() would create the file first.
        const Outcome outcome = root.loadASC(QDir(folder.path()).filePath("absent.asc"), 10.0f);
        QVERIFY(outcome.isFailed());
        QCOMPARE(root.name, QString("kept"));
    }

    void corpus_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("vertices"); // of the first part: three per face
        // A cube has 6 sides of 2 triangles, and 12 faces with 3 vertices of their own make 36.
        QTest::newRow("cube01") << "t3d/cube01.asc" << 1 << 36;
        QTest::newRow("car01, page lines between records") << "t3d/car01.asc" << 1 << 3 * 573;
    }
    void corpus()
    {
        QFETCH(QString, file);
        QFETCH(int, parts);
        QFETCH(int, vertices);
        const QString path = QStringLiteral(VELDRIMAX_CORPUS_DIR "/asc/") + file;
        VELDRIMAX_REQUIRE_CORPUS_FILE(path);
        Mesh root;
        const Outcome outcome = root.loadASC(path, 10.0f);
        QVERIFY2(outcome.isOk(), qPrintable(outcome.message));
        QCOMPARE(modelProblem(&root), QString());
        QCOMPARE(countParts(&root), parts);
        QCOMPARE(int(root.vertex.size()), vertices);
    }
};

// Runs the slots with a QCoreApplication, so no display is needed. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestASC)
#include "tst_asc.moc"
