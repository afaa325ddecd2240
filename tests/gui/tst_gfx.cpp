#include "support/guitestmain.h"

#include "mesh/mesh.h"
#include "panels/geometrygraph.h"
#include "render/framing.h"
#include "render/gfx.h"
#include "render/glgpu.h"

#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(Vec3)

namespace {

// An axis-aligned cube of edge `size` about `centre`: 24 vertices (4 per face, each face with
// its own normal and texture coordinates), 12 triangles counter-clockwise from outside.
Mesh* cube(float size, uint32_t color, uint32_t flag, Vec3 centre = {})
{
    auto* part = new Mesh;
    part->pos = centre;
    part->color = color;
    part->flag = flag;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        for (float sign : {1.0f, -1.0f}) {
            const Vec3 n = axes[a] * sign;
            const Vec3 u = axes[(a + 1) % 3] * sign, v = axes[(a + 2) % 3];
            const uint32_t first = uint32_t(part->vertex.size());
            const Vec3 corners[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
            const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int c = 0; c < 4; ++c) {
                part->vertex.push_back(corners[c] * (0.5f * size));
                part->normal.push_back(n);
                part->tcoord.insert(part->tcoord.end(), {uv[c][0], uv[c][1]});
            }
            part->index.insert(part->index.end(),
                               {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
    return part;
}

// A flat square of edge `size` in the plane z = 0 facing +z, centred on the part's origin.
Mesh* square(float size, uint32_t color, Vec3 pos)
{
    auto* part = new Mesh;
    const float h = 0.5f * size;
    part->vertex = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    part->normal.assign(4, Vec3(0, 0, 1));
    part->index = {0, 1, 2, 0, 2, 3};
    part->color = color;
    part->flag = SURFACE_DEFINED | SURFACE_GOURAUD;
    part->pos = pos;
    return part;
}

// Makes `part` the whole model, as a loader leaves it.
void setModel(Mesh* part)
{
    Mesh* root = Mesh::instance();
    root->clearModel();
    root->child = part;
    root->computeInfo();
}

QRgb centrePixel(const QImage& image, int dx = 0, int dy = 0)
{
    return image.pixel(image.width() / 2 + dx, image.height() / 2 + dy);
}

bool isYellow(QRgb c)
{
    return qRed(c) > 150 && qGreen(c) > 150 && qBlue(c) < 80;
}

bool isRed(QRgb c)
{
    return qRed(c) > 100 && qRed(c) > 2 * qGreen(c) && qRed(c) > 2 * qBlue(c);
}

int countPixels(const QImage& image, const QRect& area, bool (*test)(QRgb))
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(image.pixel(x, y));
    return n;
}

void sendMove(QWidget* widget, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void wheel(QWidget* widget, int notches)
{
    QWheelEvent event(QPointF(200, 150), widget->mapToGlobal(QPointF(200, 150)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(widget, &event);
}

void sendPress(QWidget* widget, QPoint at, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void sendRelease(QWidget* widget, QPoint at, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Unlit, smooth, opaque: drawn in its plain colour.
constexpr uint32_t plain = SURFACE_DEFINED | SURFACE_GOURAUD;
constexpr uint32_t opaqueRed = 0xFF0000FF;
constexpr uint32_t opaqueGreen = 0x00FF00FF;

} // namespace

// The viewport, drawing into real GL (Xvfb, Mesa's software renderer) and read back.
class TestGfx : public QObject
{
    Q_OBJECT

    Gfx* gfx = nullptr;

    // Where the model-space point `p` is drawn, in the view's pixels.
    QPoint project(const Vec3& p) const
    {
        const Matrix4 toClip = gfx->camera.projection() * Matrix4::fromArray(gfx->sceneMatrix);
        auto clip = [&](int row) {
            return toClip.at(row, 0) * p.x + toClip.at(row, 1) * p.y + toClip.at(row, 2) * p.z
                + toClip.at(row, 3);
        };
        const float w = clip(3);
        return QPoint(int((clip(0) / w + 1.0f) * 0.5f * gfx->width()),
                      int((1.0f - clip(1) / w) * 0.5f * gfx->height()));
    }

private slots:
    void initTestCase()
    {
        // The viewport alone, at a known size, without a main window: it needs no panel.
        gfx = Gfx::instance();
    }

    void texturesWorkBeforeTheViewportIsShown()
    {
        QImage image(4, 2, QImage::Format_ARGB32);
        image.fill(Qt::black);
        image.setPixel(0, 0, qRgba(255, 0, 0, 255)); // top left
        uint32_t id = gfx->bindTexture(image);
        QVERIFY(id != 0);
        QCOMPARE(gfx->textureWidth(id), 4);
        QCOMPARE(gfx->textureHeight(id), 2);
        // GL keeps the bottom row first: reading back mirrors.
        const QImage back = gfx->textureImage(id);
        QCOMPARE(back, image.mirrored());
        uint32_t again = gfx->bindTexture(back);
        QCOMPARE(gfx->textureImage(again), image);
        gfx->destroyTexture(id);
        gfx->destroyTexture(again);
        QCOMPARE(id, 0u);
        // The viewport's context joins the share group when the window first paints it.
        QSignalSpy frames(gfx, &QOpenGLWidget::frameSwapped);
        gfx->show();
        QTRY_VERIFY(frames.count() > 0);
    }

    void loadTextureFile()
    {
        const QString missing = QStringLiteral("no such picture.png");
        QTest::ignoreMessage(QtDebugMsg, "file not found:  \"no such picture.png\"");
        QCOMPARE(gfx->loadTextureFile(missing), 0u);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("blue.png"));
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(name));
        uint32_t id = gfx->loadTextureFile(name);
        QVERIFY(id != 0);
        QCOMPARE(gfx->textureWidth(id), 8);
        QCOMPARE(qBlue(gfx->textureImage(id).pixel(3, 3)), 255);
        gfx->destroyTexture(id);
    }

    void copiesKeepTheTextureSettings()
    {
        // A texture loaded from a file is clamped to its edges, and so is its copy.
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("red.png"));
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(name));
        uint32_t id = gfx->loadTextureFile(name);
        uint32_t copy = Gpu::current()->copyTexture(id);
        QVERIFY(copy != 0 && copy != id);
        QCOMPARE(gfx->textureImage(copy), gfx->textureImage(id));
        gfx->makeContextCurrent();
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        gl->glBindTexture(GL_TEXTURE_2D, copy);
        for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
            GLint mode = 0;
            gl->glGetTexParameteriv(GL_TEXTURE_2D, wrap, &mode);
            QCOMPARE(mode, GLint(GL_CLAMP_TO_EDGE));
        }
        gfx->destroyTexture(id);
        gfx->destroyTexture(copy);
    }

    void texturesLargerThanTheLimitAreHalved()
    {
        // With a limit of 64, a 200 x 100 picture is halved twice, smoothly.
        auto* gpu = static_cast<GlGpu*>(Gpu::current());
        gpu->limitTextureSize(64);
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QTest::ignoreMessage(QtDebugMsg,
                             "texture of 200 x 100 scaled down to 50 x 25 to fit the limit of 64");
        uint32_t id = gfx->bindTexture(image);
        gpu->limitTextureSize(0);
        QCOMPARE(gfx->textureWidth(id), 50);
        QCOMPARE(gfx->textureHeight(id), 25);
        QCOMPARE(gfx->textureImage(id).pixel(20, 10), qRgb(0, 0, 255));
        gfx->destroyTexture(id);
    }

    void init()
    {
        Mesh::instance()->clearModel();
        gfx->updateSelection(-1);
        gfx->showSelection();
        gfx->setViewMode();
        gfx->camera = Camera();
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::copy(identity, identity + 16, gfx->sceneMatrix);
        gfx->resize(400, 300);
        sendRelease(gfx, {}, Qt::LeftButton);
        // The camera takes the shape of the view at each frame. (Before the window has painted
        // it, the viewport would make a context outside the share group.)
        if (gfx->isVisible())
            gfx->grabFramebuffer();
    }

    void startState()
    {
        QCOMPARE(gfx->mode(), int(Gfx::ViewMode));
        QCOMPARE(gfx->selection(), -1);
        QCOMPARE(gfx->camera.pos, Vec3(0, 0, 30));
        QCOMPARE(gfx->camera.dir, Vec3(0, 0, -1));
        const QImage image = gfx->grabFramebuffer();
        // The grid is seen edge on, a lit grey line through the middle; the x arrow runs
        // right, the y arrow up.
        const QRgb grid = image.pixel(20, 150);
        QVERIFY(qRed(grid) > 40 && qRed(grid) == qGreen(grid) && qGreen(grid) == qBlue(grid));
        QVERIFY(countPixels(image, {230, 145, 40, 10}, isRed) > 20);
        QVERIFY(countPixels(image, {195, 90, 10, 40},
                            [](QRgb c) { return qGreen(c) > 100 && qGreen(c) > 2 * qRed(c); })
                > 20);
        // "Viewing mode" at the bottom left, and only there.
        auto white = [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; };
        QVERIFY(countPixels(image, {0, 280, 80, 16}, white) > 20);
        QCOMPARE(countPixels(image, {100, 200, 200, 90}, white), 0);
        // Another mode, another name.
        gfx->setEditMode();
        QVERIFY(gfx->grabFramebuffer().copy(0, 280, 100, 20) != image.copy(0, 280, 100, 20));
    }

    void consecutiveFramesAreIdentical()
    {
        setModel(cube(6, 0xC08040FF, 0x15));
        Mesh::instance()->child->flag |= SURFACE_BLENDED;
        gfx->setEditMode();
        gfx->updateSelection(1);
        const QImage first = gfx->grabFramebuffer();
        QCOMPARE(gfx->grabFramebuffer(), first);
    }

    void partColour_data()
    {
        QTest::addColumn<uint32_t>("flag");
        QTest::newRow("unlit") << plain;
        QTest::newRow("lit") << uint32_t(0x15);
    }

    void partColour()
    {
        QFETCH(uint32_t, flag);
        setModel(cube(10, opaqueRed, flag));
        const QRgb c = centrePixel(gfx->grabFramebuffer(), 20, -20);
        if (flag & SURFACE_LIGHTED)
            QVERIFY2(isRed(c), qPrintable(QString::number(c, 16)));
        else
            QCOMPARE(c, qRgb(255, 0, 0));
    }

    void highlightInvertsTheSelectedPart()
    {
        // The cube spans x and y from -1 to 9; its front face is 8 pixels a unit, its origin
        // (20 / 3 pixels a unit) at (226.7, 123.3).
        setModel(cube(10, opaqueGreen, plain, {4, 4, 0}));
        gfx->setEditMode();
        gfx->updateSelection(1);
        const QPoint face(235, 115);
        const QRect marker(225, 122, 3, 3);
        QImage image = gfx->grabFramebuffer();
        QCOMPARE(image.pixel(face), qRgb(255, 0, 255));
        // The red marker at the part's origin, seen through the part.
        QCOMPARE(countPixels(image, marker, isRed), 9);

        gfx->hideSelection();
        image = gfx->grabFramebuffer();
        QCOMPARE(image.pixel(face), qRgb(0, 255, 0));
        QCOMPARE(countPixels(image, marker, isRed), 0);
        gfx->showSelection();
        image = gfx->grabFramebuffer();
        QCOMPARE(image.pixel(face), qRgb(255, 0, 255));
        QCOMPARE(countPixels(image, marker, isRed), 9);
    }

    void highlightKeepsToTheSelectedPart()
    {
        // Two parts side by side; selecting the second leaves the first in its colour.
        Mesh* left = cube(6, opaqueGreen, plain, {-5, 0, 0});
        left->next = cube(6, opaqueGreen, plain, {5, 0, 0});
        setModel(left);
        gfx->updateSelection(2);
        const QImage image = gfx->grabFramebuffer();
        QCOMPARE(centrePixel(image, -40, -20), qRgb(0, 255, 0));
        QCOMPARE(centrePixel(image, 40, -20), qRgb(255, 0, 255));
    }

    void textures_data()
    {
        QTest::addColumn<uint32_t>("flag");
        QTest::addColumn<bool>("coordinatesFit");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("textured") << (plain | SURFACE_TEXTURED) << true << qRgb(0, 0, 255);
        QTest::newRow("untextured") << plain << true << qRgb(255, 255, 255);
        QTest::newRow("coordinates missing")
            << (plain | SURFACE_TEXTURED) << false << qRgb(255, 255, 255);
    }

    void textures()
    {
        QFETCH(uint32_t, flag);
        QFETCH(bool, coordinatesFit);
        QFETCH(QRgb, expected);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        Mesh* part = cube(10, 0xFFFFFFFF, flag);
        part->tex.push_back(gfx->bindTexture(image));
        if (!coordinatesFit)
            part->tcoord.resize(6);
        setModel(part);
        QCOMPARE(centrePixel(gfx->grabFramebuffer(), 20, -20), expected);
    }

    // A picture red above, blue below. The front face of the cube carries v = 1 along its top
    // edge, which a model file means as the bottom of the picture.
    void texturesShowTheRightWayUp()
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                image.setPixel(x, y, qRgb(255, 0, 0));
        Mesh* part = cube(10, 0xFFFFFFFF, plain | SURFACE_TEXTURED);
        part->tex.push_back(gfx->bindTexture(image));
        setModel(part);
        const QImage frame = gfx->grabFramebuffer();
        QCOMPARE(centrePixel(frame, -20, -25), qRgb(0, 0, 255));
        QCOMPARE(centrePixel(frame, -20, 25), qRgb(255, 0, 0));
    }

    void reflection_data()
    {
        QTest::addColumn<uint32_t>("rColor");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("no reflection: the object colour") << 0x000000FFu << qRgb(255, 0, 0);
        QTest::newRow("full reflection: the map") << 0xFFFFFFFFu << qRgb(0, 0, 255);
    }

    void reflection()
    {
        // One texture, sphere-mapped and mixed over the lit colour by rColor.
        QFETCH(uint32_t, rColor);
        QFETCH(QRgb, expected);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        Mesh* part = cube(10, opaqueRed, plain | SURFACE_TEXTURED | SURFACE_REFLECTIVE);
        part->rColor = rColor;
        part->tex.push_back(gfx->bindTexture(image));
        setModel(part);
        QCOMPARE(centrePixel(gfx->grabFramebuffer(), 20, -20), expected);
    }

    // A mirror facing the eye, its map red above and blue below: the upper half shows the top
    // of the picture, with or without texture coordinates of its own (sphere mapping makes
    // them), and with a modulated texture below it.
    void reflectionIsTheRightWayUp_data()
    {
        QTest::addColumn<bool>("coordinates");
        QTest::addColumn<int>("textures");
        QTest::newRow("one texture") << true << 1;
        QTest::newRow("no texture coordinates") << false << 1;
        QTest::newRow("over a texture, no coordinates") << false << 2;
    }

    void reflectionIsTheRightWayUp()
    {
        QFETCH(bool, coordinates);
        QFETCH(int, textures);
        QImage map(64, 64, QImage::Format_RGB32);
        map.fill(Qt::blue);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                map.setPixel(x, y, qRgb(255, 0, 0));
        QImage green(4, 4, QImage::Format_RGB32);
        green.fill(Qt::green);
        Mesh* mirror = square(16, 0xFFFFFFFF, {});
        mirror->flag |= SURFACE_TEXTURED | SURFACE_REFLECTIVE;
        if (coordinates)
            mirror->tcoord.assign(8, 0.5f);
        if (textures == 2)
            mirror->tex.push_back(gfx->bindTexture(green));
        mirror->tex.push_back(gfx->bindTexture(map));
        setModel(mirror);
        const QImage frame = gfx->grabFramebuffer();
        QCOMPARE(centrePixel(frame, 10, -40), qRgb(255, 0, 0));
        QCOMPARE(centrePixel(frame, 10, 40), qRgb(0, 0, 255));
    }

    void sharedRootTextures()
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        Mesh* part = cube(10, 0xFFFFFFFF, plain | SURFACE_TEXTURED | SURFACE_SHARE_TEXTURES);
        setModel(part);
        Mesh::instance()->tex.push_back(gfx->bindTexture(image));
        QCOMPARE(centrePixel(gfx->grabFramebuffer(), 20, -20), qRgb(0, 0, 255));
    }

    void blending_data()
    {
        QTest::addColumn<uint32_t>("color");
        QTest::addColumn<int>("red");
        QTest::newRow("half transparent") << 0xFF000080u << 128;
        QTest::newRow("below the alpha test") << 0xFF000010u << 0;
    }

    void blending()
    {
        QFETCH(uint32_t, color);
        QFETCH(int, red);
        setModel(square(10, color, {}));
        Mesh::instance()->child->flag |= SURFACE_BLENDED;
        const QRgb c = centrePixel(gfx->grabFramebuffer(), 20, -20);
        QVERIFY2(qAbs(qRed(c) - red) <= 2, qPrintable(QString::number(c, 16)));
        QCOMPARE(qGreen(c), 0);
    }

    void programPaintsItsColour()
    {
        Mesh* part = cube(10, opaqueRed, plain | SURFACE_GLSL);
        gfx->makeContextCurrent();
        QCOMPARE(part->shader.loadMemory(
                     QStringLiteral("void main() { gl_Position = ftransform(); }"),
                     QStringLiteral("void main() { gl_FragColor = vec4(0.0, 1.0, 1.0, 1.0); }")),
                 QString());
        setModel(part);
        QCOMPARE(centrePixel(gfx->grabFramebuffer(), 20, -20), qRgb(0, 255, 255));
        part->flag &= ~SURFACE_GLSL;
        QCOMPARE(centrePixel(gfx->grabFramebuffer(), 20, -20), qRgb(255, 0, 0));
    }

    void programThatFailsReportsItsLog()
    {
        Shader shader;
        QTest::ignoreMessage(QtDebugMsg, "Vertex sharder failed to compile");
        QTest::ignoreMessage(QtDebugMsg, "Fragment shader compiled");
        QTest::ignoreMessage(QtDebugMsg, "Failed to load shader from memory");
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(".+"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(".+"));
        const QString log = shader.loadMemory(QStringLiteral("void main() { syntax error }"),
                                              QStringLiteral("void main() {}"));
        QVERIFY(log.startsWith(QStringLiteral("Failed to load shader from memory")));
        QVERIFY(log.size() > int(strlen("Failed to load shader from memory")));
        QVERIFY(!shader.loaded);
        shader.bind();
        QVERIFY(!shader.isActive());
        shader.destroy();
    }

    void stripWithRestarts()
    {
        // Two squares in one strip, 0 1 2 3 -1 4 5 6 7; the second piece starts at an odd
        // index, so its first triangle is taken turned round (5 4 6):
        //   2---3   7---6
        //   | / |   | \ |
        //   0---1   5---4
        auto* part = new Mesh;
        part->vertex = {{-6, -2, 0}, {-2, -2, 0}, {-6, 2, 0}, {-2, 2, 0},
                        {6, -2, 0},  {2, -2, 0},  {6, 2, 0},  {2, 2, 0}};
        part->normal.assign(8, Vec3(0, 0, 1));
        part->type = MESH_TRIANGLE_STRIP;
        part->index = {0, 1, 2, 3, MESH_RESTART, 4, 5, 6, 7};
        part->color = 0xFFFF00FF;
        part->flag = plain;
        setModel(part);
        const QImage image = gfx->grabFramebuffer();
        for (int dx : {-25, -15, 15, 25})
            for (int dy : {-6, 6})
                QCOMPARE(centrePixel(image, dx, dy), qRgb(255, 255, 0));
        // Nothing between the pieces.
        QCOMPARE(centrePixel(image, -6, 6), qRgb(0, 0, 0));
    }

    // One bad entry leaves out the triangles that hold it, no more, in drawing as in picking:
    // a corner past the vertices, or the restart value in a list (the weld writes it there).
    //   2---3   6---7
    //   | / |   | / |
    //   0---1   4---5
    void badIndexLeavesOutItsTriangles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<std::vector<uint32_t>>("index");
        QTest::newRow("list, corner past the vertices")
            << int(MESH_TRIANGLES) << std::vector<uint32_t>{0, 1, 3, 0, 3, 2, 4, 5, 8, 4, 5, 7};
        QTest::newRow("list, restart value")
            << int(MESH_TRIANGLES)
            << std::vector<uint32_t>{0, 1, 3, 0, 3, 2, 4, 5, MESH_RESTART, 4, 5, 7};
        QTest::newRow("strip, corner past the vertices")
            << int(MESH_TRIANGLE_STRIP) << std::vector<uint32_t>{0, 1, 2, 3, 9, 9, 4, 5, 7};
    }

    void badIndexLeavesOutItsTriangles()
    {
        QFETCH(int, type);
        QFETCH(std::vector<uint32_t>, index);
        auto* part = new Mesh;
        part->vertex = {{-6, -2, 0}, {-2, -2, 0}, {-6, 2, 0}, {-2, 2, 0},
                        {2, -2, 0},  {6, -2, 0},  {2, 2, 0},  {6, 2, 0}};
        part->normal.assign(8, Vec3(0, 0, 1));
        part->type = type;
        part->index = index;
        part->color = 0xFFFF00FF;
        part->flag = plain;
        setModel(part);
        const QImage image = gfx->grabFramebuffer();
        // The left square whole; of the right one only the triangle 4 5 7, below its diagonal.
        for (int dx : {-25, -15})
            for (int dy : {-6, 6})
                QCOMPARE(centrePixel(image, dx, dy), qRgb(255, 255, 0));
        QCOMPARE(centrePixel(image, 25, 6), qRgb(255, 255, 0));
        QCOMPARE(centrePixel(image, 15, -6), qRgb(0, 0, 0));
        sendRelease(gfx, QPoint(200 + 25, 150 + 6), Qt::MiddleButton);
        QCOMPARE(gfx->selection(), 1);
        sendRelease(gfx, QPoint(200 + 15, 150 - 6), Qt::MiddleButton);
        QCOMPARE(gfx->selection(), -1);
    }

    void deepChainDrawsLikeSideBySide()
    {
        // 40 squares, each the child of the one before and 0.5 to the right of it, against
        // the same squares as siblings at their absolute places.
        Mesh* chain = square(0.4f, opaqueRed, {-10, 0.5f, 0});
        Mesh* last = chain;
        for (int i = 1; i < 40; ++i) {
            last->child = square(0.4f, opaqueRed, {0.5f, 0, 0});
            last = last->child;
        }
        setModel(chain);
        const QImage nested = gfx->grabFramebuffer();
        Mesh* row = square(0.4f, opaqueRed, {-10, 0.5f, 0});
        last = row;
        for (int i = 1; i < 40; ++i) {
            last->next = square(0.4f, opaqueRed, {-10 + 0.5f * i, 0.5f, 0});
            last = last->next;
        }
        setModel(row);
        const QImage flat = gfx->grabFramebuffer();
        QCOMPARE(nested, flat);
        QVERIFY(countPixels(flat, {0, 130, 400, 18}, isRed) > 200);
    }

    void defaultAnimationOnlyWhileAnimating()
    {
        // A periodic cosine translation of frequency 0 stays at translate0.
        Mesh* part = cube(4, opaqueRed, plain);
        part->animFlags = ANIM_TRANSLATION | ANIM_TRANSLATION_PERIODIC | ANIM_TRANSLATION_SINUS;
        part->translate0 = Vec3(10, 0, 0);
        setModel(part);
        const QPoint atRest(208, 142), moved(279, 142);
        QImage image = gfx->grabFramebuffer();
        QCOMPARE(image.pixel(atRest), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(moved), qRgb(0, 0, 0));
        gfx->setAnimateMode();
        image = gfx->grabFramebuffer();
        QCOMPARE(image.pixel(atRest), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(moved), qRgb(255, 0, 0));
    }

    void widthFactor_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<float>("factor");
        QTest::newRow("400 x 300") << QSize(400, 300) << 1.0f;
        QTest::newRow("800 x 300") << QSize(800, 300) << 2.0f;
    }

    void widthFactor()
    {
        QFETCH(QSize, size);
        QFETCH(float, factor);
        gfx->resize(size);
        QCOMPARE(gfx->grabFramebuffer().size(), size);
        QCOMPARE(gfx->camera.widthFactor, factor);
    }

    void modesStartAndStopTheTimer()
    {
        auto* timer = gfx->findChild<QTimer*>(QStringLiteral("frameTimer"));
        QVERIFY(timer);
        QVERIFY(!timer->isActive());
        gfx->setAnimateMode();
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 16);
        QSignalSpy frames(gfx, &QOpenGLWidget::frameSwapped);
        QTRY_VERIFY(frames.count() >= 3);
        gfx->setEditMode();
        QVERIFY(!timer->isActive());
        gfx->setAnimateMode();
        gfx->setViewMode();
        QVERIFY(!timer->isActive());
    }

    void workOutsidePaintingLeavesTheCurrentContext()
    {
        // Another context of the group, current while a texture is made, is current again
        // afterwards: its state is not the viewport's to change.
        QOpenGLContext other;
        other.setShareContext(QOpenGLContext::globalShareContext());
        QVERIFY(other.create());
        QOffscreenSurface surface;
        surface.setFormat(other.format());
        surface.create();
        QVERIFY(other.makeCurrent(&surface));
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        uint32_t id = gfx->bindTexture(image);
        QCOMPARE(QOpenGLContext::currentContext(), &other);
        GLint bound = -1;
        other.functions()->glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        QCOMPARE(bound, 0);
        QCOMPARE(gfx->textureWidth(id), 2);
        gfx->destroyTexture(id);
        QCOMPARE(QOpenGLContext::currentContext(), &other);
        other.doneCurrent();
    }

    void updateSelectionRules()
    {
        // The viewport selects on its own: no panel was made, and none is needed.
        QVERIFY(!GeometryGraph::instance());
        QSignalSpy changes(gfx, &Gfx::selectionChange);
        // An empty model has nothing to select, not even its root.
        gfx->updateSelection(0);
        QCOMPARE(gfx->selection(), -1);
        QCOMPARE(changes.count(), 0);
        setModel(cube(2, opaqueRed, plain));
        gfx->updateSelection(1);
        gfx->updateSelection(1);
        QCOMPARE(gfx->selection(), 1);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toInt(), 1);
        gfx->updateSelection(-1);
        QCOMPARE(changes.count(), 2);
    }

    void middleClickPicks()
    {
        setModel(cube(10, opaqueRed, plain));
        const QPoint centre(200, 150);
        sendRelease(gfx, centre, Qt::LeftButton);
        sendRelease(gfx, centre, Qt::RightButton);
        QCOMPARE(gfx->selection(), -1);
        sendRelease(gfx, centre, Qt::MiddleButton);
        QCOMPARE(gfx->selection(), 1);
        sendRelease(gfx, {10, 10}, Qt::LeftButton);
        QCOMPARE(gfx->selection(), 1);
        sendRelease(gfx, {10, 10}, Qt::MiddleButton);
        QCOMPARE(gfx->selection(), -1);
    }

    void pickingSeesTheTurnedScene()
    {
        // A part 10 to the right in the model; the scene turned by 90 degrees about y puts it
        // straight ahead.
        setModel(cube(2, opaqueRed, plain, {10, 0, 0}));
        sendRelease(gfx, {200, 150}, Qt::MiddleButton);
        QCOMPARE(gfx->selection(), -1);
        const float turned[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
        std::copy(turned, turned + 16, gfx->sceneMatrix);
        sendRelease(gfx, {200, 150}, Qt::MiddleButton);
        QCOMPARE(gfx->selection(), 1);
    }

    void panOverTheModelKeepsTheGrabbedPoint()
    {
        // The front face of the cube at z = 5 is grabbed at the centre of the view; after the
        // drag the eye ray through the pointer still passes through that point.
        setModel(cube(10, opaqueRed, plain));
        sendMove(gfx, {200, 150}, Qt::RightButton);
        sendMove(gfx, {240, 170}, Qt::RightButton);
        const Camera& camera = gfx->camera;
        const Vec3 d = camera.pickDirection(240 / 400.0f, 170 / 300.0f);
        const Vec3 toGrabbed = Vec3(0, 0, 5) - camera.pos;
        QVERIFY(toGrabbed.cross(d).norm() < 1e-4f * toGrabbed.norm() * d.norm());
        QVERIFY(camera.pos.x < 0 && camera.pos.y > 0);
    }

    void firstMoveOnlyRecords()
    {
        const std::vector<float> before(gfx->sceneMatrix, gfx->sceneMatrix + 16);
        sendMove(gfx, {200, 150}, Qt::LeftButton);
        QCOMPARE(std::vector<float>(gfx->sceneMatrix, gfx->sceneMatrix + 16), before);
        // Two buttons at once: no drag either.
        sendMove(gfx, {210, 150}, Qt::LeftButton | Qt::RightButton);
        sendMove(gfx, {220, 150}, Qt::LeftButton | Qt::RightButton);
        QCOMPARE(std::vector<float>(gfx->sceneMatrix, gfx->sceneMatrix + 16), before);
        QCOMPARE(gfx->camera.pos, Vec3(0, 0, 30));
        // The same single button as before: the scene turns about y.
        sendMove(gfx, {230, 150}, Qt::LeftButton);
        sendMove(gfx, {240, 150}, Qt::LeftButton);
        QVERIFY(gfx->sceneMatrix[8] != 0.0f);
        QCOMPARE(gfx->sceneMatrix[5], 1.0f);
    }

    void trackballTurnsFromAnywhereAtOneRate_data()
    {
        QTest::addColumn<float>("size");
        QTest::newRow("empty model") << 0.0f;
        QTest::newRow("tiny model") << 0.5f;
        QTest::newRow("huge model") << 5000.0f;
    }

    // A drag across the whole width through the middle turns the scene by half a turn about y,
    // whatever lies under the pointer; one from an empty corner turns it too.
    void trackballTurnsFromAnywhereAtOneRate()
    {
        QFETCH(float, size);
        if (size > 0)
            setModel(cube(size, opaqueRed, plain));
        for (int x = 0; x <= 400; x += 10)
            sendMove(gfx, {x, 150}, Qt::LeftButton);
        QVERIFY(qAbs(gfx->sceneMatrix[0] + 1.0f) < 1e-3f);
        QVERIFY(qAbs(gfx->sceneMatrix[5] - 1.0f) < 1e-3f);

        const std::vector<float> before(gfx->sceneMatrix, gfx->sceneMatrix + 16);
        sendRelease(gfx, {400, 150}, Qt::LeftButton);
        sendMove(gfx, {3, 3}, Qt::LeftButton);
        sendMove(gfx, {3, 40}, Qt::LeftButton);
        QVERIFY(std::vector<float>(gfx->sceneMatrix, gfx->sceneMatrix + 16) != before);
    }

    void leftClickSelectsAndDragDoesNot_data()
    {
        QTest::addColumn<bool>("editMode");
        QTest::newRow("view mode") << false;
        QTest::newRow("edit mode") << true;
    }

    void leftClickSelectsAndDragDoesNot()
    {
        QFETCH(bool, editMode);
        setModel(cube(10, opaqueRed, plain));
        if (editMode)
            gfx->setEditMode();
        const QPoint centre(200, 150);
        sendPress(gfx, centre, Qt::LeftButton);
        sendMove(gfx, centre + QPoint(1, 1), Qt::LeftButton);
        sendRelease(gfx, centre + QPoint(1, 1), Qt::LeftButton);
        QCOMPARE(gfx->selection(), 1);
        QCOMPARE(gfx->sceneMatrix[0], 1.0f);

        gfx->updateSelection(-1);
        sendPress(gfx, centre, Qt::LeftButton);
        for (int x = 210; x <= 250; x += 10)
            sendMove(gfx, {x, 150}, Qt::LeftButton);
        sendRelease(gfx, {250, 150}, Qt::LeftButton);
        QCOMPARE(gfx->selection(), -1);
        QVERIFY(editMode || gfx->sceneMatrix[0] < 1.0f);
    }

    void framingFitsModelsOfAnySize_data()
    {
        QTest::addColumn<float>("size");
        QTest::addColumn<Vec3>("centre");
        QTest::newRow("0.5-unit square") << -0.5f << Vec3(1, 1, 1);
        QTest::newRow("5-unit cube") << 5.0f << Vec3();
        QTest::newRow("5000-unit box") << 5000.0f << Vec3();
        QTest::newRow("off the origin") << 5.0f << Vec3(300, -200, 50);
        QTest::newRow("tiny far away") << 0.5f << Vec3(-4000, 0, 0);
    }

    // After framing, the model's picture covers 30 to 95 % of the view's height or width and
    // touches no edge.
    void framingFitsModelsOfAnySize()
    {
        QFETCH(float, size);
        QFETCH(Vec3, centre);
        constexpr uint32_t opaqueYellow = 0xFFFF00FF;
        setModel(size < 0 ? square(-size, opaqueYellow, centre)
                          : cube(size, opaqueYellow, plain, centre));
        const float turned[16] = {0.8f, 0, -0.6f, 0, 0, 1, 0, 0, 0.6f, 0, 0.8f, 0, 0, 0, 0, 1};
        std::copy(turned, turned + 16, gfx->sceneMatrix);
        gfx->frameModel();
        const QImage frame = gfx->grabFramebuffer();
        QRect box;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (isYellow(frame.pixel(x, y)))
                    box |= QRect(x, y, 1, 1);
        QVERIFY(!box.isEmpty());
        const double share =
            std::max(double(box.width()) / frame.width(), double(box.height()) / frame.height());
        QVERIFY2(share >= 0.3 && share <= 0.95, qPrintable(QString::number(share)));
        QVERIFY(frame.rect().adjusted(1, 1, -1, -1).contains(box));
        // Filled, not cut open by the near plane (the axis arrows may cover part of it).
        QVERIFY(countPixels(frame, box, isYellow) > box.width() * box.height() * 2 / 5);
        // The rotation is the scene's own: framing kept it.
        QCOMPARE(gfx->sceneMatrix[0], 0.8f);
    }
    void gridSpacingIsRound_data()
    {
        QTest::addColumn<float>("radius");
        QTest::addColumn<float>("spacing");
        QTest::newRow("a one-unit cube") << 0.866f << 0.5f;
        QTest::newRow("four") << 4.0f << 1.0f;
        QTest::newRow("a unit of the usual size") << 30.0f << 10.0f;
        QTest::newRow("five hundred") << 500.0f << 200.0f;
        QTest::newRow("a speck") << 0.001f << 0.0005f;
    }
    void gridSpacingIsRound()
    {
        QFETCH(float, radius);
        QFETCH(float, spacing);
        QVERIFY(qFuzzyCompare(gridSpacing(radius), spacing));
    }

    // Framed, a model of any size shows the x arrow beyond its side, its tip well inside the
    // view (not 8 units whatever the model: hiding a small one, lost on a big one).
    void axesFollowTheModelsSize_data()
    {
        QTest::addColumn<float>("size");
        QTest::newRow("one unit") << 1.0f;
        QTest::newRow("five hundred units") << 500.0f;
    }
    void axesFollowTheModelsSize()
    {
        QFETCH(float, size);
        setModel(cube(size, opaqueGreen, plain));
        QSignalSpy grid(gfx, &Gfx::gridChanged);
        gfx->frameModel();
        QCOMPARE(grid.count(), 1);
        QCOMPARE(grid[0][0].toFloat(), gfx->gridSpacing());
        QCOMPARE(gfx->gridSpacing(), gridSpacing(size * std::sqrt(3.0f) / 2));
        const QImage frame = gfx->grabFramebuffer();
        const auto redNear = [&](const Vec3& p) {
            const QPoint at = project(p);
            return countPixels(frame, QRect(at - QPoint(2, 2), QSize(5, 5)), isRed) > 0;
        };
        QVERIFY(redNear({0.95f * size, 0, 0}));
        QVERIFY(!redNear({2.0f * size, 0, 0}));
    }

    // The View menu's choices: the background colour, the surfaces as wire lines or both.
    void viewOptionsChangeTheDrawing_data()
    {
        QTest::addColumn<int>("surfaces");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<bool>("lined");
        QTest::newRow("solid") << int(ViewOptions::Surfaces::Solid) << true << false;
        QTest::newRow("wireframe") << int(ViewOptions::Surfaces::Wireframe) << false << true;
        QTest::newRow("both") << int(ViewOptions::Surfaces::WireframeOverSolid) << true << true;
    }
    void viewOptionsChangeTheDrawing()
    {
        QFETCH(int, surfaces);
        QFETCH(bool, filled);
        QFETCH(bool, lined);
        ViewOptions options;
        options.surfaces = ViewOptions::Surfaces(surfaces);
        options.background = QColor(40, 60, 80);
        options.grid = false;
        gfx->setViewOptions(options);
        setModel(square(10, opaqueRed, {}));
        gfx->frameModel();
        const QImage frame = gfx->grabFramebuffer();
        gfx->setViewOptions(ViewOptions());
        QCOMPARE(frame.pixel(2, 2), qRgb(40, 60, 80));
        // Off the square's diagonal edge (corner 0 to corner 2), and on it.
        const QRgb inside = frame.pixel(project({1.5f, -1.5f, 0}));
        QCOMPARE(inside, filled ? qRgb(255, 0, 0) : qRgb(40, 60, 80));
        const QPoint edge = project({1.5f, 1.5f, 0});
        const int grey = countPixels(frame, QRect(edge - QPoint(2, 2), QSize(5, 5)), [](QRgb c) {
            return qRed(c) == 204 && qGreen(c) == 204 && qBlue(c) == 204;
        });
        QCOMPARE(grey > 0, lined);
    }

    // The View menu's unit sphere: yellow circles about the unit's midpoint, of its radius, in
    // model space; nothing of it without the choice.
    void unitSphereIsDrawnWhenChosen()
    {
        setModel(square(10, opaqueRed, {}));
        Mesh::instance()->unitBounds = UnitBounds{7, 3, Vec3(0, 2, 0)};
        gfx->frameModel();
        ViewOptions options;
        options.grid = false;
        int yellow[2];
        for (const bool shown : {false, true}) {
            options.unitBounds = shown;
            gfx->setViewOptions(options);
            const QImage frame = gfx->grabFramebuffer();
            // The circle in the plane z = 0 crosses the line y = 2 at x = +-7, off the square.
            const QPoint onCircle = project({-7, 2, 0});
            yellow[shown] =
                countPixels(frame, QRect(onCircle - QPoint(2, 2), QSize(5, 5)), [](QRgb c) {
                    return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 0;
                });
        }
        gfx->setViewOptions(ViewOptions());
        Mesh::instance()->unitBounds.reset();
        QCOMPARE(yellow[0], 0);
        QVERIFY(yellow[1] > 0);
    }

    // A part hidden in the view (the geometry graph's eye) is not drawn; its children are.
    void partsHiddenInTheViewAreLeftOut()
    {
        Mesh* big = square(10, opaqueRed, {});
        big->child = square(2, opaqueGreen, {0, 0, 1});
        setModel(big);
        gfx->frameModel();
        big->hiddenInView = true;
        const QImage frame = gfx->grabFramebuffer();
        big->hiddenInView = false;
        QCOMPARE(frame.pixel(project({3, -3, 0})), qRgb(0, 0, 0));
        QCOMPARE(frame.pixel(project({0.5f, -0.5f, 1})), qRgb(0, 255, 0));
        QCOMPARE(gfx->grabFramebuffer().pixel(project({3, -3, 0})), qRgb(255, 0, 0));
    }

    // Every part's program is given the team colour as `teamColour`.
    void teamColourReachesThePrograms()
    {
        Mesh* part = square(10, opaqueRed, {});
        part->flag |= SURFACE_GLSL;
        gfx->makeContextCurrent();
        QCOMPARE(part->shader.loadMemory(
                     QStringLiteral("void main() { gl_Position = ftransform(); }"),
                     QStringLiteral("uniform vec3 teamColour;\n"
                                    "void main() { gl_FragColor = vec4(teamColour, 1.0); }")),
                 QString());
        setModel(part);
        gfx->frameModel();
        ViewOptions options;
        options.teamColour = QColor(255, 128, 0);
        gfx->setViewOptions(options);
        const QRgb shown = centrePixel(gfx->grabFramebuffer(), 20, -20);
        gfx->setViewOptions(ViewOptions());
        QVERIFY2(qRed(shown) == 255 && qAbs(qGreen(shown) - 128) <= 1 && qBlue(shown) == 0,
                 qPrintable(QString::number(shown, 16)));
    }

    void editModeWithoutSelectionChangesNothing()
    {
        setModel(cube(10, opaqueRed, plain));
        gfx->setEditMode();
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
            sendMove(gfx, {200, 150}, b);
            sendMove(gfx, {230, 170}, b);
        }
        QCOMPARE(Mesh::instance()->child->pos, Vec3());
        QCOMPARE(gfx->camera.pos, Vec3(0, 0, 30));
        QCOMPARE(gfx->sceneMatrix[0], 1.0f);
    }

    void movingTheOriginLeavesTheGeometry()
    {
        Mesh* part = cube(4, opaqueGreen, plain);
        part->child = cube(1, opaqueGreen, plain, {0, 3, 0});
        setModel(part);
        gfx->setEditMode();
        gfx->updateSelection(1);
        gfx->hideSelection();
        const QImage before = gfx->grabFramebuffer();
        // 40 pixels right on the plane through the origin, 30 from the eye: 6 along x.
        sendMove(gfx, {200, 150}, Qt::LeftButton);
        sendMove(gfx, {240, 150}, Qt::LeftButton);
        QVERIFY(qAbs(part->pos.x - 6.0f) < 1e-4f);
        QVERIFY(qAbs(part->vertex[0].x - (2.0f - 6.0f)) < 1e-4f);
        QVERIFY(qAbs(part->child->pos.x + 6.0f) < 1e-4f);
        QCOMPARE(gfx->grabFramebuffer(), before);
        // Only the marker moves, to the new origin.
        gfx->showSelection();
        QVERIFY(countPixels(gfx->grabFramebuffer(), {237, 151, 6, 2}, isRed) > 8);
    }

    void movingThePartFollowsThePointer()
    {
        setModel(cube(4, opaqueRed, plain));
        gfx->setEditMode();
        gfx->updateSelection(1);
        // Grabbed on its front face at z = 2, 28 from the eye: 40 pixels right move it by
        // 40 / 200 * 28 = 5.6 along x.
        sendMove(gfx, {200, 150}, Qt::RightButton);
        sendMove(gfx, {240, 150}, Qt::RightButton);
        QVERIFY(qAbs(Mesh::instance()->child->pos.x - 5.6f) < 1e-3f);
        QVERIFY(qAbs(Mesh::instance()->child->pos.y) < 1e-5f);
    }

    void panKeepsThePointUnderThePointer()
    {
        // Over the background: the point of the plane z = 0 under the pointer stays there.
        sendMove(gfx, {200, 150}, Qt::RightButton);
        sendMove(gfx, {240, 150}, Qt::RightButton);
        QVERIFY(qAbs(gfx->camera.pos.x + 0.2f * 30) < 1e-4f);
        QCOMPARE(gfx->camera.pos.z, 30.0f);
    }

    // A notch moves the eye by a tenth of its distance to what it looks at, on small and large
    // models alike; ten in and ten out come back; it never passes what it looks at.
    void wheelZoomScalesWithTheDistance_data()
    {
        QTest::addColumn<float>("size");
        QTest::newRow("2 units") << 2.0f;
        QTest::newRow("2000 units") << 2000.0f;
    }

    void wheelZoomScalesWithTheDistance()
    {
        QFETCH(float, size);
        setModel(cube(size, opaqueRed, plain));
        gfx->frameModel();
        const Vec3 start = gfx->camera.pos;
        wheel(gfx, 1);
        QVERIFY(qAbs(gfx->camera.pos.z - 0.9f * start.z) < 1e-4f * start.z);
        for (int i = 1; i < 10; ++i)
            wheel(gfx, 1);
        for (int i = 0; i < 10; ++i)
            wheel(gfx, -1);
        QVERIFY((gfx->camera.pos - start).norm() < 1e-4f * start.norm());
        for (int i = 0; i < 500; ++i)
            wheel(gfx, 1);
        QVERIFY(gfx->camera.pos.z > 0.0f);
    }
};

VELDRIMAX_GUI_TEST_MAIN(TestGfx)
#include "tst_gfx.moc"
