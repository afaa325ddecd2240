#include "support/corpus.h"
#include "support/guitestmain.h"
#include "support/readercheck.h"
#include "support/writer3do.h"

#include "formats/imagefile.h"
#include "mesh/gpu.h"
#include "mesh/mesh.h"
#include "render/gfx.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// A 4 x 4 picture: the top half `top`, the bottom half `bottom`, with the alpha `alpha`.
QImage halves(QRgb top, QRgb bottom, int alpha = 0)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, ((y < 2 ? top : bottom) & 0xFFFFFFu) | uint32_t(alpha) << 24);
    return image;
}

void put32(QByteArray& bytes, int offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char(value >> (8 * i));
}

// The picture as an uncompressed 32-bit DDS file, its top row stored first.
QByteArray ddsFile(const QImage& image)
{
    QByteArray file(128, '\0');
    file.replace(0, 4, "DDS ");
    put32(file, 4, 124);
    put32(file, 8, 0x1007); // caps, height, width, pixel format
    put32(file, 12, uint32_t(image.height()));
    put32(file, 16, uint32_t(image.width()));
    put32(file, 76, 32);
    put32(file, 80, 0x41); // RGB with alpha
    put32(file, 88, 32);
    const uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    for (int i = 0; i < 4; ++i)
        put32(file, 92 + 4 * i, masks[i]);
    put32(file, 108, 0x1000); // a texture
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QByteArray pixel(4, '\0');
            put32(pixel, 0, image.pixel(x, y));
            file += pixel;
        }
    return file;
}

// Whether the colours differ by at most `tolerance` in each of red, green and blue.
bool near(QRgb a, QRgb b, int tolerance = 3)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QString colours(QRgb a, QRgb b)
{
    return QStringLiteral("%1 %2").arg(a, 8, 16).arg(b, 8, 16);
}

// The top-left corner of `picture` in `atlas`, compared by red, green and blue; (-1, -1) when
// it is not there.
QPoint placeIn(const QImage& atlas, const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const auto same = [&](int x, int y, int px, int py) {
        return (atlas.pixel(x + px, y + py) & 0xFFFFFFu) == (rgb.pixel(px, py) & 0xFFFFFFu);
    };
    for (int y = 0; y + rgb.height() <= atlas.height(); ++y)
        for (int x = 0; x + rgb.width() <= atlas.width(); ++x) {
            bool all = same(x, y, 0, 0);
            for (int py = 0; all && py < rgb.height(); ++py)
                for (int px = 0; all && px < rgb.width(); ++px)
                    all = same(x, y, px, py);
            if (all)
                return QPoint(x, y);
        }
    return QPoint(-1, -1);
}

// Whether some vertex of the model has the texture coordinates (s, t).
bool someVertexAt(float s, float t)
{
    for (const Mesh* part : Mesh::instance()->getTree())
        for (size_t k = 0; k + 1 < part->tcoord.size(); k += 2)
            if (std::abs(part->tcoord[k] - s) < 1e-6f && std::abs(part->tcoord[k + 1] - t) < 1e-6f)
                return true;
    return false;
}

// Whether the colour is clearly red, or clearly blue.
bool mostly(QRgb c, bool blue)
{
    const int wanted = blue ? qBlue(c) : qRed(c);
    return wanted > 60 && wanted > qRed(c) + qGreen(c) + qBlue(c) - wanted;
}

} // namespace

// Game unit models (S3O) drawn as the game shows them: their DDS textures turned over, their
// second texture used as the game's extra channels.
class TestUnitModels : public QObject
{
    Q_OBJECT

    Gfx* gfx = nullptr;
    QTemporaryDir folder;

    // Saves a square of edge 20 facing the eye, every corner at texture coordinates (0.5, v),
    // with a texture made of each picture, as the S3O file `name` (its images as PNG beside
    // it); with `dds`, the first image is a DDS file instead.
    QString saveSquare(const QString& name, float v, const QList<QImage>& pictures, bool dds)
    {
        Mesh* root = Mesh::instance();
        root->clearModel();
        root->vertex = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}};
        root->normal.assign(4, Vec3(0, 0, 1));
        root->index = {0, 1, 2, 0, 2, 3};
        root->tcoord = {0.5f, v, 0.5f, v, 0.5f, v, 0.5f, v};
        for (const QImage& picture : pictures)
            root->tex.push_back(gfx->bindTexture(picture));
        const QString path = folder.filePath(name + QStringLiteral(".s3o"));
        if (!root->saveS3O(path).isOk())
            return {};
        if (dds) {
            QFile file(path);
            if (!file.open(QIODevice::ReadWrite))
                return {};
            QByteArray bytes = file.readAll();
            const QByteArray png = (name + QStringLiteral("0.png")).toLatin1();
            bytes.replace(png, (name + QStringLiteral("0.dds")).toLatin1());
            file.seek(0);
            file.write(bytes);
            QFile image(folder.filePath(name + QStringLiteral("0.dds")));
            if (!image.open(QIODevice::WriteOnly) || image.write(ddsFile(pictures[0])) < 0)
                return {};
        }
        root->clearModel();
        return path;
    }

    // A point of the square away from the axes drawn at the origin.
    QRgb drawnSquare()
    {
        const QImage frame = gfx->grabFramebuffer();
        return frame.pixel(frame.width() / 2 + 30, frame.height() / 2 + 30);
    }

    // Keeps the root alone (with the model's textures) as a square filling the view with every
    // corner at texture coordinates (s, t) and gives its drawn colour; without `program`,
    // unlit, with the first texture only, so the colour is the texel's own.
    QRgb drawnTexel(float s, float t, bool program = false)
    {
        Mesh* root = Mesh::instance();
        delete root->child;
        delete root->next;
        root->child = root->next = nullptr;
        root->vertex = {{-1000, -1000, 0}, {1000, -1000, 0}, {1000, 1000, 0}, {-1000, 1000, 0}};
        root->normal.assign(4, Vec3(0, 0, 1));
        root->index = {0, 1, 2, 0, 2, 3};
        root->tcoord = {s, t, s, t, s, t, s, t};
        if (!program) {
            root->flag &= ~(SURFACE_GLSL | SURFACE_LIGHTED);
            // Fixed-function GL would multiply the colours by the second texture's channels.
            while (root->tex.size() > 1) {
                Gpu::current()->destroyTexture(root->tex.back());
                root->tex.pop_back();
            }
        }
        root->geometryChanged();
        return drawnSquare();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        gfx = Gfx::instance();
        gfx->resize(400, 300);
        gfx->show();
        QVERIFY(QTest::qWaitForWindowExposed(gfx));
    }

    // The game turns DDS unit textures over and uses the other formats as they look: a
    // square at v near 0 (below the first row's centre, a texture filtered linearly would mix in
    // the wrapped last row) over a picture stored red on top and blue below shows blue with the
    // picture as DDS, red with it as PNG.
    void ddsTexturesAreTurnedOver_data()
    {
        QTest::addColumn<bool>("dds");
        QTest::newRow("DDS") << true;
        QTest::newRow("PNG") << false;
    }
    void ddsTexturesAreTurnedOver()
    {
        QFETCH(bool, dds);
        const QString name = dds ? QStringLiteral("dds") : QStringLiteral("png");
        const QString path =
            saveSquare(name, 0.2f, {halves(qRgb(255, 0, 0), qRgb(0, 0, 255))}, dds);
        QVERIFY(!path.isEmpty());
        QVERIFY(Mesh::instance()->load(path).isOk());
        const QRgb c = drawnSquare();
        QVERIFY2(mostly(c, dds), qPrintable(QString::number(c, 16)));
    }

    // The second texture of a unit holds the game's extra channels: the part shows its first
    // texture lit, not the product of the two (here black), and the team colour where the first
    // texture's alpha marks it.
    void secondTextureIsNotModulated_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<bool>("teamColour");
        QTest::newRow("colour") << 0 << false;
        QTest::newRow("team colour") << 255 << true;
    }
    void secondTextureIsNotModulated()
    {
        QFETCH(int, alpha);
        QFETCH(bool, teamColour);
        const QImage colour = halves(qRgb(220, 40, 0), qRgb(220, 40, 0), alpha);
        const QImage extras = halves(qRgb(0, 0, 0), qRgb(0, 0, 0), 255);
        const QString path =
            saveSquare(QStringLiteral("two%1").arg(alpha), 0.5f, {colour, extras}, false);
        QVERIFY(!path.isEmpty());
        QVERIFY(Mesh::instance()->load(path).isOk());
        QVERIFY(Mesh::instance()->shader.loaded);
        const QRgb c = drawnSquare();
        QVERIFY2(mostly(c, teamColour), qPrintable(QString::number(c, 16)));

        // Switched off (as the surface properties can), the part is drawn as other imports are.
        Mesh::instance()->flag &= ~SURFACE_GLSL;
        const QRgb plain = drawnSquare();
        QVERIFY2(qRed(plain) + qGreen(plain) + qBlue(plain) < 30,
                 qPrintable(QString::number(plain, 16)));
    }

    // A glowing texel (red in the second texture) is bright even where the light does not
    // reach.
    void selfIlluminationShines()
    {
        const QImage colour = halves(qRgb(0, 200, 0), qRgb(0, 200, 0));
        const QString dark = saveSquare(QStringLiteral("dark"), 0.5f,
                                        {colour, halves(qRgb(0, 0, 0), qRgb(0, 0, 0), 255)}, false);
        const QString glowing =
            saveSquare(QStringLiteral("glow"), 0.5f,
                       {colour, halves(qRgb(255, 0, 0), qRgb(255, 0, 0), 255)}, false);
        QVERIFY(Mesh::instance()->load(dark).isOk());
        // Turned away from the light, the part gets only the ambient light.
        Mesh::instance()->normal.assign(4, Vec3(0, 0, -1));
        const int unlit = qGreen(drawnSquare());
        QVERIFY(Mesh::instance()->load(glowing).isOk());
        Mesh::instance()->normal.assign(4, Vec3(0, 0, -1));
        const int lit = qGreen(drawnSquare());
        QVERIFY2(unlit < 100 && lit > 190, qPrintable(QStringLiteral("%1 %2").arg(unlit).arg(lit)));
    }

    // Real 3DO units drawn with their textures from the game folder (a 24-bit BMP, a TGA stored
    // bottom up, an 8-bit BMP named in upper case): the picture is in the model's texture, the
    // faces reach its corners, and drawn there it shows the picture's own corner pixels.
    void corpus3DOUnitsShowTheirTextures_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("texture");
        QTest::newRow("ba armpw") << "ba"
                                  << "armpw.3do"
                                  << "corve01c00.bmp";
        QTest::newRow("xta radar") << "xta"
                                   << "lost_floating_radar.3do"
                                   << "armv3c00.tga";
        QTest::newRow("metalfactions cadence") << "metalfactions"
                                               << "aven_cadence.3do"
                                               << "CorVe01d00.BMP";
    }
    void corpus3DOUnitsShowTheirTextures()
    {
        QFETCH(QString, game);
        QFETCH(QString, unit);
        QFETCH(QString, texture);
        const QDir corpus(QStringLiteral(VELDRIMAX_CORPUS_DIR "/scripts/") + game);
        const QString path = corpus.filePath("objects3d/" + unit);
        VELDRIMAX_REQUIRE_CORPUS_FILE(path);
        const QImage picture = readImageFile(corpus.filePath("unittextures/tatex/" + texture));
        QVERIFY(!picture.isNull());
        const Outcome outcome = Mesh::instance()->load(path);
        QVERIFY2(outcome.isOk(), qPrintable(outcome.message));
        const Mesh* root = Mesh::instance();
        QCOMPARE(root->tex.size(), size_t(2));
        const QImage atlas = Gpu::current()->textureImage(root->tex[0]).mirrored();
        const QPoint at = placeIn(atlas, picture);
        QVERIFY(at.x() >= 0);

        const float w = float(atlas.width()), h = float(atlas.height());
        const float s0 = (float(at.x()) + 0.5f) / w, t0 = (float(at.y()) + 0.5f) / h;
        const float s1 = (float(at.x() + picture.width()) - 0.5f) / w;
        const float t1 = (float(at.y() + picture.height()) - 0.5f) / h;
        QVERIFY(someVertexAt(s0, t0) && someVertexAt(s1, t0) && someVertexAt(s1, t1)
                && someVertexAt(s0, t1));
        const int right = picture.width() - 1, bottom = picture.height() - 1;
        const std::pair<QPointF, QPoint> corners[] = {{{s0, t0}, {0, 0}},
                                                      {{s1, t0}, {right, 0}},
                                                      {{s1, t1}, {right, bottom}},
                                                      {{s0, t1}, {0, bottom}}};
        for (const auto& [st, pixel] : corners) {
            const QRgb drawn = drawnTexel(float(st.x()), float(st.y()));
            const QRgb own = picture.pixel(pixel);
            QVERIFY2(near(drawn, own), qPrintable(colours(drawn, own)));
        }
    }

    // A 3DO face without a texture shows its entry of the game's palette.pal; a team texture
    // shows the team colour the viewport is given.
    void faces3DOShowPaletteAndTeamColours()
    {
        const QDir game(folder.filePath("game"));
        QVERIFY(game.mkpath("objects3d") && game.mkpath("unittextures/tatex"));
        const QString textures = game.filePath("unittextures/tatex");
        writeFile(textures, "palette.pal", gamePalette());
        writeFile(textures, "teamtex.txt", "team\r\n");
        QImage magenta(4, 4, QImage::Format_RGB32);
        magenta.fill(qRgb(200, 0, 200));
        QByteArray bmp;
        QBuffer buffer(&bmp);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && magenta.save(&buffer, "BMP"));
        writeFile(textures, "team.bmp", bmp);
        // Two squares side by side.
        const std::vector<std::array<int32_t, 3>> corners{
            {0, 0, 0},       {ONE, 0, 0},     {ONE, ONE, 0},     {0, ONE, 0},
            {2 * ONE, 0, 0}, {3 * ONE, 0, 0}, {3 * ONE, ONE, 0}, {2 * ONE, ONE, 0}};
        const Piece unit{"base",  {},
                         corners, {{0, 1, 2, 3}, {4, 5, 6, 7}},
                         {},      {{100, {}}, {0, QByteArray("Team")}}};
        const QString path = writeFile(game.filePath("objects3d"), "unit.3do", file3do(unit));

        Mesh* root = Mesh::instance();
        QVERIFY(root->load(path).isOk());
        const auto coordinates = [&](size_t corner) {
            const uint32_t v = root->index[corner];
            return std::make_pair(root->tcoord[2 * v], root->tcoord[2 * v + 1]);
        };
        const auto [s, t] = coordinates(0);
        const QRgb drawn = drawnTexel(s, t);
        QVERIFY2(near(drawn, gamePaletteEntry(100)),
                 qPrintable(colours(drawn, gamePaletteEntry(100))));

        for (const QColor& team : {QColor(Qt::red), QColor(Qt::blue)}) {
            QVERIFY(root->load(path).isOk());
            QVERIFY(root->shader.loaded);
            ViewOptions options = gfx->viewOptions();
            options.teamColour = team;
            gfx->setViewOptions(options);
            const auto [ts, tt] = coordinates(6);
            const QRgb c = drawnTexel(ts, tt, true);
            QVERIFY2(mostly(c, team == Qt::blue), qPrintable(QString::number(c, 16)));
        }
    }
};

VELDRIMAX_GUI_TEST_MAIN(TestUnitModels)
#include "tst_unitmodels.moc"
