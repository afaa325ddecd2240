#include "support/guitestmain.h"

#include "app/mainwindow.h"
#include "mesh/mesh.h"
#include "panels/textureviewer.h"
#include "render/gfx.h"
#include "render/textureview.h"

#include <QSignalSpy>
#include <QTimer>

#include <algorithm>

namespace {

// Red above, blue below.
QImage redOverBlue(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

// A part whose texture layout is the square (0.25, 0.25) - (0.75, 0.75), v = 0 at the top
// of the picture, and a small square (0.85, 0.05) - (0.95, 0.15) at the top right:
//
//   0-----1     4-5
//   |     |     | |
//   3-----2     7-6
//
// as two triangles each, or as one strip 0 1 3 2, restart, 4 5 7 6.
Mesh* layoutPart(bool strip)
{
    auto* part = new Mesh;
    part->name = QStringLiteral("layout");
    part->tcoord = {0.25f, 0.25f, 0.75f, 0.25f, 0.75f, 0.75f, 0.25f, 0.75f,
                    0.85f, 0.05f, 0.95f, 0.05f, 0.95f, 0.15f, 0.85f, 0.15f};
    for (size_t i = 0; i < part->tcoord.size(); i += 2)
        part->vertex.push_back({part->tcoord[i], part->tcoord[i + 1], 0});
    part->normal.assign(part->vertex.size(), Vec3(0, 0, 1));
    if (strip) {
        part->type = MESH_TRIANGLE_STRIP;
        part->index = {0, 1, 3, 2, MESH_RESTART, 4, 5, 7, 6};
    } else {
        part->index = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    }
    return part;
}

bool isGrey(QRgb c)
{
    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) > 0;
}

// The brightest grey of the wireframe in a small window about the point (u, v) of the view.
int greyNear(const QImage& image, double u, double v)
{
    const int x = int(u * image.width()), y = int(v * image.height());
    int brightest = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QRgb c = image.pixel(x + dx, y + dy);
            if (isGrey(c))
                brightest = std::max(brightest, qRed(c));
        }
    return brightest;
}

} // namespace

// The texture viewer as the main window makes it: what it draws (read back from GL), how the
// dock follows the selection, and when it redraws.
class TestTextureViewer : public QObject
{
    Q_OBJECT

    MainWindow* window = nullptr;
    TextureViewer* viewer = nullptr;
    TextureView* view = nullptr;
    Gfx* gfx = nullptr;

    // The view pulses only in the active program. A display server without a window manager
    // gives no window the focus: the program is told it is active, as the platform tells it when
    // its window gets the focus.
    static void beActive() { emit qApp->applicationStateChanged(Qt::ApplicationActive); }

    QImage frame()
    {
        QImage image = view->grabFramebuffer();
        return image.convertToFormat(QImage::Format_RGB32);
    }

    // The pulse runs on the test's clock, not the wall clock: a frame shows the grey of the time
    // the test sets.
    qint64 pulseMs = 0;

    // A frame with the wireframe at its brightest, at the pulse's start.
    QImage brightFrame()
    {
        pulseMs = 0;
        return frame();
    }

    // Handles every event posted so far (a redraw asked for among them), so that a check of what
    // was drawn waits for that state rather than for some time.
    static void handlePostedEvents()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    static QRgb pixelAt(const QImage& image, double u, double v)
    {
        return image.pixel(int(u * image.width()), int(v * image.height()));
    }

    // Makes `part` the whole model (as a child of an empty root) and returns its ID.
    static int setModel(Mesh* part)
    {
        Mesh* root = Mesh::instance();
        root->clearModel();
        root->child = part;
        root->computeInfo();
        return part->ID;
    }

    void dock()
    {
        viewer->setFloating(false);
        viewer->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }

    void undock(QSize size)
    {
        viewer->setFloating(true);
        viewer->show();
        viewer->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
    }

private slots:
    void initTestCase()
    {
        window = new MainWindow;
        gfx = Gfx::instance();
        viewer = TextureViewer::instance();
        QVERIFY(viewer);
        view = viewer->view();
        view->setPulseTime([this] { return pulseMs; });
        QCOMPARE(window->dockWidgetArea(viewer), Qt::RightDockWidgetArea);
        QCOMPARE(viewer->allowedAreas(), Qt::AllDockWidgetAreas);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Texture viewer"));
        QCOMPARE(view->minimumHeight(), 128);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        beActive();
    }

    void cleanupTestCase() { delete window; }

    void init()
    {
        viewer->updateSelection(-1);
        Mesh::instance()->clearModel();
        undock({200, 200});
    }

    void blackWithNothingToShow_data()
    {
        QTest::addColumn<bool>("select");
        QTest::newRow("no selection") << false;
        QTest::newRow("a part without texture or layout") << true;
    }

    void blackWithNothingToShow()
    {
        QFETCH(bool, select);
        auto* part = new Mesh;
        part->vertex = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        part->index = {0, 1, 2};
        const int id = setModel(part);
        if (select)
            viewer->updateSelection(id);
        const QImage image = frame();
        QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
        QImage black(image.size(), QImage::Format_RGB32);
        black.fill(Qt::black);
        QCOMPARE(image, black);
    }

    void pictureAndLayout_data()
    {
        QTest::addColumn<bool>("textured");
        QTest::addColumn<bool>("strip");
        QTest::newRow("layout alone, triangles") << false << false;
        QTest::newRow("layout alone, strip") << false << true;
        QTest::newRow("picture and layout, triangles") << true << false;
        QTest::newRow("picture and layout, strip") << true << true;
    }

    // The picture's top at the top of the view, and the layout's edges where the picture has
    // the texture coordinates of their corners.
    void pictureAndLayout()
    {
        QFETCH(bool, textured);
        QFETCH(bool, strip);
        Mesh* part = layoutPart(strip);
        if (textured)
            part->tex.push_back(gfx->bindTexture(redOverBlue(256, 256)));
        viewer->updateSelection(setModel(part));
        QTRY_VERIFY(view->width() >= 150 && view->height() >= 150);

        const QImage image = brightFrame(); // the square's top side
        QVERIFY(greyNear(image, 0.5, 0.25) > 150);
        QCOMPARE(pixelAt(image, 0.5, 0.1), textured ? qRgb(255, 0, 0) : qRgb(0, 0, 0));
        QCOMPARE(pixelAt(image, 0.1, 0.4), textured ? qRgb(255, 0, 0) : qRgb(0, 0, 0));
        QCOMPARE(pixelAt(image, 0.5, 0.9), textured ? qRgb(0, 0, 255) : qRgb(0, 0, 0));
        QCOMPARE(pixelAt(image, 0.9, 0.6), textured ? qRgb(0, 0, 255) : qRgb(0, 0, 0));
        // The square's left, right and bottom sides, the small square's top and bottom.
        QVERIFY(greyNear(image, 0.25, 0.4) > 0);
        QVERIFY(greyNear(image, 0.75, 0.6) > 0);
        QVERIFY(greyNear(image, 0.5, 0.75) > 0);
        QVERIFY(greyNear(image, 0.9, 0.05) > 0);
        QVERIFY(greyNear(image, 0.9, 0.15) > 0);
        // Inside the squares, away from their diagonals, and where a strip drawn across its
        // restart would join them.
        QCOMPARE(greyNear(image, 0.5, 0.35), 0);
        QCOMPARE(greyNear(image, 0.5, 0.65), 0);
        QCOMPARE(greyNear(image, 0.8, 0.4), 0);
    }

    // A part sharing the model's textures (every S3O part but the root) shows the texture it
    // draws with: the root's.
    void sharingPartShowsTheSharedTexture()
    {
        Mesh* root = Mesh::instance();
        root->clearModel();
        root->flag |= SURFACE_SHARE_TEXTURES;
        root->tex.push_back(gfx->bindTexture(redOverBlue(256, 256)));
        Mesh* part = layoutPart(false);
        part->flag |= SURFACE_SHARE_TEXTURES;
        root->child = part;
        root->computeInfo();
        viewer->updateSelection(part->ID);
        QTRY_COMPARE(viewer->size(), QSize(256, 256));
        const QImage image = frame();
        QCOMPARE(pixelAt(image, 0.5, 0.1), qRgb(255, 0, 0));
        QCOMPARE(pixelAt(image, 0.5, 0.9), qRgb(0, 0, 255));
    }

    void wireframePulses()
    {
        viewer->updateSelection(setModel(layoutPart(false)));
        QVERIFY(view->isPulsing());
        for (const qint64 ms : {qint64(0), qint64(1047), qint64(2094)}) {
            pulseMs = ms;
            QCOMPARE(greyNear(frame(), 0.5, 0.25), int(TextureView::pulseGrey(ms)));
        }
    }

    void pulseGrey_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<int>("grey");
        QTest::newRow("start") << qint64(0) << 255;
        QTest::newRow("a quarter") << qint64(524) << 128;
        QTest::newRow("half way") << qint64(1047) << 2;
        QTest::newRow("a period") << qint64(2094) << 254;
    }

    void pulseGrey()
    {
        QFETCH(qint64, ms);
        QFETCH(int, grey);
        QCOMPARE(int(TextureView::pulseGrey(ms)), grey);
    }

    void sizeOnSelection_data()
    {
        QTest::addColumn<bool>("floating");
        QTest::newRow("floating") << true;
        QTest::newRow("docked") << false;
    }

    // Floating, the dock takes the size of the first texture of each new part; docked, it keeps
    // its size.
    void sizeOnSelection()
    {
        QFETCH(bool, floating);
        if (!floating)
            dock();
        const QSize before = viewer->size();
        Mesh* first = layoutPart(false);
        first->tex.push_back(gfx->bindTexture(redOverBlue(300, 220)));
        first->next = layoutPart(true);
        first->next->tex.push_back(gfx->bindTexture(redOverBlue(260, 180)));
        const int id = setModel(first);
        viewer->updateSelection(id);
        QTRY_COMPARE(viewer->size(), floating ? QSize(300, 220) : before);
        viewer->updateSelection(id + 1);
        QTRY_COMPARE(viewer->size(), floating ? QSize(260, 180) : before);
        QCOMPARE(view->part(), id + 1);
    }

    void sameSelectionChangesNothing()
    {
        Mesh* part = layoutPart(false);
        part->tex.push_back(gfx->bindTexture(redOverBlue(300, 220)));
        const int id = setModel(part);
        viewer->updateSelection(id);
        QTRY_COMPARE(viewer->size(), QSize(300, 220));
        viewer->resize(240, 240);
        QTRY_COMPARE(viewer->size(), QSize(240, 240));
        auto* timer = view->findChild<QTimer*>(QStringLiteral("pulseTimer"));
        QVERIFY(timer);
        timer->stop();
        handlePostedEvents();
        QSignalSpy frames(view, &QOpenGLWidget::frameSwapped);
        viewer->updateSelection(id);
        handlePostedEvents();
        QCOMPARE(frames.count(), 0);
        QCOMPARE(viewer->size(), QSize(240, 240));
        // What a change asks for is drawn by the time the posted events are handled.
        viewer->updateSelection(-1);
        handlePostedEvents();
        QVERIFY(frames.count() > 0);
        timer->start();
    }

    // The 100 ms redraws run only while the view can be seen: not while the dock is hidden,
    // nor while another tab covers it, nor while the program is in the background.
    void redrawsOnlyWhileSeen()
    {
        auto* timer = view->findChild<QTimer*>(QStringLiteral("pulseTimer"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 100);
        beActive();
        QVERIFY(view->isPulsing());

        viewer->hide();
        QVERIFY(!view->isPulsing());
        window->showTextureViewer();
        QVERIFY(viewer->isVisible());
        beActive();
        QVERIFY(view->isPulsing());

        // Docked again, it goes back behind the animation tab.
        dock();
        auto* animation = window->findChild<QDockWidget*>(QStringLiteral("animation"));
        QVERIFY(animation);
        QCOMPARE(window->tabifiedDockWidgets(viewer), QList<QDockWidget*>{animation});
        viewer->raise();
        beActive();
        QTRY_VERIFY(view->isPulsing());
        animation->raise();
        QTRY_VERIFY(!view->isPulsing());
        viewer->raise();
        beActive();
        QTRY_VERIFY(view->isPulsing());

        // As the application announces another program chosen, and this one again.
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        QVERIFY(!view->isPulsing());
        beActive();
        QVERIFY(view->isPulsing());
    }
};

VELDRIMAX_GUI_TEST_MAIN(TestTextureViewer)
#include "tst_textureviewer.moc"
