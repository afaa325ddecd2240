#include "mesh/color.h"
#include "mesh/defaultanimation.h"
#include "mesh/memorygpu.h"
#include "mesh/mesh.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

// The model node: construction defaults, ownership, colours, the default animation and the
// in-memory GPU interface.
class TestMeshNode : public QObject
{
    Q_OBJECT

private slots:
    void constructionDefaults()
    {
        Mesh part;
        QCOMPARE(part.flag, 0x15u);
        QCOMPARE(part.color, 0xFFFFFFFFu);
        QCOMPARE(part.rColor, 0xFFFFFFFFu);
        QCOMPARE(part.scriptIndex, -1);
        for (const AxisAnimation& a : part.axis)
            QVERIFY(a.rotLimit && !a.rotSpeedLimit);
    }

    void deletingAPartDeletesItsFollowingSiblings()
    {
        auto* first = new Mesh;
        first->next = new Mesh;
        first->next->next = new Mesh;
        first->child = new Mesh;
        QPointer<Mesh> second = first->next, third = first->next->next, child = first->child;
        delete first;
        QVERIFY(!second && !third && !child);
    }

    void deletingALongChainKeepsTheStack()
    {
        auto* first = new Mesh;
        Mesh* last = first;
        for (int i = 0; i < 200000; ++i)
            last = last->next = new Mesh;
        delete first; // a recursive destructor would overflow the stack here
    }

    void packColor_data()
    {
        QTest::addColumn<float>("r");
        QTest::addColumn<float>("g");
        QTest::addColumn<float>("b");
        QTest::addColumn<float>("a");
        QTest::addColumn<uint>("packed");
        QTest::newRow("half truncates") << 1.0f << 0.5f << 0.0f << 1.0f << 0xFF7F00FFu;
        QTest::newRow("out of range clamps") << 2.0f << -1.0f << 1.5f << 0.0f << 0xFF00FF00u;
        QTest::newRow("NaN is zero") << NAN << 1.0f << 1.0f << 1.0f << 0x00FFFFFFu;
    }
    void packColor()
    {
        QFETCH(float, r);
        QFETCH(float, g);
        QFETCH(float, b);
        QFETCH(float, a);
        QFETCH(uint, packed);
        QCOMPARE(::packColor(r, g, b, a), packed);
        float rgba[4];
        unpackColor(0xFF7F00FFu, rgba);
        QCOMPARE(rgba[1], 127.0f / 255.0f);
    }

    void defaultAnimation_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<double>("t");
        QTest::addColumn<float>("x");
        QTest::newRow("off") << 0x00 << 1.0 << 0.0f;
        QTest::newRow("steady rate") << 0x01 << 0.5 << 45.0f;
        QTest::newRow("triangle rising") << 0x03 << 0.25 << 22.5f;
        QTest::newRow("triangle falling on odd k") << 0x03 << 1.25 << 67.5f;
        QTest::newRow("cosine at 0") << 0x07 << 0.0 << 90.0f;
        // 90 x (0.5 + 0.5 cos 80000.3); t in single precision would give 2.885.
        QTest::newRow("cosine 22 hours on") << 0x07 << 80000.3 << 2.8360753f;
    }
    void defaultAnimation()
    {
        QFETCH(int, flags);
        QFETCH(double, t);
        QFETCH(float, x);
        Mesh part;
        part.animFlags = uint8_t(flags);
        part.angleW = 1.0f;
        part.angle0 = {90.0f, 0.0f, 0.0f};
        QCOMPARE(defaultRotation(part, t).x, x);
        QCOMPARE(defaultTranslation(part, t).x, 0.0f);
    }

    void memoryGpuMirrorsOnReadBackAndDeletes()
    {
        MemoryGpu gpu;
        QImage image(1, 2, QImage::Format_ARGB32);
        image.setPixel(0, 0, 0xFFFF0000);
        image.setPixel(0, 1, 0xFF0000FF);
        uint32_t id = gpu.createTexture(image);
        QVERIFY(id != 0);
        QCOMPARE(gpu.textureWidth(id), 1);
        QCOMPARE(gpu.textureHeight(id), 2);
        QCOMPARE(gpu.textureImage(id), image.mirrored());
        gpu.destroyTexture(id);
        QCOMPARE(id, 0u);
        QCOMPARE(gpu.textureCount(), 0);
    }

    void clearModelRestoresEveryField()
    {
        Mesh* root = Mesh::instance();
        root->pos = {1, 2, 3};
        root->type = MESH_TRIANGLE_STRIP;
        root->animFlags = ANIM_ROTATION;
        root->angle0 = {5, 5, 5};
        root->vertexProgram = QStringLiteral("void main(){}");
        root->fragmentProgram = QStringLiteral("void main(){}");
        root->shader.loadMemory(root->vertexProgram, root->fragmentProgram);
        root->axis[1].pos = 4.0f;
        root->scriptIndex = 3;
        root->child = new Mesh;
        QSignalSpy loaded(root, &Mesh::loaded);
        root->clearModel();
        QCOMPARE(Mesh::instance(), root);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(root->pos, Vec3());
        QCOMPARE(root->type, int32_t(MESH_TRIANGLES));
        QCOMPARE(root->animFlags, uint8_t(0));
        QCOMPARE(root->angle0, Vec3());
        QVERIFY(root->vertexProgram.isEmpty() && root->fragmentProgram.isEmpty());
        QVERIFY(!root->shader.loaded);
        QCOMPARE(root->axis[1].pos, 0.0f);
        QCOMPARE(root->scriptIndex, -1);
        QVERIFY(root->isEmptyModel());
    }
};

QTEST_GUILESS_MAIN(TestMeshNode)
#include "tst_meshnode.moc"
