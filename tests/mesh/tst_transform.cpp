/*
 * Checks mirrorParts(), flipParts() and scaleParts() on a small family of cubes. The data table
 * pairs a command number with expected positions; transforms() maps the number to a call and
 * compares the part, its child and its sibling. A mirrored triangle shows its other side unless
 * its corners are reordered, so the tests also look at the index order, the normals and, through
 * facesOutwards(), the winding. Further cases cover a mirror done twice, a triangle strip and a
 * null part.
 */
#include "mesh/mesh.h"
#include "mesh/primitives.h"
#include "mesh/transform.h"
#include "mesh/triangles.h"

#include <QTest>

#include <memory>

// Mirrors, flips and scales of a part and the parts below it.
class TestTransform : public QObject
{
    Q_OBJECT

    static bool facesOutwards(Mesh* m)
    {
        bool outwards = true;
        forEachTriangle(m->type, m->index, Winding::Drawn, [&](uint32_t a, uint32_t b, uint32_t c) {
            // The corners add up to three times the triangle's centre, and only the sign matters.
            // This suits shapes around their own origin; a triangle without area gives 0 and
            // fails.
            const Vec3 face = (m->vertex[b] - m->vertex[a]).cross(m->vertex[c] - m->vertex[a]);
            outwards = outwards && face.dot(m->vertex[a] + m->vertex[b] + m->vertex[c]) > 0;
        });
        return outwards;
    }

    // A cube with a child cube at (1, 2, 3), and a following sibling that no transform touches.
    static std::unique_ptr<Mesh> family()
    {
        std::unique_ptr<Mesh> top(makeCube(1));
        top->pos = Vec3(2, 0, 0);
        top->child = makeCube(1).release();
        top->child->pos = Vec3(1, 2, 3);
        // Three different values show a swap of any two axes as well as a change of sign.
        top->child->vertex[0] = Vec3(-0.5f, 0.25f, 0.5f);
        top->next = makeCube(1).release();
        top->next->pos = Vec3(9, 9, 9);
        return top;
    }

private slots:
    void transforms_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<Vec3>("topPos");
        QTest::addColumn<Vec3>("childPos");
        QTest::addColumn<Vec3>("childVertex");
        // True where the transform reverses orientation: one axis negated, two swapped, or all
        // three negated by the scale -1. Scaling by 2 keeps the winding.
        QTest::addColumn<bool>("reversed");
        QTest::newRow("mirror X") << 0 << Vec3(-2, 0, 0) << Vec3(-1, 2, 3)
                                  << Vec3(0.5f, 0.25f, 0.5f) << true;
        QTest::newRow("mirror Y") << 1 << Vec3(2, 0, 0) << Vec3(1, -2, 3)
                                  << Vec3(-0.5f, -0.25f, 0.5f) << true;
        QTest::newRow("mirror Z") << 2 << Vec3(2, 0, 0) << Vec3(1, 2, -3)
                                  << Vec3(-0.5f, 0.25f, -0.5f) << true;
        QTest::newRow("flip X<>Y")
            << 3 << Vec3(0, 2, 0) << Vec3(2, 1, 3) << Vec3(0.25f, -0.5f, 0.5f) << true;
        QTest::newRow("flip Y<>Z")
            << 4 << Vec3(2, 0, 0) << Vec3(1, 3, 2) << Vec3(-0.5f, 0.5f, 0.25f) << true;
        QTest::newRow("flip X<>Z")
            << 5 << Vec3(0, 0, 2) << Vec3(3, 2, 1) << Vec3(0.5f, 0.25f, -0.5f) << true;
        QTest::newRow("scale 2") << 6 << Vec3(4, 0, 0) << Vec3(2, 4, 6) << Vec3(-1, 0.5f, 1)
                                 << false;
        QTest::newRow("scale -1") << 7 << Vec3(-2, 0, 0) << Vec3(-1, -2, -3)
                                  << Vec3(0.5f, -0.25f, -0.5f) << true;
    }
    void transforms()
    {
        QFETCH(int, command);
        QFETCH(Vec3, topPos);
        QFETCH(Vec3, childPos);
        QFETCH(Vec3, childVertex);
        QFETCH(bool, reversed);
        std::unique_ptr<Mesh> top = family();
        const std::vector<uint32_t> before = top->index;
        switch (command) {
        case 0:
            mirrorParts(top.get(), Axis::X);
            break;
        case 1:
            mirrorParts(top.get(), Axis::Y);
            break;
        case 2:
            mirrorParts(top.get(), Axis::Z);
            break;
        case 3:
            flipParts(top.get(), Axis::X, Axis::Y);
            break;
        case 4:
            flipParts(top.get(), Axis::Y, Axis::Z);
            break;
        case 5:
            flipParts(top.get(), Axis::X, Axis::Z);
            break;
        case 6:
            scaleParts(top.get(), 2);
            break;
        default:
            scaleParts(top.get(), -1);
            break;
        }
        QCOMPARE(top->pos, topPos);
        QCOMPARE(top->child->pos, childPos);
        QCOMPARE(top->child->vertex[0], childVertex);
        QCOMPARE(top->next->pos, Vec3(9, 9, 9));
        QCOMPARE(top->index != before, reversed);
        QCOMPARE(top->child->index != before, reversed);
        QVERIFY(facesOutwards(top.get()));
        QVERIFY(facesOutwards(top->next));
        // Normals follow the faces.
        QVERIFY(top->normal[1].dot(top->vertex[1]) > 0);
    }

    void mirrorTwiceIsTheIdentity()
    {
        std::unique_ptr<Mesh> top = family();
        const std::vector<Vec3> vertex = top->child->vertex;
        const std::vector<uint32_t> index = top->child->index;
        mirrorParts(top.get(), Axis::X);
        // Negation is exact, so plain comparison works. The second mirror must swap the same two
        // corners back: 0, 1, 2 to 0, 2, 1 to 0, 1, 2.
        mirrorParts(top.get(), Axis::X);
        QCOMPARE(top->child->vertex, vertex);
        QCOMPARE(top->child->index, index);
        QCOMPARE(top->child->pos, Vec3(1, 2, 3));
    }

    // A strip keeps its triangles, each turned over.
    void mirrorOfAStrip()
    {
        Mesh strip;
        strip.type = MESH_TRIANGLE_STRIP;
        strip.vertex = {{0, 1, 1}, {1, 0, 1}, {2, 1, 1}, {3, 0, 1}};
        // The restart begins a new strip, so 1, 2, 3 keeps that order. In a single strip 0, 1, 2,
        // 3 the second triangle would be wound 2, 1, 3.
        strip.index = {0, 1, 2, MESH_RESTART, 1, 2, 3};
        strip.computeNormals();
        const Vec3 facing = strip.normal[0];
        mirrorParts(&strip, Axis::Z);
        QCOMPARE(strip.type, MESH_TRIANGLES);
        QCOMPARE(strip.vertex.size(), size_t(6));
        QCOMPARE(strip.vertex[1], Vec3(1, 0, -1));
        // Each triangle now has three vertices of its own, and swapping the last two corners turns
        // 3, 4, 5 into 3, 5, 4.
        QCOMPARE(strip.index, (std::vector<uint32_t>{0, 2, 1, 3, 5, 4}));
        // The triangle lies in a plane of constant z, so its normal runs along z and must change
        // sign with the mirror.
        QCOMPARE(strip.normal[0], Vec3(facing.x, facing.y, -facing.z));
    }

    void nothingSelected()
    {
        // A null part is allowed; the test passes if both calls return.
        mirrorParts(nullptr, Axis::X);
        scaleParts(nullptr, 3);
    }
};

QTEST_GUILESS_MAIN(TestTransform)
#include "tst_transform.moc"
