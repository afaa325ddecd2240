#include "support/corpus.h"
#include "support/readercheck.h"
#include "support/writer3do.h"

#include "formats/imagefile.h"
#include "formats/modelfiles.h"
#include "formats/modelreaders.h"
#include "mesh/memorygpu.h"
#include "mesh/mesh.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <vector>

namespace {

// Every pixel its own colour, so that a corner shows which pixel it took.
QImage numbered(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(40 * x + 10, 60 * y + 20, 200 - 30 * x));
    return image;
}

QByteArray bmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The four corners of a square, and a fifth point for a pentagon.
const std::vector<std::array<int32_t, 3>> squareCorners{
    {0, 0, 0}, {ONE, 0, 0}, {ONE, ONE, 0}, {0, ONE, 0}, {ONE / 2, 2 * ONE, 0}};

// The pixel of the model's first texture (the colours) at texture coordinates (s, t), the
// top row at t = 0.
QRgb atlasPixel(const Mesh& root, float s, float t)
{
    const QImage atlas = Gpu::current()->textureImage(root.tex[0]).mirrored();
    return atlas.pixel(int(s * float(atlas.width())), int(t * float(atlas.height())));
}

// The vertex that corner `corner` of a face became. A face of n corners gives the triangles
// (0, 2, 1), (0, 3, 2), ..., from index `first`.
uint32_t cornerVertex(const Mesh& part, size_t first, uint32_t corner)
{
    if (corner == 0)
        return part.index[first];
    if (corner == 1)
        return part.index[first + 2];
    return part.index[first + 3 * (corner - 2) + 1];
}

QRgb cornerPixel(const Mesh& part, const Mesh& root, size_t first, uint32_t corner)
{
    const uint32_t v = cornerVertex(part, first, corner);
    return atlasPixel(root, part.tcoord[2 * v], part.tcoord[2 * v + 1]);
}

QRgb withAlpha(QRgb colour, int alpha)
{
    return qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha);
}

} // namespace

Q_DECLARE_METATYPE(Cover)

// 3DO units covered as the game covers them: textures from the game folder's tatex folder,
// palette colours, team colour, and every picture of the model in one texture.
class Test3DOTextures : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    QString textures;
    QString unitFolder;

    QString unitFile(const Piece& root) { return writeFile(unitFolder, "unit.3do", file3do(root)); }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        // The model lies in a subfolder of objects3d; the game's folders are named in any case.
        const QDir game(folder.filePath("game"));
        QVERIFY(game.mkpath("Objects3d/units") && game.mkpath("UnitTextures/TATex"));
        unitFolder = game.filePath("Objects3d/units");
        textures = game.filePath("UnitTextures/TATex");
        writeFile(textures, "Skin00.TGA", tgaFile(numbered(4, 3)));
        // A BMP of the same name loses to the TGA.
        writeFile(textures, "skin00.bmp", bmp(QImage(4, 3, QImage::Format_RGB32)));
        QImage logo(2, 2, QImage::Format_Indexed8);
        logo.setColorTable({qRgb(200, 0, 200), qRgb(100, 0, 100), qRgb(0, 0, 0), qRgb(9, 8, 7)});
        for (int k = 0; k < 4; ++k)
            logo.setPixel(k % 2, k / 2, uint(k));
        writeFile(textures, "logo.bmp", bmp(logo));
        writeFile(textures, "broken00.bmp", "BM not a picture");
        writeFile(textures, "wide00.bmp", bmp(QImage(8, 2, QImage::Format_RGB32)));
        writeFile(textures, "teamtex.txt", "Logo\r\nOther\r\n");
        writeFile(textures, "palette.pal", gamePalette());
    }

    // Each face shows the picture its name gives (in lower case with "00", .tga before .bmp,
    // a team texture without "00"), stretched once: corner 0 takes the top-left pixel, then
    // top-right, bottom-right, bottom-left. A polygon of more corners shows its top-left pixel
    // everywhere; a face without a name shows its palette colour.
    void facesShowTheirPictures()
    {
        Piece root{
            "base",
            {},
            squareCorners,
            {{0, 1, 2, 3}, {0, 1, 2}, {0, 1, 2, 3, 4}, {1, 2, 3, 4}},
            {},
            {{0, QByteArray("SKIN")}, {0, QByteArray("skin")}, {0, QByteArray("Skin")}, {5, {}}}};
        Mesh model;
        const Outcome outcome = model.load3DO(unitFile(root));
        QVERIFY2(outcome.isOk(), qPrintable(outcome.message));
        QCOMPARE(modelProblem(&model), QString());
        // The file's vertices keep their numbers; corners that need other coordinates get
        // copies after them.
        QVERIFY(model.vertex.size() > 5);
        QCOMPARE(model.vertex[4], Vec3(0.5f, 2, 0));
        QCOMPARE(model.index.size(), size_t(3 * (2 + 1 + 3 + 2)));
        QVERIFY(model.flag & SURFACE_TEXTURED && model.flag & SURFACE_SHARE_TEXTURES);

        const QImage skin = numbered(4, 3);
        const QRgb corners[4] = {skin.pixel(0, 0), skin.pixel(3, 0), skin.pixel(3, 2),
                                 skin.pixel(0, 2)};
        for (uint32_t c = 0; c < 4; ++c)
            QCOMPARE(cornerPixel(model, model, 0, c), withAlpha(corners[c], 0));
        for (uint32_t c = 0; c < 3; ++c)
            QCOMPARE(cornerPixel(model, model, 6, c), withAlpha(corners[c], 0));
        for (uint32_t c = 0; c < 5; ++c)
            QCOMPARE(cornerPixel(model, model, 9, c), withAlpha(corners[0], 0));
        for (uint32_t c = 0; c < 4; ++c)
            QCOMPARE(cornerPixel(model, model, 18, c), withAlpha(gamePaletteEntry(5), 0));
        // Reflectivity, 30 for a picture without alpha, in the green of the second texture.
        const QImage extra = Gpu::current()->textureImage(model.tex[1]);
        QCOMPARE(qGreen(extra.pixel(0, 0)), 30);
        QVERIFY(ModelFiles::contains(QDir(textures).filePath("Skin00.TGA")));
    }

    // In a texture teamtex.txt names, every shade of magenta becomes black under a team colour
    // of 1.5 times its red (at most 255), in the texture's alpha; other colours have none.
    void teamTexturesMarkTheirMagenta()
    {
        Piece root{"base", {}, squareCorners, {{0, 1, 2, 3}}, {}, {{0, QByteArray("LOGO")}}};
        Mesh model;
        QVERIFY(model.load3DO(unitFile(root)).isOk());
        QCOMPARE(cornerPixel(model, model, 0, 0), qRgba(0, 0, 0, 255));
        QCOMPARE(cornerPixel(model, model, 0, 1), qRgba(0, 0, 0, 150));
        QCOMPARE(cornerPixel(model, model, 0, 2), qRgba(9, 8, 7, 0));
        QCOMPARE(cornerPixel(model, model, 0, 3), qRgba(0, 0, 0, 0));
    }

    // A texture that gives no picture is reported once by name, and its faces show their
    // palette colours; a name without a file name (empty) and a colour outside the palette show
    // grey.
    void missingTexturesShowPaletteColours_data()
    {
        QTest::addColumn<Cover>("cover");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("no such file")
            << Cover{7, QByteArray("absent")} << "absent" << gamePaletteEntry(7);
        QTest::newRow("unreadable file")
            << Cover{7, QByteArray("broken")} << "broken" << gamePaletteEntry(7);
        QTest::newRow("a name with folders")
            << Cover{9, QByteArray("../tatex/skin")} << "../tatex/skin" << gamePaletteEntry(9);
        QTest::newRow("empty name") << Cover{7, QByteArray("")} << QString() << qRgb(128, 128, 128);
        QTest::newRow("colour outside the palette")
            << Cover{256, {}} << QString() << qRgb(128, 128, 128);
    }
    void missingTexturesShowPaletteColours()
    {
        QFETCH(Cover, cover);
        QFETCH(QString, missing);
        QFETCH(QRgb, colour);
        Piece root{"base", {}, squareCorners, {{0, 1, 2, 3}, {0, 1, 2}}, {}, {cover, cover}};
        Mesh model;
        const Outcome outcome = model.load3DO(unitFile(root));
        QVERIFY(!outcome.isFailed());
        QCOMPARE(outcome.missingTextures, missing.isEmpty() ? QStringList() : QStringList{missing});
        for (uint32_t c = 0; c < 3; ++c)
            QCOMPARE(cornerPixel(model, model, 6, c), withAlpha(colour, 0));
    }

    // A model away from any game folder gets the built-in palette: black, as in the game
    // without palette.pal.
    void outsideAGameFolder()
    {
        Piece root{"base", {}, squareCorners, {{0, 1, 2, 3}}, {}, {{5, QByteArray("skin")}}};
        Mesh model;
        const Outcome outcome = model.load3DO(writeFile(folder.path(), "loose.3do", file3do(root)));
        QCOMPARE(outcome.missingTextures, QStringList{"skin"});
        QCOMPARE(cornerPixel(model, model, 0, 0), qRgba(0, 0, 0, 0));
    }

    // The pictures of every part go into one texture that the parts share.
    void partsShareOneTexture()
    {
        Piece turret{"turret", {}, squareCorners, {{0, 1, 2, 3}}, {}, {{0, QByteArray("logo")}}};
        Piece root{"base", {}, squareCorners, {{0, 1, 2, 3}}, {turret}, {{0, QByteArray("skin")}}};
        Mesh model;
        QVERIFY(model.load3DO(unitFile(root)).isOk());
        QCOMPARE(model.tex.size(), size_t(2));
        QVERIFY(model.child && model.child->tex.empty());
        QVERIFY(model.child->flag & SURFACE_SHARE_TEXTURES);
        QCOMPARE(cornerPixel(*model.child, model, 0, 0), qRgba(0, 0, 0, 255));
        QCOMPARE(cornerPixel(model, model, 0, 0), withAlpha(numbered(4, 3).pixel(0, 0), 0));
    }

    // Pictures too large for one texture of the GPU leave the model whole, with a message that
    // says so: pictures that fit only one by one all give way to palette colours, a picture
    // larger than any texture alone.
    void picturesTooLargeForOneTexture_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QRgb>("second"); // the second face's first corner
        QTest::newRow("together too large") << 4 << QByteArray("skin") << qRgba(0, 0, 0, 0);
        QTest::newRow("one too large") << 6 << QByteArray("wide") << qRgba(0, 0, 0, 255);
    }
    void picturesTooLargeForOneTexture()
    {
        QFETCH(int, limit);
        QFETCH(QByteArray, first);
        QFETCH(QRgb, second);
        auto* gpu = static_cast<MemoryGpu*>(Gpu::current());
        gpu->limitTextureSize(limit);
        Piece root{"base",
                   {},
                   squareCorners,
                   {{0, 1, 2, 3}, {0, 1, 2}},
                   {},
                   {{0, first}, {0, QByteArray("logo")}}};
        Mesh model;
        const Outcome outcome = model.load3DO(unitFile(root));
        gpu->limitTextureSize(8192);
        QVERIFY(outcome.message.contains("unit.3do"));
        QVERIFY(outcome.message.contains(QStringLiteral("%1 x %1").arg(limit)));
        QCOMPARE(model.index.size(), size_t(9));
        QCOMPARE(cornerPixel(model, model, 0, 0), qRgba(0, 0, 0, 0));
        QCOMPARE(cornerPixel(model, model, 6, 0), second);
    }

    // The faces the game does not draw are left out: the root's selection primitive, base
    // plates, and faces that a later face on the same vertices repeats (the later one takes
    // the earlier one's place).
    void hiddenFaces()
    {
        const int32_t big = 40 * ONE;
        Piece root{"base",
                   {},
                   {{0, 0, 0}, {big, 0, 0}, {big, 0, big}, {0, 0, big}, {0, ONE, 0}},
                   {{0, 1, 2, 3}, {0, 3, 2, 1}, {0, 1, 4}, {4, 0, 1}, {2, 1, 4}},
                   {},
                   {{5, {}}, {6, {}}, {7, {}}, {8, {}}, {9, {}}}};
        root.selectionPrimitive = 4;
        Mesh model;
        QVERIFY(model.load3DO(unitFile(root)).isOk());
        // Quad 0 faces down (its corners run clockwise seen from above): a base plate. Quad 1
        // faces up; triangle 3 repeats triangle 2; triangle 4 is the selection primitive.
        QCOMPARE(model.index.size(), size_t(9));
        QCOMPARE(cornerPixel(model, model, 0, 0), withAlpha(gamePaletteEntry(6), 0));
        QCOMPARE(cornerPixel(model, model, 6, 0), withAlpha(gamePaletteEntry(8), 0));
    }

    // The model keeps its pictures and their corners through saves: as S3O (the model's two
    // textures written as its pictures) and as VLX, read back.
    void texturesSurviveSaves()
    {
        Piece root{"base",
                   {},
                   squareCorners,
                   {{0, 1, 2, 3}, {0, 1, 2}, {1, 2, 4}},
                   {},
                   {{0, QByteArray("skin")}, {0, QByteArray("logo")}, {5, {}}}};
        Mesh model;
        QVERIFY(model.load3DO(unitFile(root)).isOk());
        const auto corners = [](const Mesh& m) {
            QList<QRgb> pixels;
            for (const auto& [first, count] : {std::pair<size_t, uint32_t>{0, 4}, {6, 3}, {9, 3}})
                for (uint32_t c = 0; c < count; ++c)
                    pixels << cornerPixel(m, m, first, c);
            return pixels;
        };
        const QList<QRgb> before = corners(model);
        QTemporaryDir out;
        for (const QString name : {"unit.s3o", "unit.vlx"}) {
            const QString path = QDir(out.path()).filePath(name);
            const Outcome saved = name.endsWith("s3o") ? model.saveS3O(path) : model.saveVLX(path);
            QVERIFY2(saved.isOk(), qPrintable(saved.message));
            Mesh back;
            const Outcome read = back.load(path);
            QVERIFY2(read.isOk(), qPrintable(read.message));
            QCOMPARE(back.tex.size(), size_t(2));
            QCOMPARE(back.tcoord, model.tcoord);
            QCOMPARE(corners(back), before);
        }
        QVERIFY(QFile::exists(QDir(out.path()).filePath("unit0.png")));
    }

    // Reading into the model again leaves no texture or program of the earlier read behind.
    void readingAgainKeepsNothingBehind()
    {
        Piece turret{"turret", {}, squareCorners, {{0, 1, 2, 3}}, {}, {{0, QByteArray("logo")}}};
        Piece root{"base", {}, squareCorners, {{0, 1, 2, 3}}, {turret}, {{0, QByteArray("skin")}}};
        const QByteArray bytes = file3do(root);
        auto* gpu = static_cast<MemoryGpu*>(Gpu::current());
        Mesh model;
        QVERIFY(!read3DOData(model, reinterpret_cast<const uint8_t*>(bytes.constData()),
                             size_t(bytes.size()), unitFolder + "/unit.3do")
                     .isFailed());
        const int made = gpu->textureCount(), programs = gpu->programCount();
        for (int k = 0; k < 3; ++k)
            read3DOData(model, reinterpret_cast<const uint8_t*>(bytes.constData()),
                        size_t(bytes.size()), unitFolder + "/unit.3do");
        QCOMPARE(gpu->textureCount(), made);
        QCOMPARE(gpu->programCount(), programs);
    }

    // The reference's corpus facts: armpw's textures all resolve, its faces show them.
    void corpusUnitsFindEveryTexture_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::newRow("ba armpw") << "ba/objects3d/armpw.3do";
        QTest::newRow("ba armsnipe") << "ba/objects3d/armsnipe.3do";
        QTest::newRow("xta radar") << "xta/objects3d/lost_floating_radar.3do";
        QTest::newRow("metalfactions cadence") << "metalfactions/objects3d/aven_cadence.3do";
    }
    void corpusUnitsFindEveryTexture()
    {
        QFETCH(QString, unit);
        const QString path = QStringLiteral(VELDRIMAX_CORPUS_DIR "/scripts/") + unit;
        VELDRIMAX_REQUIRE_CORPUS_FILE(path);
        Mesh model;
        const Outcome outcome = model.load3DO(path);
        QVERIFY2(outcome.isOk(), qPrintable(outcome.message));
        QCOMPARE(outcome.missingTextures, QStringList());
        QCOMPARE(modelProblem(&model), QString());
        QCOMPARE(model.tex.size(), size_t(2));
    }
};

QTEST_GUILESS_MAIN(Test3DOTextures)
#include "tst_3dotextures.moc"
