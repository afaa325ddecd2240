/*
 * Checks Mesh::mergeVertices() against small meshes worked out by hand and against a slow scan
 * that follows the same rules. Each test fills vertex, index and sometimes tcoord (two floats per
 * vertex), calls the merge and compares the arrays it leaves behind. The randomized test copies
 * its mesh before merging, runs the scan on the copy and compares vertices and texture coordinates
 * bit by bit.
 */
#include "mesh/mesh.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <random>

// The weld: only corners that compare exactly equal become one vertex, numbered in the order of
// first use.
class TestWeld : public QObject
{
    Q_OBJECT

    // The weld as a plain scan of every unique vertex for every index entry.
    static void referenceWeld(Mesh& m)
    {
        // With no texture coordinates the position alone decides; otherwise u and v have to match
        // as well.
        const bool textured = !m.tcoord.empty();
        std::vector<Vec3> unique;
        std::vector<float> uniqueUV;
        for (uint32_t& entry : m.index) {
            // m.vertex is replaced only after the loop, so this limit stays the old vertex count.
            // An entry at or past it becomes a restart and takes no vertex.
            if (entry >= m.vertex.size()) {
                entry = MESH_RESTART;
                continue;
            }
            const Vec3 p = m.vertex[entry];
            const float u = textured ? m.tcoord[2 * entry] : 0,
                        v = textured ? m.tcoord[2 * entry + 1] : 0;
            size_t match = 0;
            // The test is ==, so -0 matches +0 and the first one seen keeps its bits, while a NaN
            // matches nothing and gets a new vertex at each use.
            while (
                match < unique.size()
                && !(unique[match] == p
                     && (!textured || (uniqueUV[2 * match] == u && uniqueUV[2 * match + 1] == v))))
                ++match;
            if (match == unique.size()) {
                unique.push_back(p);
                if (textured)
                    uniqueUV.insert(uniqueUV.end(), {u, v});
            }
            entry = uint32_t(match);
        }
        // Vertices that no entry used were never pushed, so they vanish here; an empty index
        // leaves an empty vertex list.
        m.vertex = unique;
        m.tcoord = uniqueUV;
    }

    // Compares bytes because == would tell a NaN from its own copy and take -0 for +0. The empty
    // check keeps memcmp away from the null pointer an empty vector may return.
    template <class T>
    static bool sameBits(const std::vector<T>& a, const std::vector<T>& b)
    {
        return a.size() == b.size()
            && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
    }

private slots:
    void twoTriangles_data()
    {
        QTest::addColumn<bool>("textured");
        QTest::addColumn<std::vector<uint32_t>>("index");
        QTest::addColumn<int>("vertices");
        //  0     1/3       the second triangle repeats corners 1 and 2 of the first
        //  2/5   4
        QTest::newRow("positions only") << false << std::vector<uint32_t>{0, 1, 2, 1, 3, 2} << 4;
        QTest::newRow("texture coordinates differ")
            << true << std::vector<uint32_t>{0, 1, 2, 3, 4, 5} << 6;
    }
    void twoTriangles()
    {
        QFETCH(bool, textured);
        QFETCH(std::vector<uint32_t>, index);
        QFETCH(int, vertices);
        Mesh m;
        // Vertex 3 repeats 1 and 5 repeats 2, so by position entry 3 becomes 1, 4 becomes 3 and 5
        // becomes 2. With texture coordinates, (1, 0) differs from (0.5, 0) and (0, 1) from (0,
        // 0.5), so all six stay.
        m.vertex = {{0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
        m.index = {0, 1, 2, 3, 4, 5};
        if (textured)
            m.tcoord = {0, 0, 1, 0, 0, 1, 0.5f, 0, 1, 1, 0, 0.5f};
        m.mergeVertices();
        QCOMPARE(int(m.vertex.size()), vertices);
        QCOMPARE(m.index, index);
        QCOMPARE(m.normal.size(), m.vertex.size());
        // The edges from corner 0 are (1, 0, 0) and (0, -1, 0); their cross product is (0, 0, -1).
        // No normals were set above, so the merge has to compute them.
        QCOMPARE(m.normal[0], Vec3(0, 0, -1)); // clockwise seen from +z
    }

    void nearlyEqualStaysApart()
    {
        Mesh m;
        // nextafter gives the closest float above 1, so a merge with any tolerance would join
        // these two.
        const float one = 1.0f, next = std::nextafter(one, 2.0f);
        m.vertex = {{one, 0, 0}, {next, 0, 0}, {-0.0f, 0, 0}, {0.0f, 0, 0}, {NAN, 0, 0}};
        m.index = {0, 1, 2, 3, 4, 4};
        m.mergeVertices();
        // -0 and +0 are one vertex; the NaN corner never meets anything, not even itself.
        QCOMPARE(m.index, (std::vector<uint32_t>{0, 1, 2, 2, 3, 4}));
        QCOMPARE(m.vertex.size(), size_t(5));
        QVERIFY(std::signbit(m.vertex[2].x));
    }

    void restartEntriesStay()
    {
        Mesh m;
        m.type = MESH_TRIANGLE_STRIP;
        m.vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
        // Vertex 3 repeats vertex 1, and 7 lies beyond the four vertices, so it has to come out as
        // a restart.
        m.index = {0, 1, 2, MESH_RESTART, 3, 2, 7};
        m.mergeVertices();
        QCOMPARE(m.type, MESH_TRIANGLE_STRIP);
        QCOMPARE(m.index, (std::vector<uint32_t>{0, 1, 2, MESH_RESTART, 1, 2, MESH_RESTART}));
    }

    // Meshes full of exact duplicates, signed zeros and NaNs give what the plain scan gives.
    void sameAsTheScan_data()
    {
        QTest::addColumn<bool>("textured");
        QTest::addColumn<int>("seed");
        for (int seed = 0; seed < 60; ++seed) {
            QTest::addRow("positions %d", seed) << false << seed;
            QTest::addRow("with uv %d", seed) << true << seed;
        }
    }
    void sameAsTheScan()
    {
        QFETCH(bool, textured);
        QFETCH(int, seed);
        std::mt19937 random(seed);
        // Few values to draw from, and a z that is mostly 1, make exact repeats common.
        const float pool[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, NAN, 2.0f};
        auto pick = [&] { return pool[random() % std::size(pool)]; };
        Mesh m;
        const size_t count = 1 + random() % 400;
        for (size_t i = 0; i < count; ++i) {
            m.vertex.push_back({pick(), pick(), random() % 3 ? 1.0f : pick()});
            if (textured)
                m.tcoord.insert(m.tcoord.end(), {random() % 4 ? 0.0f : pick(), pick()});
        }
        const size_t entries = random() % 900;
        // The + 2 lets an entry be count or count + 1, both past the end.
        for (size_t i = 0; i < entries; ++i)
            m.index.push_back(random() % 50 == 0 ? MESH_RESTART : uint32_t(random() % (count + 2)));
        Mesh expected;
        expected.vertex = m.vertex;
        expected.tcoord = m.tcoord;
        expected.index = m.index;
        referenceWeld(expected);
        m.mergeVertices();
        QVERIFY(sameBits(m.vertex, expected.vertex));
        QVERIFY(sameBits(m.tcoord, expected.tcoord));
        QCOMPARE(m.index, expected.index);
    }
};

QTEST_GUILESS_MAIN(TestWeld)
#include "tst_weld.moc"
