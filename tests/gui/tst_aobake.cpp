#include "support/guitestmain.h"

#include "mesh/mesh.h"
#include "mesh/random.h"
#include "panels/progressdialog.h"
#include "render/ambientocclusion.h"
#include "render/gfx.h"

#include <QDir>
#include <QFile>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>

Q_DECLARE_METATYPE(BakePath)

namespace {

constexpr int size = 32; // texels of the baked textures, both ways

// A quad from four corners (counter-clockwise seen from its front) and their
// (u, v).
void addQuad(Mesh* part, const Vec3 (&corner)[4], const float (&uv)[4][2])
{
    const auto first = static_cast<uint32_t>(part->vertex.size());
    const Vec3 normal = (corner[1] - corner[0]).cross(corner[2] - corner[0]).normalized();
    for (int c = 0; c < 4; ++c) {
        part->vertex.push_back(corner[c]);
        part->normal.push_back(normal);
        part->tcoord.insert(part->tcoord.end(), {uv[c][0], uv[c][1]});
    }
    part->index.insert(part->index.end(),
                       {first, first + 1, first + 2, first, first + 2, first + 3});
}

// A cube of edge 2 about `centre`. Face f gets the cell (f mod 3, f / 3) of a 3
// x 2 grid over the texture, less a margin of 1/16 all round, which no face
// covers:
//   +-----+-----+-----+
//   | +x  | +y  | +z  |   v = 0 at the top
//   +-----+-----+-----+
//   | -x  | -y  | -z  |
//   +-----+-----+-----+
Mesh* cube(Vec3 centre)
{
    auto* part = new Mesh;
    part->pos = centre;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int face = 0; face < 6; ++face) {
        const int a = face % 3;
        const float sign = face < 3 ? 1.0f : -1.0f;
        const Vec3 n = axes[a] * sign, u = axes[(a + 1) % 3] * sign, v = axes[(a + 2) % 3];
        const float u0 = (face % 3) / 3.0f + 1 / 16.0f, u1 = (face % 3 + 1) / 3.0f - 1 / 16.0f;
        const float v0 = (face / 3) / 2.0f + 1 / 16.0f, v1 = (face / 3 + 1) / 2.0f - 1 / 16.0f;
        addQuad(part, {n - u - v, n + u - v, n + u + v, n - u + v},
                {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}});
    }
    return part;
}

// The plane z = 0 over -10 ... 10 both ways, facing +z (the viewport's eye),
// laid out over the whole texture the way it is seen: u = 0 at the left, v = 0
// at the top (y = 10).
Mesh* plane()
{
    auto* part = new Mesh;
    part->name = QStringLiteral("plane");
    addQuad(part, {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}},
            {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    return part;
}

// The plane with a box of edge 4 standing on it over x, y = 2 ... 6: (u, v) 0.6
// ... 0.8 by 0.2 ... 0.4, texel columns 19 ... 25 and rows 7 ... 12 of 32.
Mesh* planeWithBox()
{
    Mesh* ground = plane();
    Mesh* box = cube({4, 4, 2});
    for (Vec3& v : box->vertex)
        v *= 2.0f;
    box->tcoord.clear();
    ground->child = box;
    return ground;
}

void setModel(Mesh* part)
{
    Mesh* root = Mesh::instance();
    root->clearModel();
    root->child = part;
    root->computeInfo();
}

int grey(const QImage& image, int x, int y)
{
    return qRed(image.pixel(x, y));
}

// The mean over a rectangle of texels.
double mean(const QImage& image, const QRect& area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            sum += grey(image, x, y);
    return sum / (area.width() * area.height());
}

// The picture as it is seen on the part: textures read back bottom row first.
QImage bakedPicture(const Mesh* part)
{
    return Gfx::instance()->textureImage(part->tex.back()).mirrored();
}

QImage bake(Mesh* part, BakePath path, int precision = 64)
{
    const BakeOutcome outcome = bakeAmbientOcclusion(*part, size, size, precision, {}, path);
    if (outcome.status != BakeStatus::Baked || outcome.path != path)
        return {};
    return bakedPicture(part);
}

// Writes the occluder program and a map program of the test's own into
// folder/shaders.
void writePrograms(const QString& folder, const QByteArray& mapFragment)
{
    QDir(folder).mkpath(QStringLiteral("shaders"));
    for (const char* name :
         {"ambientoccluder.vert", "ambientoccluder.frag", "ambientocclusionmap.vert"}) {
        const QString to = folder + QStringLiteral("/shaders/") + QLatin1String(name);
        QVERIFY(
            QFile::copy(QStringLiteral(VELDRIMAX_DATA_DIR "/shaders/") + QLatin1String(name), to));
    }
    QFile map(folder + QStringLiteral("/shaders/ambientocclusionmap.frag"));
    QVERIFY(map.open(QIODevice::WriteOnly));
    map.write(mapFragment);
}

// Counts the progress window's show and hide events.
class ShowCounter : public QObject
{
public:
    int shown = 0;
    int hidden = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (qobject_cast<ProgressDialog*>(object)) {
            shown += event->type() == QEvent::Show;
            hidden += event->type() == QEvent::Hide;
        }
        return false;
    }
};

} // namespace

// The ambient-occlusion baker on both of its paths, on Mesa under Xvfb, and its
// progress window.
class TestAoBake : public QObject
{
    Q_OBJECT

private slots:
    // First of all: the window does not exist before.
    void progressOfHundredFirstShowsAndHides()
    {
        ShowCounter counter;
        qApp->installEventFilter(&counter);
        ProgressDialog::setProgress(100);
        qApp->removeEventFilter(&counter);
        ProgressDialog* dialog = ProgressDialog::instance();
        QCOMPARE(counter.shown, 1);
        QCOMPARE(counter.hidden, 1);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->progress(), 100);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Work in progress"));
        QCOMPARE(dialog->size(), QSize(200, 60));
        ProgressDialog::setProgress(40);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->progress(), 40);
        ProgressDialog::setProgress(100);
        QVERIFY(!dialog->isVisible());
    }

    void convexPartAlone_data()
    {
        QTest::addColumn<BakePath>("path");
        QTest::newRow("shader") << BakePath::Shader;
        QTest::newRow("fallback") << BakePath::Fallback;
    }

    // Every point of a convex part sees a whole hemisphere; the layout's margins
    // stay black.
    void convexPartAlone()
    {
        QFETCH(BakePath, path);
        Mesh* part = cube({1, -2, 0.5f});
        setModel(part);
        const QImage image = bake(part, path);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(size, size));
        for (int face = 0; face < 6; ++face) {
            // The cell's inside, clear of the texels its edges cut.
            const QRect inside(std::ceil((face % 3) * size / 3.0 + 2), (face / 3) * 16 + 3,
                               size / 3 - 4, 10);
            QVERIFY2(mean(image, inside) > 235, qPrintable(QString::number(face)));
        }
        for (int y = 0; y < size; ++y) {
            QCOMPARE(grey(image, 0, y), 0);
            QCOMPARE(grey(image, size - 1, y), 0);
            QCOMPARE(grey(image, y, 0), 0);
            QCOMPARE(grey(image, y, 15), 0);
            QCOMPARE(grey(image, y, 16), 0);
        }
    }

    void boxStandingOnPlane_data() { convexPartAlone_data(); }

    // Under the box the plane sees nothing; far from it, nearly the whole
    // hemisphere; the dark patch sits where the box stands in the plane's own
    // layout.
    void boxStandingOnPlane()
    {
        QFETCH(BakePath, path);
        Mesh* ground = planeWithBox();
        setModel(ground);
        const QImage image = bake(ground, path);
        QVERIFY(!image.isNull());
        QVERIFY(mean(image, QRect(20, 7, 5, 5)) < 10);
        QVERIFY(mean(image, QRect(1, 20, 8, 8)) > 225);
        // The darkest row and column.
        int darkestRow = 0, darkestColumn = 0;
        for (int i = 0; i < size; ++i) {
            if (mean(image, QRect(0, i, size, 1)) < mean(image, QRect(0, darkestRow, size, 1)))
                darkestRow = i;
            if (mean(image, QRect(i, 0, 1, size)) < mean(image, QRect(darkestColumn, 0, 1, size)))
                darkestColumn = i;
        }
        QVERIFY2(darkestRow >= 7 && darkestRow <= 12, qPrintable(QString::number(darkestRow)));
        QVERIFY2(darkestColumn >= 19 && darkestColumn <= 25,
                 qPrintable(QString::number(darkestColumn)));
    }

    void sharedTexelsCountTheSideThatIsSeen_data() { convexPartAlone_data(); }

    // A second face laid out over the same texels as the plane, 20 below it and facing down:
    // nothing hides it from below, so the texels under the box come out bright, as a texel is
    // seen when any of its points is (reused and mirrored layouts).
    void sharedTexelsCountTheSideThatIsSeen()
    {
        QFETCH(BakePath, path);
        Mesh* ground = planeWithBox();
        addQuad(ground, {{-10, 10, -20}, {10, 10, -20}, {10, -10, -20}, {-10, -10, -20}},
                {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        setModel(ground);
        const QImage image = bake(ground, path);
        QVERIFY(!image.isNull());
        QVERIFY2(mean(image, QRect(20, 7, 5, 5)) > 200,
                 qPrintable(QString::number(mean(image, QRect(20, 7, 5, 5)))));
    }

    void bakedTextureLinesUpWhenDrawn_data() { convexPartAlone_data(); }

    // The box baked into the plane, then taken away: drawn with the baked texture
    // alone and no light, the plane shows the shadow where the box stood on
    // screen, at the upper right.
    void bakedTextureLinesUpWhenDrawn()
    {
        QFETCH(BakePath, path);
        Mesh* ground = planeWithBox();
        setModel(ground);
        QVERIFY(!bake(ground, path).isNull());
        ground->deleteMesh(ground->child->ID);
        ground->flag = SURFACE_DEFINED | SURFACE_TEXTURED;
        Mesh::instance()->computeInfo();
        Gfx* gfx = Gfx::instance();
        gfx->resize(400, 400);
        gfx->show();
        QVERIFY(QTest::qWaitForWindowExposed(gfx));
        const QImage frame = gfx->grabFramebuffer();
        // The eye 30 away, 0.75 x 30 = 22.5 of the plane above and below the
        // centre.
        auto onScreen = [&](float x, float y) {
            const double pixelsPerUnit = frame.height() / 45.0;
            return QPoint(qRound(frame.width() / 2.0 + x * pixelsPerUnit),
                          qRound(frame.height() / 2.0 - y * pixelsPerUnit));
        };
        QVERIFY(qRed(frame.pixel(onScreen(4, 4))) < 30);
        for (const auto& [x, y] : {std::pair{-4, -4}, {4, -4}, {-4, 4}})
            QVERIFY2(qRed(frame.pixel(onScreen(x, y))) > 200,
                     qPrintable(QStringLiteral("%1 %2").arg(x).arg(y)));
        gfx->hide();
    }

    // The same directions on both paths: the shaders bake what the processor
    // counts. They differ where a texel is cut by the edge of the box's
    // footprint: the fallback counts a texel seen wherever a pixel shows part of
    // it, the shader path looks at its centre alone. Those make about 2.5% of the
    // texels.
    void pathsAgree()
    {
        Mesh* ground = planeWithBox();
        setModel(ground);
        const uint32_t start = randomState();
        const QImage shader = bake(ground, BakePath::Shader, 128);
        setRandomState(start);
        const QImage fallback = bake(ground, BakePath::Fallback, 128);
        QVERIFY(!shader.isNull() && !fallback.isNull());
        double difference = 0;
        int beyond = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const int d = std::abs(grey(shader, x, y) - grey(fallback, x, y));
                difference += d;
                beyond += d > 32;
            }
        }
        difference /= size * size;
        QVERIFY2(difference < 8, qPrintable(QString::number(difference)));
        QVERIFY2(beyond < size * size / 25, qPrintable(QString::number(beyond)));
    }

    // The processor path counts on several threads what one thread counts, to the bit.
    void fallbackThreadsAgreeToTheBit()
    {
        Mesh* ground = planeWithBox();
        setModel(ground);
        QImage pictures[2];
        const int threads[2] = {1, 6};
        const uint32_t start = randomState();
        for (int i = 0; i < 2; ++i) {
            setRandomState(start);
            const BakeOutcome outcome =
                bakeAmbientOcclusion(*ground, size, size, 32, {}, BakePath::Fallback, threads[i]);
            QCOMPARE(outcome.status, BakeStatus::Baked);
            pictures[i] = bakedPicture(ground);
        }
        QVERIFY(!pictures[0].isNull());
        QCOMPARE(pictures[1], pictures[0]);
    }

    void precisionOneUsesOneOppositePair_data()
    {
        QTest::addColumn<BakePath>("path");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QList<int>>("reports");
        QTest::newRow("shader, 1") << BakePath::Shader << 1 << QList<int>{0, 50, 100};
        QTest::newRow("fallback, 1") << BakePath::Fallback << 1 << QList<int>{50, 100, 100};
        QTest::newRow("fallback, 0") << BakePath::Fallback << 0 << QList<int>{50, 100, 100};
        QTest::newRow("shader, -3") << BakePath::Shader << -3 << QList<int>{0, 50, 100};
    }

    // Two directions, d and -d: each face of a cube faces exactly one of them, so
    // what the fallback sees of it is white.
    void precisionOneUsesOneOppositePair()
    {
        QFETCH(BakePath, path);
        QFETCH(int, precision);
        QFETCH(QList<int>, reports);
        Mesh* part = cube({});
        setModel(part);
        QList<int> told;
        const uint32_t before = randomState();
        const BakeOutcome outcome = bakeAmbientOcclusion(
            *part, size, size, precision, [&](int p) { return told.append(p), true; }, path);
        QCOMPARE(outcome.status, BakeStatus::Baked);
        QCOMPARE(told, reports);
        // One pair takes two values of the generator.
        const uint32_t after = randomState();
        setRandomState(before);
        nextRandom();
        nextRandom();
        QCOMPARE(randomState(), after);
        const QImage image = bakedPicture(part);
        if (path == BakePath::Fallback)
            QCOMPARE(grey(image, 5, 8), 255);
    }

    // Ten directions: a batch of eight, then one of two. The test's map program
    // makes red 1 in a batch of exactly 8 or 2 directions and blue 4 in every
    // batch; two batches give 255 x 2 / 8 = 63, one batch of ten 0, three batches
    // (8, 1, 1) 21.
    void tenDirectionsAccumulateInTwoBatches()
    {
        QTemporaryDir folder;
        writePrograms(folder.path(),
                      "#version 110\nuniform int nb;\nvoid main() {\n"
                      "    float right = (nb == 8 || nb == 2) ? 1.0 : 0.0;\n"
                      "    gl_FragColor = vec4(right, 0.0, 4.0, 1.0);\n}\n");
        qputenv("VELDRIMAX_DATA", QFile::encodeName(folder.path()));
        Mesh* part = cube({});
        setModel(part);
        const BakeOutcome outcome = bakeAmbientOcclusion(*part, size, size, 5);
        qunsetenv("VELDRIMAX_DATA");
        QCOMPARE(outcome.path, BakePath::Shader);
        QCOMPARE(grey(bakedPicture(part), 5, 8), 63);
    }

    void brokenProgramsFallBack_data()
    {
        QTest::addColumn<QByteArray>("mapFragment");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("broken") << QByteArray("void main() { syntax error }");
    }

    void brokenProgramsFallBack()
    {
        QFETCH(QByteArray, mapFragment);
        QTemporaryDir folder;
        if (!mapFragment.isEmpty())
            writePrograms(folder.path(), mapFragment);
        qputenv("VELDRIMAX_DATA", QFile::encodeName(folder.path()));
        Mesh* part = cube({});
        setModel(part);
        QTest::ignoreMessage(QtDebugMsg,
                             "ambient occlusion: the programs in shaders/ did not "
                             "build, counting on the processor instead");
        const BakeOutcome outcome = bakeAmbientOcclusion(*part, size, size, 16);
        qunsetenv("VELDRIMAX_DATA");
        QCOMPARE(outcome.status, BakeStatus::Baked);
        QCOMPARE(outcome.path, BakePath::Fallback);
        QVERIFY(mean(bakedPicture(part), QRect(3, 3, 5, 10)) > 200);
    }

    void fallbackForcedByTheEnvironment()
    {
        Mesh* part = cube({});
        setModel(part);
        qputenv("VELDRIMAX_AO_FALLBACK", "1");
        const BakeOutcome forced = bakeAmbientOcclusion(*part, size, size, 2);
        qputenv("VELDRIMAX_AO_FALLBACK", "0");
        const BakeOutcome free = bakeAmbientOcclusion(*part, size, size, 2);
        qunsetenv("VELDRIMAX_AO_FALLBACK");
        QCOMPARE(forced.path, BakePath::Fallback);
        QCOMPARE(free.path, BakePath::Shader);
    }

    // Texture coordinates but no whole triangle (the one named reaches past the vertices): no
    // extent to frame the views by, so nothing is drawn, nothing baked, and the reason is told.
    void partWithoutWholeTriangle_data() { convexPartAlone_data(); }
    void partWithoutWholeTriangle()
    {
        QFETCH(BakePath, path);
        Mesh* part = cube({});
        part->index = {0, 1, uint32_t(part->vertex.size())};
        setModel(part);
        int last = -1;
        const auto progress = [&](int percent) {
            last = percent;
            return true;
        };
        const BakeOutcome outcome = bakeAmbientOcclusion(*part, size, size, 4, progress, path);
        QCOMPARE(outcome.status, BakeStatus::NoTriangles);
        QVERIFY(part->tex.empty());
        QCOMPARE(last, 100);
        QCOMPARE(ProgressDialog::outcomeMessage(outcome.status),
                 QStringLiteral("no ambient occlusion: this part has no whole triangle"));
    }

    // Nothing to lay a texture out in: nothing baked, nothing shown, and a reason
    // to tell.
    void partWithoutTextureCoordinates()
    {
        Mesh* part = cube({});
        part->tcoord.clear();
        setModel(part);
        ShowCounter counter;
        qApp->installEventFilter(&counter);
        const BakeOutcome outcome = ProgressDialog::bake(*part, size, size, 4);
        qApp->removeEventFilter(&counter);
        QCOMPARE(outcome.status, BakeStatus::NoTextureCoordinates);
        QVERIFY(part->tex.empty());
        QCOMPARE(counter.shown, 0);
        QCOMPARE(ProgressDialog::outcomeMessage(outcome.status),
                 QStringLiteral("no ambient occlusion: this part has no texture coordinates"));
    }

    void newTextureComesLast()
    {
        Mesh* part = cube({});
        setModel(part);
        QImage red(2, 2, QImage::Format_RGB32);
        red.fill(Qt::red);
        const uint32_t first = Gfx::instance()->bindTexture(red);
        const uint32_t second = Gfx::instance()->bindTexture(red);
        part->tex = {first, second};
        QCOMPARE(bakeAmbientOcclusion(*part, size, size, 2).status, BakeStatus::Baked);
        QCOMPARE(part->tex.size(), size_t(3));
        QCOMPARE(part->tex[0], first);
        QCOMPARE(part->tex[1], second);
        QVERIFY(part->tex[2] != 0 && part->tex[2] != first && part->tex[2] != second);
        QCOMPARE(Gfx::instance()->textureWidth(part->tex[2]), size);
    }

    void cancelLeavesThePartUnchanged_data() { convexPartAlone_data(); }

    // "Cancel" pressed in the progress window as soon as it shows: the bake stops
    // after the direction it is at, and the window goes away.
    void cancelLeavesThePartUnchanged()
    {
        QFETCH(BakePath, path);
        if (path == BakePath::Fallback)
            qputenv("VELDRIMAX_AO_FALLBACK", "1");
        Mesh* part = cube({});
        setModel(part);
        QImage red(2, 2, QImage::Format_RGB32);
        red.fill(Qt::red);
        part->tex = {Gfx::instance()->bindTexture(red)};
        const std::vector<uint32_t> before = part->tex;
        QTimer::singleShot(0, [] {
            ProgressDialog::instance()
                ->findChild<QPushButton*>(QStringLiteral("cancelButton"))
                ->click();
        });
        const BakeOutcome outcome = ProgressDialog::bake(*part, size, size, 256);
        qunsetenv("VELDRIMAX_AO_FALLBACK");
        QCOMPARE(outcome.status, BakeStatus::Cancelled);
        QCOMPARE(outcome.path, path);
        QCOMPARE(part->tex, before);
        QVERIFY(ProgressDialog::instance()->progress() == 100);
        QVERIFY(!ProgressDialog::instance()->isVisible());
        QVERIFY(!ProgressDialog::instance()->isModal());
        // The next bake runs to its end.
        QCOMPARE(ProgressDialog::bake(*part, size, size, 2).status, BakeStatus::Baked);
    }

    void glStateIsGivenBack_data() { convexPartAlone_data(); }

    void glStateIsGivenBack()
    {
        QFETCH(BakePath, path);
        Mesh* part = cube({});
        setModel(part);
        Gfx::instance()->makeContextCurrent();
        QOpenGLContext* context = QOpenGLContext::currentContext();
        auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context);
        QVERIFY(gl && gl->initializeOpenGLFunctions());
        gl->glViewport(3, 4, 50, 60);
        gl->glDisable(GL_CULL_FACE);
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl->glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
        gl->glActiveTexture(GL_TEXTURE2);
        QOpenGLFunctions* f = context->functions();
        GLuint frame = 0;
        f->glGenFramebuffers(1, &frame);
        f->glBindFramebuffer(GL_FRAMEBUFFER, frame);
        auto state = [&] {
            GLint values[8];
            gl->glGetIntegerv(GL_VIEWPORT, values);
            gl->glGetIntegerv(GL_ACTIVE_TEXTURE, values + 4);
            gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, values + 5);
            gl->glGetIntegerv(GL_BLEND_SRC, values + 6);
            gl->glGetIntegerv(GL_BLEND_DST, values + 7);
            GLboolean mask[4];
            gl->glGetBooleanv(GL_COLOR_WRITEMASK, mask);
            QList<int> all(values, values + 8);
            all << gl->glIsEnabled(GL_CULL_FACE) << gl->glIsEnabled(GL_BLEND)
                << gl->glIsEnabled(GL_DEPTH_TEST) << mask[0] << mask[1] << mask[2] << mask[3];
            GLint program = 0;
            gl->glGetIntegerv(GL_CURRENT_PROGRAM, &program);
            return all << program;
        };
        const QList<int> before = state();
        QCOMPARE(bakeAmbientOcclusion(*part, size, size, 9, {}, path).path, path);
        QCOMPARE(QOpenGLContext::currentContext(), context);
        QCOMPARE(state(), before);
        gl->glViewport(0, 0, 1, 1);
        gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl->glDisable(GL_BLEND);
        gl->glEnable(GL_CULL_FACE);
        gl->glActiveTexture(GL_TEXTURE0);
        f->glBindFramebuffer(GL_FRAMEBUFFER, 0);
        f->glDeleteFramebuffers(1, &frame);
    }
};

VELDRIMAX_GUI_TEST_MAIN(TestAoBake)
#include "tst_aobake.moc"
