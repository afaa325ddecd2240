/*
 * Builds each generated shape and checks its vertex and triangle counts, its name and the
 * direction its faces point. The main test is driven by a table: the shape number picks the
 * builder, and one set of checks then serves all rows. Facing is judged by geometry, comparing
 * each triangle's normal with the direction from a point inside the shape. The remaining tests
 * cover fixed positions, sizes of zero or below, and requests too large to build, for which the
 * builders return null.
 */
#include "mesh/mesh.h"
#include "mesh/primitives.h"
#include "mesh/triangles.h"

#include <QTest>

#include <memory>

// The generated shapes: sizes, names, and faces pointing outwards.
class TestPrimitives : public QObject
{
    Q_OBJECT

    // The point of the shape's "inside" nearest to p: the centre, or for the torus the middle
    // of its tube.
    static Vec3 inside(const QString& name, const Vec3& p, float bigRadius)
    {
        if (!name.startsWith("torus"))
            return Vec3();
        const Vec3 flat(p.x, 0, p.z);
        return flat.normalized() * bigRadius;
    }

private slots:
    void shapes_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("vertices");
        QTest::addColumn<int>("triangles");
        QTest::addColumn<bool>("textured");
        QTest::newRow("cube") << 0 << "cube(2)" << 8 << 12 << false;
        // The counts fit a grid: (4 + 1) x (2 + 1) = 15 vertices and 2 x 4 x 2 = 16 triangles, the
        // zero-area ones at the poles included.
        QTest::newRow("sphere 4 x 2") << 1 << "sphere(2.5)" << 15 << 16 << true;
        // Compared with the open cylinder below, the two caps add one vertex and five triangles
        // each: 12 + 2 = 14 and 10 + 10 = 20.
        QTest::newRow("capped cylinder") << 2 << "cylinder(1)" << 14 << 20 << true;
        QTest::newRow("open cylinder") << 3 << "cylinder(1)" << 12 << 10 << true;
        QTest::newRow("capped cone") << 4 << "cone(1)" << 8 << 10 << true;
        QTest::newRow("open cone") << 5 << "cone(1)" << 7 << 5 << true;
        QTest::newRow("torus") << 6 << "torus(3)" << 6 * 5 << 2 * 5 * 4 << true;
        QTest::newRow("empty") << 7 << "empty" << 0 << 0 << false;
    }
    void shapes()
    {
        QFETCH(int, shape);
        QFETCH(QString, name);
        QFETCH(int, vertices);
        QFETCH(int, triangles);
        QFETCH(bool, textured);
        std::unique_ptr<Mesh> m;
        // The numbers must match the first column of shapes_data(), and the sizes passed here must
        // match the names and counts listed there.
        switch (shape) {
        case 0:
            m = makeCube(2);
            break;
        case 1:
            m = makeSphere(2.5f, 4, 2);
            break;
        case 2:
            m = makeCylinder(1, 1, 5, true);
            break;
        case 3:
            m = makeCylinder(1, 1, 5, false);
            break;
        case 4:
            m = makeCone(1, 1, 5, true);
            break;
        case 5:
            m = makeCone(1, 1, 5, false);
            break;
        case 6:
            m = makeTorus(3, 1, 5, 4);
            break;
        default:
            m = makeEmpty();
            break;
        }
        QVERIFY(m);
        QCOMPARE(m->name, name);
        QCOMPARE(m->type, MESH_TRIANGLES);
        QCOMPARE(m->flag, 0x15u);
        QCOMPARE(int(m->vertex.size()), vertices);
        QCOMPARE(int(m->index.size()), 3 * triangles);
        QCOMPARE(m->normal.size(), m->vertex.size());
        // Each vertex has two texture coordinates; untextured shapes must have none at all.
        QCOMPARE(m->tcoord.size(), textured ? 2 * m->vertex.size() : size_t(0));
        int faces = 0;
        forEachTriangle(m->type, m->index, Winding::Listed,
                        [&](uint32_t a, uint32_t b, uint32_t c) {
                            const Vec3 &pa = m->vertex[a], &pb = m->vertex[b], &pc = m->vertex[c];
                            // The cross product follows the listed order of the corners, so it
                            // points outwards only if the winding is right.
                            const Vec3 face = (pb - pa).cross(pc - pa);
                            if (face.squaredNorm() < 1e-10f)
                                return; // the sphere's poles repeat one point
                            const Vec3 centre = (pa + pb + pc) / 3.0f;
                            // The 3 is the torus's large radius, as passed to makeTorus above; the
                            // other shapes ignore it.
                            QVERIFY2(face.dot(centre - inside(name, centre, 3)) > 0,
                                     qPrintable(QString::number(a)));
                            ++faces;
                        });
        // Without this, a shape whose triangles were all skipped as degenerate would pass.
        QVERIFY(faces > 0 || triangles == 0);
    }

    // The size is the full edge length, so a cube of 2 has its corners at exactly plus or minus 1.
    void cubeCorners()
    {
        std::unique_ptr<Mesh> cube(makeCube(2));
        for (const Vec3& v : cube->vertex)
            QVERIFY(std::fabs(v.x) == 1 && std::fabs(v.y) == 1 && std::fabs(v.z) == 1);
        // Each corner's normal is the sum of the faces around it: it points away from the cube.
        for (size_t v = 0; v < 8; ++v) {
            const Vec3 n = cube->normal[v], p = cube->vertex[v];
            QVERIFY(n.x * p.x > 0 && n.y * p.y > 0 && n.z * p.z > 0);
        }
    }

    void sphereStartsAtTheSouthPole()
    {
        std::unique_ptr<Mesh> sphere(makeSphere(2, 4, 2));
        QVERIFY(std::fabs(sphere->vertex[0].x) < 1e-6f && std::fabs(sphere->vertex[0].z) < 1e-6f);
        QCOMPARE(sphere->vertex[0].y, -2.0f);
        // Vertex 14 is the last of the 15, and its texture coordinates are the far corner (1, 1).
        QCOMPARE(sphere->tcoord[2 * 14], 1.0f);
        QCOMPARE(sphere->tcoord[2 * 14 + 1], 1.0f);
    }

    // A size of zero puts all corners in one point, where normalising a zero-length normal could
    // give NaN. The shapes must still be built, with the usual number of vertices.
    void oddSizesAreBuilt_data()
    {
        QTest::addColumn<float>("size");
        QTest::newRow("zero") << 0.0f;
        QTest::newRow("negative") << -2.0f;
    }
    void oddSizesAreBuilt()
    {
        QFETCH(float, size);
        std::unique_ptr<Mesh> cube(makeCube(size)), cone(makeCone(size, size, 3, true)),
            torus(makeTorus(size, size, 3, 2));
        QVERIFY(cube && cone && torus);
        QCOMPARE(cube->vertex.size(), size_t(8));
        for (const Vec3& n : cube->normal)
            QVERIFY(!std::isnan(n.x));
    }

    void tooLargeIsRefused_data()
    {
        QTest::addColumn<int>("shape");
        QTest::newRow("sphere") << 0;
        QTest::newRow("torus") << 1;
        QTest::newRow("cylinder") << 2;
        QTest::newRow("cone") << 3;
    }
    void tooLargeIsRefused()
    {
        QFETCH(int, shape);
        // The largest int makes any count multiplied from it overflow 32 bits, so the refusal has
        // to come from arithmetic that allows for that.
        const int big = 2147483647;
        const std::unique_ptr<Mesh> m = shape == 0 ? makeSphere(1, big, big / 2)
            : shape == 1                           ? makeTorus(1, 0.5f, 5000, 5000)
            : shape == 2                           ? makeCylinder(1, 1, big, true)
                         : makeCone(1, 1, 5592406, true); // 6 x 5592406 passes 2^24
        QVERIFY(!m);
    }
};

QTEST_GUILESS_MAIN(TestPrimitives)
#include "tst_primitives.moc"
