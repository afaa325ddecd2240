#include "mesh/mesh.h"
#include "mesh/raycast.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

namespace {

// A unit square in the plane z = z0 facing +z, two triangles, centred on (cx, cy):
//   3---2
//   | / |
//   0---1
Mesh* square(float cx, float cy, float z0)
{
    auto* part = new Mesh;
    part->vertex = {{cx - 0.5f, cy - 0.5f, z0},
                    {cx + 0.5f, cy - 0.5f, z0},
                    {cx + 0.5f, cy + 0.5f, z0},
                    {cx - 0.5f, cy + 0.5f, z0}};
    part->normal.assign(4, Vec3(0, 0, 1));
    part->index = {0, 1, 2, 0, 2, 3};
    return part;
}

// The search as the model defines it, recursing along children and siblings; for comparison.
int referenceRayHit(Mesh* p, const Vec3& o, const Vec3& d, Vec3& out)
{
    const Vec3 local = o - p->pos;
    Vec3 best;
    bool found = false;
    int result = -1;
    const size_t n = p->index.size();
    const size_t step = p->type == MESH_TRIANGLE_STRIP ? 1 : 3;
    for (size_t i = 0; i + 2 < n; i += step) {
        const uint32_t a = p->index[i], b = p->index[i + 1], c = p->index[i + 2];
        if (a == MESH_RESTART || b == MESH_RESTART || c == MESH_RESTART)
            continue;
        Vec3 h;
        if (rayTriangle(p->vertex[a], p->vertex[b], p->vertex[c], local, d, h)) {
            if (!found || d.dot(best) > d.dot(h))
                best = h;
            found = true;
            result = p->ID;
        }
    }
    if (p->child) {
        Vec3 h;
        const int id = referenceRayHit(p->child, local, d, h);
        if (id >= 0 && (!found || d.dot(best) > d.dot(h))) {
            best = h;
            found = true;
            result = id;
        }
    }
    if (result >= 0)
        best += p->pos;
    if (p->next) {
        Vec3 h;
        const int id = referenceRayHit(p->next, o, d, h);
        if (id >= 0 && (result < 0 || d.dot(best) > d.dot(h))) {
            best = h;
            result = id;
        }
    }
    out = best;
    return result;
}

} // namespace

// Picking: the ray-triangle test, the matrix inverse and the search through the part tree.
class TestRaycast : public QObject
{
    Q_OBJECT

private slots:
    void rayTriangleCases_data()
    {
        QTest::addColumn<Vec3>("origin");
        QTest::addColumn<Vec3>("direction");
        QTest::addColumn<bool>("hits");
        // The triangle (0,0,0) (4,0,0) (0,4,0), facing +z.
        QTest::newRow("inside from the front") << Vec3(1, 1, 5) << Vec3(0, 0, -1) << true;
        QTest::newRow("inside from the back") << Vec3(1, 1, -5) << Vec3(0, 0, 1) << true;
        QTest::newRow("long direction") << Vec3(1, 1, 5) << Vec3(0, 0, -7) << true;
        QTest::newRow("on an edge") << Vec3(2, 0, 5) << Vec3(0, 0, -1) << true;
        QTest::newRow("on the hypotenuse") << Vec3(2, 2, 5) << Vec3(0, 0, -1) << true;
        QTest::newRow("at a corner") << Vec3(0, 0, 5) << Vec3(0, 0, -1) << true;
        QTest::newRow("beyond the hypotenuse") << Vec3(2.5f, 2.5f, 5) << Vec3(0, 0, -1) << false;
        QTest::newRow("left of it") << Vec3(-1, 1, 5) << Vec3(0, 0, -1) << false;
        QTest::newRow("behind the origin") << Vec3(1, 1, 5) << Vec3(0, 0, 1) << false;
        QTest::newRow("parallel to it") << Vec3(1, 1, 0) << Vec3(1, 0, 0) << false;
        QTest::newRow("slanted") << Vec3(-4, 1, 5) << Vec3(1, 0, -1) << true;
        // Near a corner of a triangle close to the eye, with a pick ray towards a screen corner.
        QTest::newRow("near a corner, close by")
            << Vec3(3.5f, 0.2f, 0.5f) << Vec3(0.3f, 0.2f, -1.5f) << true;
    }

    void rayTriangleCases()
    {
        QFETCH(Vec3, origin);
        QFETCH(Vec3, direction);
        QFETCH(bool, hits);
        Vec3 h(-99, -99, -99);
        QCOMPARE(rayTriangle({0, 0, 0}, {4, 0, 0}, {0, 4, 0}, origin, direction, h), hits);
        if (hits)
            QCOMPARE(h.z, 0.0f);
    }

    void rayTriangleGivesThePointMet()
    {
        Vec3 h;
        QVERIFY(rayTriangle({0, 0, 2}, {4, 0, 2}, {0, 4, 2}, {-4, 1, 6}, {1, 0, -1}, h));
        QCOMPARE(h.x, 0.0f);
        QCOMPARE(h.y, 1.0f);
        QCOMPARE(h.z, 2.0f);
    }

    void degenerateTriangleIsNeverHit()
    {
        Vec3 h;
        QVERIFY(!rayTriangle({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {0, 0, -1}, h));
        QVERIFY(!rayTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 5}, {0, 0, -1}, h));
    }

    void inverseOfKnownMatrix()
    {
        // A turn of 30 degrees about z with a scaling of the x axis by 2:
        //   M = R * diag(2, 1, 1, 1), M^-1 = diag(1/2, 1, 1, 1) * R^T.
        const float c = std::cos(float(M_PI) / 6), s = std::sin(float(M_PI) / 6);
        Matrix4 m, expected;
        m.at(0, 0) = 2 * c;
        m.at(0, 1) = -s;
        m.at(1, 0) = 2 * s;
        m.at(1, 1) = c;
        expected.at(0, 0) = c / 2;
        expected.at(0, 1) = s / 2;
        expected.at(1, 0) = -s;
        expected.at(1, 1) = c;
        const Matrix4 x = inverseMatrix(m, 150);
        for (int i = 0; i < 16; ++i)
            QVERIFY2(std::abs(x.m[i] - expected.m[i]) < 1e-6f, qPrintable(QString::number(i)));
    }

    void inverseStartsFromTheScaledTranspose()
    {
        // No iteration: the transpose over the product of the row and column norms (4 * 4).
        Matrix4 m;
        m.at(0, 1) = 3.0f;
        const Matrix4 x = inverseMatrix(m, 0);
        QCOMPARE(x.at(1, 0), 3.0f / 16.0f);
        QCOMPARE(x.at(0, 1), 0.0f);
        QCOMPARE(x.at(2, 2), 1.0f / 16.0f);
    }

    void inverseOfTheIdentityStopsAtOnce()
    {
        const Matrix4 identity;
        const Matrix4 x = inverseMatrix(identity, 15);
        QCOMPARE(std::vector<float>(x.m, x.m + 16),
                 std::vector<float>(identity.m, identity.m + 16));
    }

    void nearestPartIsPicked()
    {
        // Two squares on the ray, the second (a sibling) nearer to the eye at z = 5.
        Mesh* root = square(0, 0, 0);
        root->next = square(0, 0, 2);
        root->computeInfo();
        Vec3 h;
        QCOMPARE(root->rayHit({0.1f, 0.2f, 5}, {0, 0, -1}, h), 1);
        QCOMPARE(h.z, 2.0f);
        // Seen from below, the root is the nearer.
        QCOMPARE(root->rayHit({0.1f, 0.2f, -5}, {0, 0, 1}, h), 0);
        QCOMPARE(h.z, 0.0f);
        QCOMPARE(root->rayHit({3, 3, 5}, {0, 0, -1}, h), -1);
        delete root;
    }

    void ties_data()
    {
        QTest::addColumn<bool>("asChild");
        QTest::newRow("own triangles before a child") << true;
        QTest::newRow("own triangles before a sibling") << false;
    }

    void ties()
    {
        // The same square twice, at the same place: the one met first wins.
        QFETCH(bool, asChild);
        Mesh* root = square(0, 0, 0);
        (asChild ? root->child : root->next) = square(0, 0, 0);
        root->computeInfo();
        Vec3 h;
        QCOMPARE(root->rayHit({0.1f, 0.2f, 5}, {0, 0, -1}, h), 0);
        delete root;
    }

    void childOverSiblingOnATie()
    {
        // root (no geometry) -> child A; root's sibling B; A and B coincide: A is met first.
        Mesh* root = new Mesh;
        root->child = square(0, 0, 1);
        root->next = square(0, 0, 1);
        root->computeInfo();
        Vec3 h;
        QCOMPARE(root->rayHit({0, 0, 5}, {0, 0, -1}, h), 1);
        delete root;
    }

    void hitPointIsInTheFrameOfTheParent()
    {
        Mesh* root = new Mesh;
        root->pos = Vec3(10, 0, 0);
        root->child = square(0, 0, 0);
        root->child->pos = Vec3(0, 0, 3);
        root->computeInfo();
        Vec3 h;
        QCOMPARE(root->rayHit({10.2f, 0.1f, 9}, {0, 0, -1}, h), 1);
        QCOMPARE(h.x, 10.2f);
        QCOMPARE(h.z, 3.0f);
        delete root;
    }

    void stripAndListTriangleCounts_data()
    {
        QTest::addColumn<bool>("strip");
        QTest::newRow("strip of n indices: n - 2 triangles") << true;
        QTest::newRow("list of 3k indices: k triangles") << false;
    }

    void stripAndListTriangleCounts()
    {
        // A row of 4 quads along x; as a strip 0 1 2 3 ... 9 (10 indices, 8 triangles):
        //   1---3---5---7---9
        //   | / | / | / | / |
        //   0---2---4---6---8
        QFETCH(bool, strip);
        Mesh part;
        for (int i = 0; i < 5; ++i) {
            part.vertex.push_back(Vec3(float(i), 0, 0));
            part.vertex.push_back(Vec3(float(i), 1, 0));
        }
        part.normal.assign(part.vertex.size(), Vec3(0, 0, 1));
        if (strip) {
            part.type = MESH_TRIANGLE_STRIP;
            for (uint32_t i = 0; i < 10; ++i)
                part.index.push_back(i);
        } else {
            // Only the first triangle of each quad.
            for (uint32_t q = 0; q < 4; ++q)
                part.index.insert(part.index.end(), {2 * q, 2 * q + 2, 2 * q + 1});
        }
        int hits = 0;
        for (int q = 0; q < 4; ++q) {
            Vec3 h;
            // Lower left and upper right halves of quad q.
            hits += part.rayHit({q + 0.25f, 0.25f, 5}, {0, 0, -1}, h) == 0;
            hits += part.rayHit({q + 0.75f, 0.75f, 5}, {0, 0, -1}, h) == 0;
        }
        QCOMPARE(hits, strip ? 8 : 4);
    }

    void stripRestartsAreNeverVertices()
    {
        // 0 1 2 -1 -1 1 2 3: triangles (0 1 2) and (1 2 3); the windows holding -1 are skipped.
        Mesh part;
        part.vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        part.normal.assign(4, Vec3(0, 0, 1));
        part.type = MESH_TRIANGLE_STRIP;
        part.index = {0, 1, 2, MESH_RESTART, MESH_RESTART, 1, 2, 3};
        Vec3 h;
        QCOMPARE(part.rayHit({0.25f, 0.25f, 5}, {0, 0, -1}, h), 0);
        QCOMPARE(part.rayHit({0.75f, 0.75f, 5}, {0, 0, -1}, h), 0);
    }

    void indexPastTheVerticesIsSkipped()
    {
        Mesh part;
        part.vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        part.normal.assign(3, Vec3(0, 0, 1));
        part.index = {0, 1, 7};
        Vec3 h;
        QCOMPARE(part.rayHit({0.25f, 0.25f, 5}, {0, 0, -1}, h), -1);
    }

    void longChainsNeedNoRecursion()
    {
        // 100,000 parts, each the child of the one before, each 0.001 further along z; the
        // deepest square is the nearest to the eye.
        Mesh* root = square(0, 0, 0);
        Mesh* last = root;
        for (int i = 1; i < 100000; ++i) {
            last->child = square(0, 0, 0);
            last->child->pos = Vec3(0, 0, 0.001f);
            last = last->child;
        }
        root->computeInfo();
        Vec3 h;
        QCOMPARE(root->rayHit({0.1f, 0.1f, 500}, {0, 0, -1}, h), 99999);
        delete root;
    }

    void sameAsTheRecursiveSearch()
    {
        // Random trees of overlapping squares, shifted parts and random rays.
        QRandomGenerator random(7);
        auto coordinate = [&](double range) { return float(random.bounded(2 * range) - range); };
        for (int round = 0; round < 20; ++round) {
            Mesh* root = square(0, 0, 0);
            std::vector<Mesh*> parts{root};
            for (int i = 0; i < 30; ++i) {
                Mesh* part = square(coordinate(1), coordinate(1), coordinate(1));
                part->pos = Vec3(coordinate(0.5), coordinate(0.5), coordinate(0.5));
                if (i % 4 == 0) {
                    part->type = MESH_TRIANGLE_STRIP;
                    part->index = {0, 1, 3, 2};
                }
                Mesh* parent = parts[random.bounded(int(parts.size()))];
                Mesh** link = random.bounded(2) ? &parent->child : &parent->next;
                while (*link)
                    link = &(*link)->next;
                *link = part;
                parts.push_back(part);
            }
            root->computeInfo();
            for (int ray = 0; ray < 200; ++ray) {
                const Vec3 o(coordinate(2), coordinate(2), 6);
                const Vec3 d(coordinate(0.3), coordinate(0.3), -1);
                Vec3 h1, h2;
                const int id = root->rayHit(o, d, h1);
                QCOMPARE(id, referenceRayHit(root, o, d, h2));
                if (id >= 0)
                    QVERIFY(h1 == h2);
            }
            delete root;
        }
    }
};

QTEST_GUILESS_MAIN(TestRaycast)
#include "tst_raycast.moc"
