/*
 * Pins down the behaviour of a single Mesh node and the helpers around it: its defaults, what its
 * destructor frees, colour packing, the default animation and textures held in memory. The
 * ownership tests rely on a part owning its child, its next sibling, its textures and its shader
 * program. clearModel and takeContents are checked field by field, so a new field in Mesh should
 * be added to both tests. Apart from the shared instance used for clearModel, the parts belong to
 * the tests that create them.
 */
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

    // Deleting a part frees its children and everything after it in the chain, so a part must be
    // unlinked before it is deleted alone. The QPointers turn null as their objects go.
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
        // Red is the highest byte and alpha the lowest. Here 0.5 x 255 = 127.5 is cut to 127, or
        // 7F, giving FF 7F 00 FF.
        QTest::newRow("half truncates") << 1.0f << 0.5f << 0.0f << 1.0f << 0xFF7F00FFu;
        QTest::newRow("out of range clamps") << 2.0f << -1.0f << 1.5f << 0.0f << 0xFF00FF00u;
        // Only red is NaN, so only the top byte becomes 00.
        QTest::newRow("NaN is zero") << NAN << 1.0f << 1.0f << 1.0f << 0x00FFFFFFu;
    }
    void packColor()
    {
        QFETCH(float, r);
        QFETCH(float, g);
        QFETCH(float, b);
        QFETCH(float, a);
        QFETCH(uint, packed);
        // The leading :: is needed because this test slot has the same name and hides the global
        // function.
        QCOMPARE(::packColor(r, g, b, a), packed);
        float rgba[4];
        unpackColor(0xFF7F00FFu, rgba);
        // Truncation makes the round trip inexact: the 0.5 packed above comes back as 127 / 255,
        // about 0.498.
        QCOMPARE(rgba[1], 127.0f / 255.0f);
    }

    void defaultAnimation_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<double>("t");
        QTest::addColumn<float>("x");
        QTest::newRow("off") << 0x00 << 1.0 << 0.0f;
        // With angleW = 1 the angle is 90 x t, so t = 0.5 gives 45 degrees.
        QTest::newRow("steady rate") << 0x01 << 0.5 << 45.0f;
        QTest::newRow("triangle rising") << 0x03 << 0.25 << 22.5f;
        // The triangle wave runs backwards in every odd unit of time: t = 1.25 has k = 1 and a
        // remainder of 0.25, so the angle is 90 x (1 - 0.25) = 67.5.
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
        // QCOMPARE allows floats a small relative difference, far less than the gap between 2.836
        // and 2.885, so a loss of precision in t still fails the last row.
        QCOMPARE(defaultRotation(part, t).x, x);
        // Only rotation is set up, so no row may move the part.
        QCOMPARE(defaultTranslation(part, t).x, 0.0f);
    }

    // The two rows differ in colour so that a vertical flip shows: stored red over blue, the
    // picture reads back blue over red.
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
        // destroyTexture also resets the caller's variable to 0, the value that createTexture must
        // not return.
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
        // The spy is attached after the fields are set, so it counts only the signal sent by
        // clearModel().
        QSignalSpy loaded(root, &Mesh::loaded);
        root->clearModel();
        // The root is emptied in place and not replaced, so pointers to it held elsewhere stay
        // valid.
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

    // A part takes over everything another holds; nothing is freed on the way, what it held
    // before is, and the source is left as a new part.
    void takeContentsMovesEveryField()
    {
        // The cast needs the current Gpu to be a MemoryGpu, whose textures can be counted.
        MemoryGpu& gpu = *static_cast<MemoryGpu*>(Gpu::current());
        // Later counts are taken relative to this one, so textures left by other tests do not
        // matter.
        const int texturesBefore = gpu.textureCount();
        Mesh source;
        source.name = QStringLiteral("turret");
        source.pos = {1, 2, 3};
        source.vertex = {{1, 0, 0}};
        source.index = {0};
        source.tcoord = {0.5f, 0.5f};
        source.tex = {gpu.createTexture(QImage(1, 1, QImage::Format_ARGB32))};
        source.type = MESH_TRIANGLE_STRIP;
        source.flag = SURFACE_DEFINED | SURFACE_GLSL;
        source.color = 0x11223344;
        source.vertexProgram = source.fragmentProgram = QStringLiteral("void main(){}");
        source.shader.loadMemory(source.vertexProgram, source.fragmentProgram);
        const uint32_t program = source.shader.program;
        source.animFlags = ANIM_TRANSLATION;
        source.translate1 = {0, 4, 0};
        source.axis[2].rotSpeed = 7;
        source.scriptIndex = 5;
        source.ID = 9;
        source.child = new Mesh;
        source.next = new Mesh;

        Mesh part;
        part.name = QStringLiteral("old");
        part.tex = {gpu.createTexture(QImage(1, 1, QImage::Format_ARGB32))};
        part.child = new Mesh;
        // The receiver gets a texture, a child and a program of its own, so that there is
        // something to release when the new contents arrive.
        part.shader.loadMemory(source.vertexProgram, source.fragmentProgram);
        part.takeContents(source);

        QCOMPARE(part.name, QStringLiteral("turret"));
        QCOMPARE(part.pos, Vec3(1, 2, 3));
        QCOMPARE(part.vertex.size(), size_t(1));
        QCOMPARE(part.tcoord.size(), size_t(2));
        QCOMPARE(part.type, int32_t(MESH_TRIANGLE_STRIP));
        QCOMPARE(part.flag, uint32_t(SURFACE_DEFINED | SURFACE_GLSL));
        QCOMPARE(part.color, 0x11223344u);
        // Comparing the handle shows that the source's program itself was passed on, not the
        // receiver's old one kept.
        QVERIFY(part.shader.loaded && part.shader.program == program);
        QCOMPARE(part.animFlags, uint8_t(ANIM_TRANSLATION));
        QCOMPARE(part.translate1, Vec3(0, 4, 0));
        QCOMPARE(part.axis[2].rotSpeed, 7.0f);
        QCOMPARE(part.scriptIndex, 5);
        QCOMPARE(part.ID, 9);
        QVERIFY(part.child && part.next);
        // The old texture and program went; the taken texture is still there.
        QCOMPARE(gpu.textureCount(), texturesBefore + 1);
        QVERIFY(!gpu.textureImage(part.tex[0]).isNull());

        // An untouched part supplies the expected defaults, so these checks follow any change to
        // them.
        const Mesh fresh;
        QVERIFY(source.name.isEmpty() && source.vertex.empty() && source.tex.empty());
        // Both parts are destroyed at the end of the test; a pointer left behind in the source
        // would be freed twice.
        QVERIFY(!source.child && !source.next && !source.shader.loaded && !source.shader.program);
        QCOMPARE(source.flag, fresh.flag);
        QCOMPARE(source.pos, fresh.pos);
        QCOMPARE(source.animFlags, fresh.animFlags);
        QCOMPARE(source.scriptIndex, fresh.scriptIndex);
        QVERIFY(source.vertexProgram.isEmpty());
    }
};

// No GUI application is needed, since QImage and the in-memory GPU work without a display.
QTEST_GUILESS_MAIN(TestMeshNode)
#include "tst_meshnode.moc"
