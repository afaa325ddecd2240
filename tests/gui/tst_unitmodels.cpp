#include "support/guitestmain.h"

#include "mesh/mesh.h"
#include "render/gfx.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
};

VELDRIMAX_GUI_TEST_MAIN(TestUnitModels)
#include "tst_unitmodels.moc"
