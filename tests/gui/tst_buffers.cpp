/*
 * Draws a small textured model twice, from buffer objects and straight from the arrays, and
 * requires equal pictures, so a buffer left stale after an edit shows as a difference. model()
 * rebuilds the same two boxes for each case and frame() takes a picture in the chosen mode. A
 * table of commands feeds one test body, which draws, applies the command and draws again. A
 * separate case counts GPU buffers before and after parts are deleted. Everything uses the one Gfx
 * widget and the one model root, so each case must start from model().
 */
#include "support/guitestmain.h"

#include "mesh/mergeall.h"
#include "mesh/mesh.h"
#include "mesh/transform.h"
#include "render/gfx.h"
#include "render/glgpu.h"
#include "render/viewdrags.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Two boxes in one part, lit and textured with a gradient, so that a change of positions,
// normals or texture coordinates shows.
void addBox(Mesh* part, Vec3 low, Vec3 high)
{
    // Indices count from the part's first vertex, so a second box in the same part must shift its
    // faces by the vertices already there: 0 for the first box, 8 for the second.
    const uint32_t first = static_cast<uint32_t>(part->vertex.size());
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: bit 0 picks x, bit 1 y and bit 2 z. Corner 5 (binary
        // 101) is therefore (high.x, low.y, high.z).
        part->vertex.push_back(
            {i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z});
        part->tcoord.insert(part->tcoord.end(), {i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f});
    }
    // Two triangles per side, in the order low z, high z, low y, high y, low x, high x. All wind
    // counter-clockwise seen from outside as long as low is below high on each axis.
    const uint32_t faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6},
                                   {0, 1, 4}, {1, 5, 4}, {2, 6, 3}, {3, 6, 7},
                                   {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& f : faces)
        part->index.insert(part->index.end(), {first + f[0], first + f[1], first + f[2]});
}

Mesh* twoBoxes(uint32_t texture)
{
    auto* part = new Mesh;
    part->name = QStringLiteral("boxes");
    part->pos = {1, 0.5f, 0};
    addBox(part, {-4, -2, -2}, {0, 2, 2});
    addBox(part, {1, -1, -1}, {3, 3, 1});
    part->computeNormals();
    part->flag = SURFACE_DEFINED | SURFACE_GOURAUD | SURFACE_LIGHTED | SURFACE_TEXTURED;
    part->tex = {texture};
    return part;
}

QImage gradient()
{
    // The factors keep each channel within 0 to 255 at 64 pixels: x * 4 ends at 252 and 255 - x *
    // 2 at 129.
    QImage image(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 4, 255 - x * 2));
    return image;
}

// A command on the model and its part with the two boxes.
using Command = std::function<void(Mesh* root, Mesh* part)>;

} // namespace

Q_DECLARE_METATYPE(Command)

// The viewport draws parts from buffer objects: after every command that changes a part's
// arrays, what it draws equals what it draws straight from the arrays.
class TestBuffers : public QObject
{
    Q_OBJECT

    Gfx* gfx = nullptr;
    QTemporaryDir folder;

    QImage frame(bool buffers)
    {
        gfx->setDrawFromBuffers(buffers);
        const QImage image = gfx->grabFramebuffer();
        // Buffers are switched back on so that a later draw is not left in the mode of the
        // comparison picture.
        gfx->setDrawFromBuffers(true);
        return image;
    }

    Mesh* model()
    {
        Mesh* root = Mesh::instance();
        root->clearModel();
        root->child = twoBoxes(gfx->bindTexture(gradient()));
        root->computeInfo();
        return root;
    }

private slots:
    void initTestCase()
    {
        gfx = Gfx::instance();
        gfx->resize(320, 240);
        gfx->show();
        QVERIFY(QTest::qWaitForWindowExposed(gfx));
        // An oblique view shows three sides of each box, so a change along any axis reaches the
        // picture.
        const float turned[16] = {0.8f, 0.2f,   -0.56f, 0, 0, 0.94f, 0.33f, 0,
                                  0.6f, -0.27f, 0.75f,  0, 0, 0,     0,     1};
        std::copy(turned, turned + 16, gfx->sceneMatrix);
    }

    void commandsRefillTheBuffers_data()
    {
        QTest::addColumn<Command>("command");
        QTest::newRow("mirror") << Command([](Mesh*, Mesh* p) { mirrorParts(p, Axis::X); });
        QTest::newRow("flip") << Command([](Mesh*, Mesh* p) { flipParts(p, Axis::X, Axis::Y); });
        QTest::newRow("scale") << Command([](Mesh*, Mesh* p) { scaleParts(p, 0.6f); });
        QTest::newRow("basic UV") << Command([](Mesh*, Mesh* p) { p->basicUV(); });
        QTest::newRow("spherical UV") << Command([](Mesh*, Mesh* p) { p->sphericalUV(); });
        QTest::newRow("auto UV") << Command([](Mesh*, Mesh* p) { p->autoUV(); });
        QTest::newRow("weld") << Command([](Mesh*, Mesh* p) {
            p->tcoord.clear();
            p->mergeVertices();
        });
        // The boxes share no vertex, so the split yields two pieces and p->next exists.
        QTest::newRow("split") << Command([](Mesh*, Mesh* p) {
            p->splitComponents();
            p->next->pos.y += 2; // the second piece moves, the first keeps the changed arrays
        });
        QTest::newRow("merge all") << Command([](Mesh* root, Mesh* p) {
            p->child = twoBoxes(p->tex[0]);
            p->child->tex.clear();
            p->child->pos = {0, -3, 1};
            root->computeInfo();
            mergeAllParts(root);
        });
        QTest::newRow("normals") << Command([](Mesh*, Mesh* p) {
            for (Vec3& v : p->vertex)
                v.y *= 1.5f;
            p->computeNormals();
        });
        QTest::newRow("strip to triangles") << Command([](Mesh*, Mesh* p) {
            p->type = MESH_TRIANGLE_STRIP;
            // Two strips of four vertices, one on the low z side of each box: 0 to 3 and, past the
            // restart mark, 8 to 11. Each strip stands for two triangles.
            p->index = {0, 1, 2, 3, MESH_RESTART, 8, 9, 10, 11};
            p->geometryChanged();
            p->toTriangles();
        });
        QTest::newRow("origin drag") << Command([this](Mesh* root, Mesh*) {
            gfx->updateSelection(1);
            moveOriginDrag(gfx->camera, gfx->sceneMatrix, root, 1, gfx->size(), {160, 120},
                           {200, 100});
            gfx->updateSelection(-1);
        });
        QTest::newRow("open") << Command([this](Mesh* root, Mesh* p) {
            const QString file = folder.filePath(QStringLiteral("moved.vlx"));
            scaleParts(p, 0.5f);
            QVERIFY(root->saveVLX(file).isOk());
            // The unscaled boxes are built and drawn again, so the buffers hold the wrong size
            // when the half-size file is loaded. This also deletes p, which must not be used from
            // here on.
            model();
            frame(true);
            QVERIFY(Mesh::instance()->load(file).isOk());
        });
    }

    void commandsRefillTheBuffers()
    {
        QFETCH(Command, command);
        Mesh* root = model();
        const QImage before = frame(true);
        QCOMPARE(before, frame(false));
        command(root, root->child);
        // The root is fetched again because a command may have replaced parts or the tree.
        Mesh::instance()->computeInfo();
        const QImage after = frame(true);
        // Without this check a command that did nothing would pass, since both modes would still
        // agree.
        QVERIFY(after != before);
        QCOMPARE(after, frame(false));
    }

    void deletedPartsFreeTheirBuffers()
    {
        auto* gpu = dynamic_cast<GlGpu*>(Gpu::current());
        QVERIFY(gpu);
        Mesh* root = model();
        root->child->next = twoBoxes(0);
        root->child->next->tex.clear();
        root->computeInfo();
        // Counted before the first draw of the new parts, because their buffers appear only when
        // frame() draws them.
        const int before = gpu->bufferCount();
        frame(true);
        // Vertices, normals, texture coordinates and indices for each part with geometry.
        QCOMPARE(gpu->bufferCount(), before + 8);
        // The empty root has ID 0 and the two parts 1 and 2, so this removes the second part. Its
        // four buffers must go at once, with no further draw in between.
        root->deleteMesh(2);
        QCOMPARE(gpu->bufferCount(), before + 4);
        root->clearModel();
        QCOMPARE(gpu->bufferCount(), before);
    }
};

VELDRIMAX_GUI_TEST_MAIN(TestBuffers)
#include "tst_buffers.moc"
