/*
 * Tests how Mesh reads 3DO models, on small files built in memory and on a set of game models. A
 * tree of Piece values becomes bytes through file3do or Writer3DO, and some tests then overwrite
 * one field with put32 at an offset taken from recordOf, which needs chain to have run first. The
 * bytes reach the reader through load, as a file in the temporary folder, or through
 * readFromBuffer, at a chosen offset. The tests then compare the Outcome (ok, Partial or Failed)
 * with the tree that was kept, using countParts for its size and modelProblem, empty when nothing
 * is wrong, for its consistency.
 */
#include "support/corpus.h"
#include "support/readercheck.h"
#include "support/writer3do.h"

#include "mesh/mesh.h"

#include <QBuffer>
#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

namespace {

Outcome readFromBuffer(Mesh& root, const QByteArray& bytes, qint64 at)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The device's position is what tells read3DOPiece where the root record starts, so this seek
    // has to come before the call.
    buffer.seek(at);
    return root.read3DOPiece(&buffer);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows its
// namesake fetches. They share one object and so one folder, which is why helpers such as load
// stay outside the slots section.
class Test3DO : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    Outcome load(Mesh& root, const QByteArray& bytes)
    {
        // Each call writes the same file name again, so a test can load twice in a row, and the
        // message checks can look for "unit.3do".
        return root.load3DO(writeFile(folder.path(), "unit.3do", bytes));
    }

private slots:
    // Mirrored front to back as the game reads them: z is negated.
    void positionsAreFixedPoint()
    {
        Piece base = triangle("base");
        // ONE is 1.0 in the file's fixed point, so -2 * ONE is read as z = -2 and negated to 2. In
        // the vertex below, -ONE / 4 gives y = -0.25 and ONE / 2 gives z = -0.5.
        base.pos = {ONE, 0, -2 * ONE};
        base.vertices[1] = {2 * ONE, -ONE / 4, ONE / 2};
        Mesh root;
        QVERIFY(load(root, file3do(base)).isOk());
        QCOMPARE(root.name, QString("base"));
        QCOMPARE(root.pos, Vec3(1, 0, 2));
        QCOMPARE(root.vertex[1], Vec3(2, -0.25f, -0.5f));
        QCOMPARE(root.normal.size(), size_t(3));
        // Two coordinates for each of the three vertices.
        QCOMPARE(root.tcoord.size(), size_t(6));
        QCOMPARE(root.tex.size(), size_t(2));
        // The GLSL bit is masked out, so the comparison holds whether or not the reader sets it.
        QCOMPARE(root.flag & ~SURFACE_GLSL, 0x11Du);
    }

    void polygonsBecomeFans_data()
    {
        QTest::addColumn<std::vector<int>>("numbers");
        QTest::addColumn<std::vector<uint32_t>>("index");
        // The mirrored z turns the file's order round.
        QTest::newRow("triangle") << std::vector<int>{2, 1, 0} << std::vector<uint32_t>{2, 0, 1};
        // A face of n corners gives n - 2 triangles around its first corner, each with its last
        // two corners swapped: 4 5 6 7 becomes (4, 6, 5) and (4, 7, 6).
        QTest::newRow("quad") << std::vector<int>{4, 5, 6, 7}
                              << std::vector<uint32_t>{4, 6, 5, 4, 7, 6};
        QTest::newRow("pentagon") << std::vector<int>{0, 1, 2, 3, 4}
                                  << std::vector<uint32_t>{0, 2, 1, 0, 3, 2, 0, 4, 3};
        QTest::newRow("line adds nothing") << std::vector<int>{0, 1} << std::vector<uint32_t>{};
        QTest::newRow("point adds nothing") << std::vector<int>{3} << std::vector<uint32_t>{};
    }
    void polygonsBecomeFans()
    {
        QFETCH(std::vector<int>, numbers);
        QFETCH(std::vector<uint32_t>, index);
        // Eight vertices cover the highest number used in the rows, 7. Their x is their own
        // number, so no two of them coincide.
        Piece piece{"p", {}, std::vector<std::array<int32_t, 3>>(8), {numbers}, {}, {}};
        for (int k = 0; k < 8; ++k)
            piece.vertices[k] = {k * ONE, (k % 3) * ONE, (k % 2) * ONE};
        Mesh root;
        QVERIFY(load(root, file3do(piece)).isOk());
        QCOMPARE(root.index, index);
    }

    void childAndSibling()
    {
        Writer3DO writer;
        Piece base =
            triangle("base", {triangle("turret", {triangle("barrel")}), triangle("flare")});
        // Pieces in one chain are siblings, so wing becomes the root's next and not its child.
        writer.chain({base, triangle("wing")});
        Mesh root;
        QVERIFY(load(root, writer.bytes).isOk());
        QCOMPARE(root.name, QString("base"));
        QVERIFY(root.child && root.next);
        QCOMPARE(root.child->name, QString("turret"));
        QCOMPARE(root.child->child->name, QString("barrel"));
        QCOMPARE(root.child->next->name, QString("flare"));
        QCOMPARE(root.next->name, QString("wing"));
        QVERIFY(!root.next->next && !root.next->child);
        QCOMPARE(countParts(&root), 5);
        // This fits numbering from 0 with children before siblings: base 0, turret 1, barrel 2,
        // flare 3, wing 4.
        QCOMPARE(root.next->ID, 4);
    }

    // Vertex numbers are unsigned, as the game reads them: 0x8001 is vertex 32769. A triangle
    // naming a vertex the piece does not have is left out.
    void vertexNumbersAreUnsigned()
    {
        Piece piece = triangle("p");
        // The piece has three vertices, so the first face is lost whole. The second splits into
        // (0, 2, 1) and (0, 0x8001, 2), and just the latter goes: the check is made for each
        // triangle, not for the face.
        piece.primitives = {{0, 1, 0x8001}, {0, 1, 2, 0x8001}};
        Mesh root;
        const Outcome outcome = load(root, file3do(piece));
        QCOMPARE(outcome.status, Outcome::Partial);
        QVERIFY(outcome.message.contains("unit.3do"));
        QCOMPARE(root.index, (std::vector<uint32_t>{0, 2, 1}));

        // 0x8002 vertices make 0x8001 the last valid number. The second load goes into the same
        // Mesh, so the nine indices also show that the earlier ones were replaced, not added to.
        piece.vertices.resize(0x8002);
        piece.vertices[0x8001] = {0, 0, ONE};
        QVERIFY(load(root, file3do(piece)).isOk());
        QCOMPARE(root.index, (std::vector<uint32_t>{0, 0x8001, 1, 0, 2, 1, 0, 0x8001, 2}));
    }

    void defaultAnimationIsCleared()
    {
        Mesh root;
        // Values a fresh Mesh might not hold are set first, so that the checks below prove the
        // read itself resets them.
        root.animFlags = ANIM_ROTATION | ANIM_TRANSLATION_SINUS;
        root.angle1 = Vec3(1, 2, 3);
        root.translateW = 4;
        QVERIFY(readFromBuffer(root, file3do(triangle("p")), 0).isOk());
        QCOMPARE(root.animFlags, uint8_t(0));
        QCOMPARE(root.angle1, Vec3());
        QCOMPARE(root.translateW, 0.0f);
    }

    // Links that lead back to a piece already read end their branch. The root lies at offset 8
    // so that a link can point back to it (offset 0 means "none").
    void loopsEndTheirBranch_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<int>("field"); // 44: sibling, 48: child
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<int>("parts");
        QTest::newRow("sibling offset pointing back to the root")
            << QByteArray("base") << 44 << QByteArray("base") << 2;
        QTest::newRow("child that is its own child")
            << QByteArray("turret") << 48 << QByteArray("turret") << 2;
        QTest::newRow("child whose sibling is the root")
            << QByteArray("turret") << 44 << QByteArray("base") << 2;
        QTest::newRow("two pieces as each other's child")
            << QByteArray("turret") << 48 << QByteArray("base") << 2;
    }
    void loopsEndTheirBranch()
    {
        QFETCH(QByteArray, from);
        QFETCH(int, field);
        QFETCH(QByteArray, to);
        QFETCH(int, parts);
        Writer3DO writer(8);
        writer.chain({triangle("base", {triangle("turret")})});
        // The link is bent after writing, since a Piece tree cannot express a loop. Both real
        // pieces are still read once, hence 2 parts in every row.
        writer.put32(writer.recordOf[from] + field, writer.recordOf[to]);
        Mesh root;
        const Outcome outcome = readFromBuffer(root, writer.bytes, 8);
        QCOMPARE(outcome.status, Outcome::Partial);
        QCOMPARE(countParts(&root), parts);
        QCOMPARE(root.name, QString("base"));
        QCOMPARE(modelProblem(&root), QString());
    }

    void dataOutsideTheFile_data()
    {
        QTest::addColumn<QByteArray>("piece");
        QTest::addColumn<int>("field");
        QTest::addColumn<uint>("value");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("parts");
        // Far past the end of these small files when taken as unsigned, and -256, before their
        // start, when taken as signed.
        const uint outside = 0xFFFFFF00u;
        QTest::newRow("root name")
            << QByteArray("base") << 28 << outside << int(Outcome::Failed) << 1;
        QTest::newRow("root vertices")
            << QByteArray("base") << 36 << outside << int(Outcome::Failed) << 1;
        QTest::newRow("root primitives")
            << QByteArray("base") << 40 << outside << int(Outcome::Failed) << 1;
        // At 12 bytes a vertex this count asks for about 25 GB, a product that does not fit in 32
        // bits.
        QTest::newRow("root vertex count huge")
            << QByteArray("base") << 4 << uint(INT_MAX) << int(Outcome::Failed) << 1;
        QTest::newRow("root vertex count negative")
            << QByteArray("base") << 4 << uint(-3) << int(Outcome::Failed) << 1;
        QTest::newRow("root primitive count huge")
            << QByteArray("base") << 8 << uint(INT_MAX) << int(Outcome::Failed) << 1;
        QTest::newRow("child record")
            << QByteArray("base") << 48 << outside << int(Outcome::Partial) << 1;
        // The bad sibling link costs nothing already reached: base, turret and barrel all stay.
        QTest::newRow("sibling record, after the child")
            << QByteArray("turret") << 44 << outside << int(Outcome::Partial) << 3;
        // The damaged turret keeps its place in the tree, but barrel below it is not read, which
        // leaves 2 parts.
        QTest::newRow("child vertices, its children not read")
            << QByteArray("turret") << 36 << outside << int(Outcome::Partial) << 2;
        QTest::newRow("child name")
            << QByteArray("turret") << 28 << outside << int(Outcome::Partial) << 2;
    }
    void dataOutsideTheFile()
    {
        QFETCH(QByteArray, piece);
        QFETCH(int, field);
        QFETCH(uint, value);
        QFETCH(int, status);
        QFETCH(int, parts);
        Writer3DO writer;
        writer.chain({triangle("base", {triangle("turret", {triangle("barrel")})})});
        writer.put32(writer.recordOf[piece] + field, value);
        Mesh root;
        const Outcome outcome = load(root, writer.bytes);
        QCOMPARE(int(outcome.status), status);
        QVERIFY(outcome.message.contains("unit.3do"));
        QCOMPARE(countParts(&root), parts);
        // A failure in the root leaves nothing half read behind; the one part counted is the root
        // Mesh itself.
        if (status == Outcome::Failed)
            QVERIFY(root.name.isEmpty() && root.vertex.empty() && root.index.empty());
        QCOMPARE(modelProblem(&root), QString());
    }

    void primitiveNumbersOutsideTheFile()
    {
        // The root's one primitive record is the last thing before the child's record.
        Writer3DO writer;
        writer.chain({triangle("base", {triangle("turret")})});
        // A primitive record takes 32 bytes. Within it, offset 4 holds how many vertex numbers
        // there are and offset 12 where they start.
        const uint32_t primitive = writer.recordOf["turret"] - 32;
        writer.put32(primitive + 12, 0x7FFFFFF0u);
        Mesh root;
        QCOMPARE(load(root, writer.bytes).status, Outcome::Failed);
        // Offset 0 lies inside the file, so this time the count alone is out of range. At 2 bytes
        // a number, 0x40000000 of them take 2^31 bytes, one more than a signed 32-bit integer can
        // hold.
        writer.put32(primitive + 12, 0);
        writer.put32(primitive + 4, 0x40000000u);
        QCOMPARE(load(root, writer.bytes).status, Outcome::Failed);
    }

    void shortFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("zero bytes") << QByteArray();
        // The child link at offset 48 fills the last four bytes of the 52-byte record, so 51 bytes
        // cut it one byte short.
        QTest::newRow("shorter than a piece record") << file3do(triangle("p")).left(51);
    }
    void shortFiles()
    {
        QFETCH(QByteArray, bytes);
        Mesh root;
        root.name = "previous";
        const Outcome outcome = load(root, bytes);
        QVERIFY(outcome.isFailed());
        QVERIFY(outcome.message.contains("unit.3do"));
        // The model that was there stays.
        QVERIFY(root.name == "previous" && !root.next && !root.child);
    }

    void missingFile()
    {
        Mesh root;
        QVERIFY(root.load3DO(QDir(folder.path()).filePath("absent.3do")).isFailed());
    }

    void deepTreeIsCut()
    {
        Piece piece = triangle("deepest");
        // Each turn wraps the tree in a new parent, giving 1006 pieces in all. The reader keeps
        // the root and 1000 levels below it, and the five deepest are dropped.
        for (int depth = 0; depth < 1005; ++depth)
            piece = triangle("level", {piece});
        Mesh root;
        QCOMPARE(load(root, file3do(piece)).status, Outcome::Partial);
        QCOMPARE(countParts(&root), 1001);
    }

    // 20000 primitives share one array of 3000 vertex numbers: read in full they would give
    // 180 million indices from a 650 KB file.
    void sharedArraysStayWithinTheFileSize()
    {
        constexpr int primitives = 20000, numbers = 3000;
        Writer3DO writer;
        Piece piece = triangle("p");
        std::vector<int> fan(numbers);
        // The numbers cycle through 0, 1, 2, so each names a vertex the piece has and none of the
        // triangles is dropped for a bad number.
        for (int k = 0; k < numbers; ++k)
            fan[k] = k % 3;
        piece.primitives = {fan};
        writer.chain({triangle("base", {piece})});
        const uint32_t record = writer.recordOf["p"];
        // The piece's one primitive record ends the file: repeat it.
        QByteArray bytes = writer.bytes;
        // Starts at 1 because the first record is already there. The copies follow it directly, as
        // the reader expects of an array, and all point to the same vertex numbers.
        for (int k = 1; k < primitives; ++k)
            bytes += writer.bytes.right(32);
        Writer3DO patched;
        patched.bytes = bytes;
        patched.put32(record + 8, primitives);
        Mesh root;
        QCOMPARE(load(root, patched.bytes).status, Outcome::Partial);
        // The root is read before the oversized child and keeps its one triangle.
        QCOMPARE(root.index.size(), size_t(3));
        QVERIFY(root.child && root.child->index.size() > 0);
        // A file of N bytes has room for N / 2 vertex numbers, and each can add at most one
        // triangle of 3 indices. The factor 4 leaves some slack: about 3.9 million indices here.
        QVERIFY(root.child->index.size() <= 3 * 4 * size_t(bytes.size()) / 2);
        QCOMPARE(modelProblem(&root), QString());
    }

    // Every prefix of a file: no read outside the data, a consistent model.
    void everyPrefix()
    {
        Writer3DO writer;
        Piece base = triangle("base", {triangle("turret"), triangle("flare")});
        base.primitives.push_back({0, 1, 2, 0, 1});
        writer.chain({base, triangle("wing")});
        // The full length is left out, so even a file missing just its last byte must not be
        // reported as ok.
        for (int length = 0; length < writer.bytes.size(); ++length) {
            Mesh root;
            const Outcome outcome = load(root, writer.bytes.left(length));
            // The length is passed as the message, so a failure names the prefix that caused it.
            QVERIFY2(modelProblem(&root).isEmpty(), qPrintable(QString::number(length)));
            QVERIFY(!outcome.isOk());
        }
    }

    void corpus_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("parts");
        // The last column is the exact number of pieces, so a branch lost or read twice shows even
        // if the reader reports success.
        QTest::newRow("armvader") << "ba/armvader__16gons_3tex.3do" << 5;
        QTest::newRow("armthovr") << "ba/armthovr__depth14.3do" << 24;
        QTest::newRow("1x1a") << "ba/1x1a__feature_small.3do" << 1;
        QTest::newRow("sphere_cluster") << "metalfactions/sphere_cluster__largest_137KB.3do" << 40;
        QTest::newRow("gear_hydron") << "metalfactions/gear_hydron__120pc_27children.3do" << 120;
        QTest::newRow("commander_token") << "metalfactions/commander_token__untextured.3do" << 12;
        QTest::newRow("talon") << "xta/talon_STC__1128v_piece_texname_space.3do" << 3;
    }
    void corpus()
    {
        QFETCH(QString, file);
        QFETCH(int, parts);
        const QString path = QStringLiteral(VELDRIMAX_CORPUS_DIR "/3do/") + file;
        VELDRIMAX_REQUIRE_CORPUS_FILE(path);
        Mesh root;
        const Outcome outcome = root.load3DO(path);
        QVERIFY2(outcome.isOk(), qPrintable(outcome.message));
        QCOMPARE(modelProblem(&root), QString());
        QCOMPARE(countParts(&root), parts);
        // A root may have no faces of its own and merely hold children, so either one is enough.
        QVERIFY(!root.index.empty() || root.child);
    }
};

// Runs the tests without a GUI application. The moc file has to be included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(Test3DO)
#include "tst_3do.moc"
