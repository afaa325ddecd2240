/*
 * Checks the texture coordinates that basicUV(), sphericalUV() and autoUV() write, and how each of
 * them rebuilds vertices and indices on the way. Small inputs are compared with coordinates worked
 * out by hand. For autoUV() there is also a slow, plain implementation, which runs on a copy of
 * the same random part and has to give identical arrays. Coordinates lie in one flat array, u and
 * v of a vertex side by side, so the tests find a vertex's pair at twice its number.
 */
#include "mesh/mesh.h"
#include "mesh/primitives.h"

#include <QTest>

#include <algorithm>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <random>
#include <set>

namespace {

using UV = std::pair<float, float>;

UV uvOf(const Mesh& m, uint32_t v)
{
    return {m.tcoord[2 * v], m.tcoord[2 * v + 1]};
}

// A part of `count` separate triangles.
void addSeparateTriangles(Mesh& m, int count)
{
    for (int t = 0; t < count; ++t) {
        // Taken before the insertion, while the size is still the number of the first new vertex.
        const auto base = uint32_t(m.vertex.size());
        // The second corner lies where the next triangle's first corner does, but each triangle
        // keeps three vertices of its own.
        m.vertex.insert(m.vertex.end(), {{float(t), 0, 0}, {float(t) + 1, 0, 0}, {float(t), 1, 0}});
        m.index.insert(m.index.end(), {base, base + 1, base + 2});
    }
}

// A strip of `length` entries as separate triangles (v0 v1 v2), (v1 v2 v3), ... over vertices
// of their own along y = `row`.
void addStrip(Mesh& m, int length, float row)
{
    // Makes the indices relative to this strip's own vertices, so several strips can be added to
    // one part.
    const auto base = uint32_t(m.vertex.size());
    for (int i = 0; i < length; ++i)
        m.vertex.push_back({float(i), row + float(i % 2), 0});
    // The winding is not alternated here: neighbours may run along their common edge in either
    // direction. A strip of n entries gives n - 2 triangles, and none when n is below 3.
    for (int i = 0; i + 2 < length; ++i)
        m.index.insert(m.index.end(), {base + i, base + i + 1, base + i + 2});
}

// Auto UV as its rules read: an ordered map for the edge table, an ordered set for the unvisited
// triangles, a list scanned from the front for the free places. On a part in triangles, welded.
void referenceAutoUV(Mesh& m)
{
    // Triangles are known by the position of their first index, so t is 0, 3, 6 and so on. Each
    // list is filled in rising order, which makes the lowest unvisited neighbour the first one
    // found.
    std::map<std::pair<uint32_t, uint32_t>, std::vector<uint32_t>> edges;
    std::set<uint32_t> unvisited;
    // Adding 2 to t, rather than subtracting from the unsigned size, keeps the loop from running
    // on an empty index and skips an incomplete last triangle.
    for (uint32_t t = 0; t + 2 < m.index.size(); t += 3) {
        const uint32_t a = m.index[t], b = m.index[t + 1], c = m.index[t + 2];
        // Each edge is entered in both directions, so a neighbour is found whichever way it runs.
        // A triangle with a repeated corner may be listed twice, which does no harm: once visited,
        // both entries are passed over.
        for (auto key : {std::pair{a, b}, {b, c}, {c, a}, {b, a}, {c, b}, {a, c}})
            edges[key].push_back(t);
        unvisited.insert(t);
    }
    std::vector<std::vector<uint32_t>> strips;
    while (!unvisited.empty()) {
        // The set is ordered, so a new strip starts at the lowest triangle still left.
        const uint32_t first = *unvisited.begin();
        unvisited.erase(unvisited.begin());
        std::vector<uint32_t> strip{m.index[first], m.index[first + 1], m.index[first + 2]};
        // The open edge, always the last two entries of the strip: the next triangle has to share
        // it.
        uint32_t o = strip[1], t = strip[2];
        for (;;) {
            const auto& list = edges[{o, t}];
            auto next = std::find_if(list.begin(), list.end(),
                                     [&](uint32_t tri) { return unvisited.count(tri) > 0; });
            if (next == list.end())
                break;
            unvisited.erase(*next);
            const uint32_t* c = &m.index[*next];
            auto on = [&](uint32_t p, uint32_t q) {
                return (p == o && q == t) || (p == t && q == o);
            };
            // The corner that is not on the shared edge. For triangles 0 1 2 and 2 1 3 the open
            // edge is 1-2, the first two corners match it, and 3 is appended.
            const uint32_t x = on(c[0], c[1]) ? c[2] : on(c[0], c[2]) ? c[1] : c[0];
            strip.push_back(x);
            // Slides the open edge on by one entry, dropping the older end.
            o = t;
            t = x;
        }
        strips.push_back(strip);
    }
    int height = 0, columns = 0;
    // The longest strip sets the height. Two entries share a step, so 7 entries take 3 steps, 4 or
    // 3 entries take 1.
    for (const auto& s : strips)
        height = std::max(height, int(s.size() - 1) / 2);
    std::list<std::pair<int, int>> freePlaces;
    std::vector<Vec3> vertex;
    std::vector<uint32_t> index;
    std::vector<float> tcoord;
    for (const auto& s : strips) {
        const int n = int(s.size() - 1) / 2;
        // First fit: the earliest place in the list with enough room is taken, even if a later one
        // would fit more tightly.
        auto place = std::find_if(freePlaces.begin(), freePlaces.end(),
                                  [&](const auto& p) { return p.second + n <= height; });
        // Without a fitting place the strip opens a new column and starts at its beginning.
        int column = columns, offset = 0;
        if (place != freePlaces.end()) {
            column = place->first;
            offset = place->second;
            freePlaces.erase(place);
        } else {
            ++columns;
        }
        // The rest of the column goes to the back of the list, and a full column is not listed at
        // all. This order decides where later strips land, so autoUV() has to keep it too.
        if (offset + n < height)
            freePlaces.push_back({column, offset + n});
        for (size_t j = 0; j < s.size(); ++j) {
            const auto nj = uint32_t(vertex.size());
            vertex.push_back(m.vertex[s[j]]);
            // Entries 0 and 1 lie at the strip's offset, 2 and 3 one step further. Even entries
            // take the 0.9 side of the column and odd ones the 0 side, which leaves a gap of 0.1
            // before the next column. Odd triangles swap their first two corners below to undo the
            // strip's alternating winding.
            tcoord.push_back(float(offset + int(j / 2)));
            tcoord.push_back(j % 2 ? float(column) : float(column) + 0.9f);
            if (j >= 2)
                index.insert(index.end(), {j % 2 ? nj - 1 : nj - 2, j % 2 ? nj - 2 : nj - 1, nj});
        }
    }
    // Scaling waits until all strips are placed, because the number of columns is known just then.
    // With no strip there is nothing in tcoord, so the loop never divides by zero.
    for (size_t i = 0; i < tcoord.size(); i += 2) {
        tcoord[i] /= float(height);
        tcoord[i + 1] /= float(columns);
    }
    m.vertex = vertex;
    m.index = index;
    m.tcoord = tcoord;
}

} // namespace

// The three texture-coordinate generators.
class TestUV : public QObject
{
    Q_OBJECT

private slots:
    void basicCells_data()
    {
        QTest::addColumn<int>("triangles");
        QTest::addColumn<int>("triangle");
        // Holds u and v of the three corners in turn. Measured in cells, the first triangle has
        // (0.04, 0.02), (0.98, 0.02), (0.98, 0.96) and the second (0.02, 0.04), (0.02, 0.98),
        // (0.96, 0.98). Adding the cell's column and row and dividing by their numbers gives the
        // rows: for column 1, row 1 of a 2 x 2 grid, (1 + 0.02) / 2 = 0.51 and (1 + 0.04) / 2 =
        // 0.52.
        QTest::addColumn<QList<float>>("corners");
        // 4 triangles: 2 cells in 1 column of 2 rows.
        QTest::newRow("4: first of cell 0")
            << 4 << 0 << QList<float>{0.04f, 0.01f, 0.98f, 0.01f, 0.98f, 0.48f};
        QTest::newRow("4: second of cell 0")
            << 4 << 1 << QList<float>{0.02f, 0.02f, 0.02f, 0.49f, 0.96f, 0.49f};
        QTest::newRow("4: first of cell 1")
            << 4 << 2 << QList<float>{0.04f, 0.51f, 0.98f, 0.51f, 0.98f, 0.98f};
        // 5 triangles: 3 cells in 1 column of 3 rows; the last cell holds triangle 4 alone.
        QTest::newRow("5: alone in cell 2")
            << 5 << 4 << QList<float>{0.04f, 2.02f / 3, 0.98f, 2.02f / 3, 0.98f, 2.96f / 3};
        // 8 triangles: 4 cells in 2 columns of 2 rows.
        QTest::newRow("8: cell 3 in column 1, row 1")
            << 8 << 7 << QList<float>{0.51f, 0.52f, 0.51f, 0.99f, 0.98f, 0.99f};
    }
    void basicCells()
    {
        QFETCH(int, triangles);
        QFETCH(int, triangle);
        QFETCH(QList<float>, corners);
        Mesh m;
        addSeparateTriangles(m, triangles);
        m.basicUV();
        QCOMPARE(m.tcoord.size(), 2 * m.vertex.size());
        // Three corners of two floats make 6 values per triangle, which holds as long as basicUV()
        // keeps the triangles in order.
        for (int k = 0; k < 6; ++k)
            QCOMPARE(m.tcoord[6 * triangle + k], corners[k]);
    }

    void basicOnAStrip()
    {
        Mesh m;
        m.type = MESH_TRIANGLE_STRIP;
        m.vertex = {{0, 1, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}, {4, 1, 0}};
        m.index = {0, 1, 2, 3, 4};
        m.basicUV();
        QCOMPARE(m.type, MESH_TRIANGLES);
        // Three triangles come out of five entries, each with corners of its own.
        QCOMPARE(m.vertex.size(), size_t(9));
        QCOMPARE(m.index, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
        // Triangles keep the winding the strip is drawn with: all face the same way.
        for (const Vec3& n : m.normal)
            QCOMPARE(n, Vec3(0, 0, 1));
    }

    void basicWithoutATriangleChangesNothing()
    {
        Mesh m;
        m.vertex = {{0, 0, 0}, {1, 0, 0}};
        // Two indices make no triangle, so the coordinates already there must survive.
        m.index = {0, 1};
        m.tcoord = {0.5f, 0.5f, 0.5f, 0.5f};
        m.basicUV();
        QCOMPARE(m.vertex.size(), size_t(2));
        QCOMPARE(m.tcoord, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
    }

    void sphericalDirections_data()
    {
        QTest::addColumn<Vec3>("normal");
        QTest::addColumn<float>("v");
        QTest::newRow("along +x") << Vec3(1, 0, 0) << 0.5f;
        QTest::newRow("straight up") << Vec3(0, 1, 0) << 1.0f;
        QTest::newRow("straight down") << Vec3(0, -1, 0) << 0.0f;
    }
    void sphericalDirections()
    {
        QFETCH(Vec3, normal);
        QFETCH(float, v);
        // A small triangle facing `normal`.
        const Vec3 side = std::fabs(normal.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        // The side is chosen above so that it is not parallel to the normal, or this product would
        // be zero. Side, then other, turns around the normal, so the triangle built below faces
        // along it.
        const Vec3 other = normal.cross(side);
        Mesh m;
        m.vertex = {normal, normal + side * 0.01f, normal + other * 0.01f};
        m.index = {0, 1, 2};
        m.sphericalUV();
        QCOMPARE(m.tcoord.size(), 2 * m.vertex.size());
        QCOMPARE(m.tcoord[1], v);
    }

    // On a closed sphere the triangles across the longitude seam get corners of their own.
    void sphericalSeam()
    {
        std::unique_ptr<Mesh> sphere(makeSphere(1.0f, 16, 8));
        const size_t before = sphere->vertex.size();
        sphere->sphericalUV();
        QVERIFY(sphere->vertex.size() > before); // nothing welds, and the seam splits
        for (size_t t = 0; t + 2 < sphere->index.size(); t += 3) {
            // Both start outside the range 0 to 1, so the first corner replaces them.
            float low = 2, high = -1;
            for (int k = 0; k < 3; ++k) {
                const float u = sphere->tcoord[2 * sphere->index[t + k]];
                QVERIFY(u >= 0.0f && u <= 1.0f);
                low = std::min(low, u);
                high = std::max(high, u);
            }
            // A triangle with corners at 0.95 and 0 would stretch across nearly the whole picture;
            // with a seam corner of its own at 1 it spans 0.05.
            QVERIFY2(high - low <= 0.5f, qPrintable(QString::number(t)));
        }
    }

    void autoSmallCases_data()
    {
        QTest::addColumn<std::vector<Vec3>>("vertex");
        QTest::addColumn<std::vector<uint32_t>>("index");
        QTest::addColumn<std::vector<float>>("tcoord");
        QTest::addColumn<std::vector<uint32_t>>("result");
        // Three entries make one step in one column, so the scaling divides by 1: entries 0 and 1
        // lie at u = 0, entry 2 at u = 1, with v going 0.9, 0, 0.9. In the second case a fourth
        // entry follows at (1, 0).
        QTest::newRow("one triangle")
            << std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}} << std::vector<uint32_t>{0, 1, 2}
            << std::vector<float>{0, 0.9f, 0, 0, 1, 0.9f} << std::vector<uint32_t>{0, 1, 2};
        // a---c
        //  \ / \      (a, b, c) and (c, b, d) share b-c
        //   b---d
        QTest::newRow("two triangles, one strip")
            << std::vector<Vec3>{{0, 1, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}}
            << std::vector<uint32_t>{0, 1, 2, 2, 1, 3}
            << std::vector<float>{0, 0.9f, 0, 0, 1, 0.9f, 1, 0}
            << std::vector<uint32_t>{0, 1, 2, 2, 1, 3};
    }
    void autoSmallCases()
    {
        QFETCH(std::vector<Vec3>, vertex);
        QFETCH(std::vector<uint32_t>, index);
        QFETCH(std::vector<float>, tcoord);
        QFETCH(std::vector<uint32_t>, result);
        Mesh m;
        m.vertex = vertex;
        m.index = index;
        m.autoUV();
        QCOMPARE(m.tcoord, tcoord);
        QCOMPARE(m.index, result);
        QCOMPARE(m.normal.size(), m.vertex.size());
    }

    // Strips of 7, 3, 3 and 5 entries: columns of height 3, the second and third strips share
    // column 1, the fourth does not fit after them and opens column 2.
    void autoPacking()
    {
        Mesh m;
        // These lengths take 3, 1, 1 and 2 steps. After the third strip column 1 has 1 step left,
        // too little for the last strip's 2. The rows, 10 apart, keep the strips from sharing a
        // position.
        const int lengths[] = {7, 3, 3, 5};
        for (int s = 0; s < 4; ++s)
            addStrip(m, lengths[s], 10.0f * s);
        m.autoUV();
        QCOMPARE(m.vertex.size(), size_t(18));
        const UV firstCorners[] = {
            {0, 0.9f / 3}, {0, 1.9f / 3}, {1.0f / 3, 1.9f / 3}, {0, 2.9f / 3}};
        // The strips come out in the order they went in, so these are the running sums of their
        // lengths.
        const uint32_t starts[] = {0, 7, 10, 13};
        for (int s = 0; s < 4; ++s) {
            QCOMPARE(uvOf(m, starts[s]).first, firstCorners[s].first);
            QCOMPARE(uvOf(m, starts[s]).second, firstCorners[s].second);
        }
        QCOMPARE(uvOf(m, 6), UV(1.0f, 0.9f / 3)); // the end of the longest strip
    }

    // Random surfaces give what the plain edge table, set and free list give.
    void autoSameAsThePlainRules_data()
    {
        QTest::addColumn<int>("seed");
        for (int seed = 0; seed < 60; ++seed)
            QTest::addRow("mesh %d", seed) << seed;
    }
    void autoSameAsThePlainRules()
    {
        QFETCH(int, seed);
        // A fixed seed repeats the same part on each run, so a failing row can be run again by its
        // name.
        std::mt19937 random(seed);
        Mesh m;
        const uint32_t count = 3 + random() % 60;
        for (uint32_t i = 0; i < count; ++i)
            m.vertex.push_back({float(i), float(random() % 3), 0});
        const size_t triangles = 1 + random() % 150;
        for (size_t t = 0; t < 3 * triangles; ++t)
            m.index.push_back(random() % count);
        // Both sides have to start from the same welded triangles, as the reference expects them;
        // x differs for each vertex made above, so welding cannot join two of them.
        m.toTriangles();
        m.mergeVertices();
        Mesh expected;
        expected.vertex = m.vertex;
        expected.index = m.index;
        referenceAutoUV(expected);
        m.autoUV();
        QCOMPARE(m.vertex, expected.vertex);
        QCOMPARE(m.index, expected.index);
        // Whole vectors are compared with ==, so the floats must agree exactly: the reference has
        // to do its sums and divisions in the same way as autoUV().
        QCOMPARE(m.tcoord, expected.tcoord);
    }
};

// Needs no GUI, and the .moc file is included because the Q_OBJECT class is defined here.
QTEST_GUILESS_MAIN(TestUV)
#include "tst_uv.moc"
