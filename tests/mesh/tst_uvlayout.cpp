#include "mesh/mesh.h"
#include "mesh/uvlayout.h"

#include <QTest>

#include <memory>
#include <vector>

Q_DECLARE_METATYPE(std::vector<float>)
Q_DECLARE_METATYPE(std::vector<uint32_t>)

namespace {

bool isBlack(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(0, 0, 0);
}

int blackPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += isBlack(image, x, y);
    return n;
}

} // namespace

class TestUVLayout : public QObject
{
    Q_OBJECT

private slots:
    void tileUV_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("part");
        QTest::addColumn<float>("u");
        QTest::addColumn<float>("v");
        // Each part carries the point (0.5, 0.25) before tiling.
        QTest::newRow("1 part: unchanged") << 1 << 0 << 0.5f << 0.25f;
        QTest::newRow("4 parts, 2 x 2: the first") << 4 << 0 << 0.25f << 0.125f;
        QTest::newRow("4 parts, 2 x 2: the last") << 4 << 3 << 0.75f << 0.625f;
        QTest::newRow("5 parts, 3 x 3: the second") << 5 << 1 << 0.5f / 3 + 1.0f / 3 << 0.25f / 3;
        QTest::newRow("5 parts, 3 x 3: the fifth")
            << 5 << 4 << 0.5f / 3 + 1.0f / 3 << 0.25f / 3 + 1.0f / 3;
    }

    void tileUV()
    {
        QFETCH(int, parts);
        QFETCH(int, part);
        QFETCH(float, u);
        QFETCH(float, v);
        std::vector<std::unique_ptr<Mesh>> made;
        QList<Mesh*> list;
        for (int k = 0; k < parts; ++k) {
            made.push_back(std::make_unique<Mesh>());
            // A part without coordinates (the third) takes its cell all the same.
            if (k != 2)
                made.back()->tcoord = {0.5f, 0.25f, 0.5f, 0.25f};
            list.append(made.back().get());
        }
        ::tileUV(list);
        QCOMPARE(made[part]->tcoord, std::vector<float>({u, v, u, v}));
    }

    // One triangle at (0.25, 0.25), (0.75, 0.25), (0.25, 0.75) on a 64 x 64 picture: v = 0 is
    // the top row, so its horizontal edge runs along row 16 and its corner points down.
    void triangleEdgesWhereTheCoordinatesPutThem()
    {
        Mesh part;
        part.vertex.resize(3);
        part.tcoord = {0.25f, 0.25f, 0.75f, 0.25f, 0.25f, 0.75f};
        part.index = {0, 1, 2};
        const QImage image = drawUVLayout(part, 64, 64);
        QCOMPARE(image.size(), QSize(64, 64));
        QVERIFY(isBlack(image, 40, 16));  // top edge
        QVERIFY(isBlack(image, 16, 40));  // left edge
        QVERIFY(isBlack(image, 32, 32));  // the slanted edge
        QVERIFY(!isBlack(image, 40, 48)); // where a mirrored layout would have its top edge
        QVERIFY(!isBlack(image, 20, 20)); // inside
        QCOMPARE(image.pixel(60, 60), qRgb(255, 255, 255));
    }

    void nothingToDraw_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<std::vector<float>>("tcoord");
        QTest::addColumn<std::vector<uint32_t>>("index");
        const std::vector<float> uv = {0.1f, 0.1f, 0.9f, 0.1f, 0.1f, 0.9f};
        QTest::newRow("no coordinates")
            << int(MESH_TRIANGLES) << std::vector<float>() << std::vector<uint32_t>{0, 1, 2};
        QTest::newRow("indices past the coordinates")
            << int(MESH_TRIANGLES) << uv << std::vector<uint32_t>{0, 3, 4};
        QTest::newRow("an incomplete triangle")
            << int(MESH_TRIANGLES) << uv << std::vector<uint32_t>{0, 1};
        QTest::newRow("unknown type") << 2 << uv << std::vector<uint32_t>{0, 1, 2};
    }

    // Nothing names two coordinates to join: a plain white picture (and no read outside them).
    void nothingToDraw()
    {
        QFETCH(int, type);
        QFETCH(std::vector<float>, tcoord);
        QFETCH(std::vector<uint32_t>, index);
        Mesh part;
        part.vertex.resize(3);
        part.type = type;
        part.tcoord = tcoord;
        part.index = index;
        const QImage image = drawUVLayout(part, 32, 16);
        QCOMPARE(image.size(), QSize(32, 16));
        QCOMPARE(blackPixels(image), 0);
        QCOMPARE(image.pixel(5, 5), qRgb(255, 255, 255));
    }

    // A strip joins neighbouring entries; the restart value joins nothing.
    void stripJoinsNeighbours()
    {
        //   0 (0.125, 0.25) -- 1 (0.875, 0.25)     restart     2 (0.125, 0.75) -- 3 (0.875, 0.75)
        Mesh part;
        part.type = MESH_TRIANGLE_STRIP;
        part.vertex.resize(4);
        part.tcoord = {0.125f, 0.25f, 0.875f, 0.25f, 0.125f, 0.75f, 0.875f, 0.75f};
        part.index = {0, 1, MESH_RESTART, 2, 3};
        const QImage image = drawUVLayout(part, 64, 64);
        QVERIFY(isBlack(image, 32, 16));
        QVERIFY(isBlack(image, 32, 48));
        QVERIFY(!isBlack(image, 32, 32)); // 1 -> 2 would cross here
    }
};

QTEST_GUILESS_MAIN(TestUVLayout)
#include "tst_uvlayout.moc"
