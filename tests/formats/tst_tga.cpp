/*
 * Feeds TGA files built byte by byte to decodeTGA(), loadTGA() and loadTextureFile(), and compares
 * both the pictures and the debug lines they give. tga() makes the header, pixels32() and
 * runLength32() hold one picture in two encodings, and with() changes a single byte of a good
 * file. The data functions pass such bytes to tests that create a DebugLines object before
 * decoding and take its lines afterwards, so a refusal has to give its exact reason and a good
 * file has to stay silent. textureFiles() goes on through the Gpu to the stored texture, and
 * corpus() repeats the checks on real files.
 */
#include "formats/imagefile.h"
#include "formats/tga.h"
#include "mesh/gpu.h"
#include "support/corpus.h"
#include "support/debuglines.h"
#include "support/readercheck.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

// The TGA reader with its refusals and their debug lines, and the texture loader's choice of
// reader and its own debug lines.
class TestTga : public QObject
{
    Q_OBJECT

    // An 18-byte header (image type 2, no ID, no colour map, origin 0) and the pixel bytes.
    static QByteArray tga(int width, int height, int bits, uint8_t descriptor,
                          const QByteArray& pixels)
    {
        // The fields not set below stay zero, which is what the reader asks of them. Width and
        // height are 16-bit and little-endian: 0x0402 would be stored as 02 04.
        QByteArray file(18, '\0');
        file[2] = 2;
        file[12] = char(width & 0xFF);
        file[13] = char(width >> 8);
        file[14] = char(height & 0xFF);
        file[15] = char(height >> 8);
        file[16] = char(bits);
        file[17] = char(descriptor);
        return file + pixels;
    }

    // 2 x 2, 32 bits, stored B, G, R, A; the first stored pixel has every channel's high bit
    // set, so sign extension would show: B = 0x80, G = 0x90, R = 0xA0, A = 0xFF.
    static QByteArray pixels32()
    {
        // The first pixel reads back as the QRgb 0xFFA09080 and the last as 0x24232221, the values
        // used in pixels_data().
        return QByteArray::fromHex("8090a0ff 01020304 11121314 21222324");
    }
    // Descriptor 8 states eight alpha bits and leaves the top-origin bit 0x20 clear, so the first
    // stored row is the bottom one.
    static QByteArray valid32(uint8_t descriptor = 8)
    {
        return tga(2, 2, 32, descriptor, pixels32());
    }
    // The same picture as run-length packets: a run of the first pixel's value twice would
    // differ, so one raw packet of one pixel, then a raw packet of two that crosses into the
    // second row, then a repeated packet of one.
    static QByteArray runLength32(uint8_t descriptor = 8)
    {
        // The low seven bits of a packet's first byte are its pixel count less one, and the high
        // bit means repetition: 00 is one raw pixel, 01 two raw pixels, 80 one pixel repeated
        // once.
        QByteArray file =
            tga(2, 2, 32, descriptor,
                QByteArray::fromHex("00 8090a0ff  01 01020304 11121314  80 21222324"));
        // tga() writes type 2, plain true colour; type 10 is the run-length form of it.
        file[2] = 10;
        return file;
    }

    // Copied into a buffer of exactly its size, so that AddressSanitizer sees any over-read
    // (a QByteArray keeps a hidden NUL after its end).
    static QImage decode(const QByteArray& file)
    {
        const std::vector<uint8_t> bytes(file.begin(), file.end());
        return decodeTGA(bytes.data(), bytes.size());
    }

    // Entry i goes to column i % width of row i / width, so in a 2 x 2 picture entry 2 starts the
    // lower row. The list must hold at least width * height colours.
    static QImage argb(int width, int height, const std::vector<QRgb>& rowsTopDown)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        for (int i = 0; i < width * height; ++i)
            image.setPixel(i % width, i / width, rowsTopDown[size_t(i)]);
        return image;
    }

    // Stands for the 1 x 1 placeholder, whose colour is free.
    static QImage placeholderSize()
    {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(0);
        return image;
    }

    // Takes the file by value, so the caller's array stays whole and calls can be nested to change
    // several bytes.
    static QByteArray with(QByteArray file, int offset, char value)
    {
        file[offset] = value;
        return file;
    }

    static void write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), qint64(content.size()));
    }

    // PNG is lossless, so the picture read back can be compared pixel by pixel.
    static QByteArray png(const QImage& image)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

private slots:
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");

        const QByteArray good = valid32();
        QTest::newRow("empty file") << QByteArray() << "could not read TGA header";
        QTest::newRow("first header bytes cut short")
            << good.left(11) << "could not read TGA header";
        // In the rows that use with() on a good file, one byte alone differs, so the refusal can
        // only come from that field.
        QTest::newRow("image ID") << with(good, 0, 1) << "TGA header doesn't match";
        QTest::newRow("colour map") << with(good, 1, 1) << "TGA header doesn't match";
        QTest::newRow("colour-mapped image type 1")
            << with(good, 2, 1) << "TGA header doesn't match";
        QTest::newRow("run-length encoded type 9 (colour-mapped)")
            << with(good, 2, 9) << "TGA header doesn't match";
        // The last packet is 80 21 22 23 without its alpha byte.
        QTest::newRow("run-length packets cut short")
            << runLength32().left(runLength32().size() - 1) << "could not read TGA image data";
        // Setting both high bytes to 4 makes the size 1026 x 1026, over a million pixels, while
        // the packets are 19 bytes long and a 5-byte packet gives 128 pixels at most.
        QTest::newRow("run-length size far beyond what packets can give")
            << with(with(runLength32(), 13, 4), 15, 4) << "could not read TGA image data";
        QTest::newRow("colour-map fields") << with(good, 5, 1) << "TGA header doesn't match";
        QTest::newRow("x origin") << with(good, 8, 1) << "TGA header doesn't match";
        QTest::newRow("y origin high byte") << with(good, 11, 1) << "TGA header doesn't match";
        // 17 bytes hold the fields checked first but miss the descriptor, the last header byte, so
        // the message differs from the one for 11 bytes.
        QTest::newRow("size and depth cut short")
            << good.left(17) << "could not read TGA header data";
        // The pixel bytes have the right length for the depth (2 x 2 x 2 = 8), so that the depth
        // is the only reason to refuse.
        QTest::newRow("16 bits per pixel")
            << tga(2, 2, 16, 0, QByteArray(8, '\0')) << "This is not a 24/32 bpp TGA file";
        QTest::newRow("8 bits per pixel")
            << tga(2, 2, 8, 0, QByteArray(4, '\0')) << "This is not a 24/32 bpp TGA file";
        QTest::newRow("32-bit pixels one byte short")
            << good.left(good.size() - 1) << "could not read TGA image data";
        QTest::newRow("24-bit pixels one byte short")
            << tga(2, 2, 24, 0, QByteArray(11, '\x7f')) << "could not read TGA image data";
        // 65535 x 65535 x 4 is about 17 GB, more than 32 bits can count; a product that wrapped
        // round could seem to fit the 16 bytes present.
        QTest::newRow("size far beyond the file")
            << tga(0xFFFF, 0xFFFF, 32, 0, pixels32()) << "could not read TGA image data";
    }

    void refusals()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        DebugLines debug;
        const QImage image = decode(file);
        // The whole list is compared, so a second line after the reason would fail too.
        QCOMPARE(debug.take(), QStringList{reason});
        QCOMPARE(image.size(), QSize(1, 1));
    }

    void everyPrefixIsRefusedWithoutOverRead()
    {
        const QByteArray file = valid32();
        DebugLines debug;
        // The file is 18 + 16 = 34 bytes long, so the lengths run from 0 to 33 and cut the header
        // and the pixels at each byte.
        for (int length = 0; length < file.size(); ++length) {
            const QImage image = decode(file.left(length));
            QCOMPARE(image.size(), QSize(1, 1));
            // take() gives only the lines since the last call, which is why one object serves the
            // whole loop.
            QCOMPARE(debug.take().size(), 1);
        }
    }

    void pixels_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QImage>("expected");

        // The first stored pixel, 80 90 a0 ff, appears third in this top-down list because its row
        // is the lower one.
        const QImage bottomUp = argb(2, 2, {0x14131211, 0x24232221, 0xFFA09080, 0x04030201});
        QTest::newRow("first stored row is the bottom, bytes unsigned") << valid32() << bottomUp;
        QTest::newRow("top-origin bit puts the first stored row on top")
            << valid32(0x28) << argb(2, 2, {0xFFA09080, 0x04030201, 0x14131211, 0x24232221});
        QTest::newRow("bytes after the pixels (TGA 2.0 footer) are ignored")
            << valid32() + QByteArray(26, 'x') << bottomUp;
        QTest::newRow("run-length packets, raw and repeated, across rows")
            << runLength32() << bottomUp;
        // The expected picture comes from the plain file with the same descriptor, which the
        // top-origin row above checks against fixed colours.
        QTest::newRow("run-length packets honour the top-origin bit")
            << runLength32(0x28) << decode(valid32(0x28));
        // Offset 14 after the header is the first byte of the last packet. 0x85 asks for six
        // repetitions where one pixel is left, and the other five must be dropped.
        QTest::newRow("a repeated packet longer than the picture is cut at its end")
            << with(runLength32(), 18 + 14, char(0x85)) << bottomUp;

        // Stored blue first: 10 20 30 becomes red 0x30, green 0x20, blue 0x10.
        QImage rgb(3, 1, QImage::Format_RGB888);
        rgb.setPixel(0, 0, 0xFF302010);
        rgb.setPixel(1, 0, 0xFFFFFEFD);
        rgb.setPixel(2, 0, 0xFF000080);
        QTest::newRow("24 bits give an RGB image")
            << tga(3, 1, 24, 0, QByteArray::fromHex("102030 fdfeff 800000")) << rgb;
    }

    void pixels()
    {
        QFETCH(QByteArray, file);
        QFETCH(QImage, expected);
        DebugLines debug;
        const QImage image = decode(file);
        QCOMPARE(debug.take(), QStringList());
        // Compared on its own, so that a wrong format is reported as such and not just as a
        // differing picture.
        QCOMPARE(image.format(), expected.format());
        QCOMPARE(image, expected);
    }

    void zeroSizeGivesNullImage()
    {
        DebugLines debug;
        // With no pixels to read this is not a refusal: the image is null, not the 1 x 1
        // placeholder, and there is no debug line.
        QVERIFY(decode(tga(0, 5, 32, 0, {})).isNull());
        QCOMPARE(debug.take(), QStringList());
    }

    void fileThatCannotBeOpenedGivesPlaceholderSilently()
    {
        QTemporaryDir dir;
        DebugLines debug;
        QCOMPARE(loadTGA(dir.filePath("missing.tga")).size(), QSize(1, 1));
        QCOMPARE(debug.take(), QStringList());
    }

    void fileIsReadWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.tga");
        write(path, valid32());
        QCOMPARE(loadTGA(path), decode(valid32()));
    }

    // The texture loader reads ".tga" in any case with our reader, everything else with the
    // image library. A TGA that our reader refuses still gives a (1 x 1) texture.
    void textureFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("lines"); // %1 is the file's path
        QTest::addColumn<QImage>("expected");   // null: no texture

        const QImage picture =
            argb(3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080});
        QTest::newRow("upper-case suffix read by our reader")
            << "MODEL.TGA" << valid32() << QStringList() << decode(valid32());
        QTest::newRow("refused TGA still gives a 1 x 1 texture")
            << "MODEL.TGA" << with(valid32(), 2, 9) << QStringList{"TGA header doesn't match"}
            << placeholderSize();
        QTest::newRow("model.tga.png read by the image library")
            << "model.tga.png" << png(picture) << QStringList() << picture;
        // Two spaces stand before the path because qDebug() adds one of its own between the items
        // it prints.
        QTest::newRow("unreadable image") << "broken.png" << QByteArray("not an image")
                                          << QStringList{"could not load file  \"%1\""} << QImage();
        QTest::newRow("missing file")
            << "missing.png" << QByteArray() << QStringList{"file not found:  \"%1\""} << QImage();
    }

    void textureFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, lines);
        QFETCH(QImage, expected);

        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // Empty content means that no file is made, which is how the "missing file" row gets its
        // path to nothing.
        if (!content.isEmpty())
            write(path, content);
        // Done before DebugLines starts: for a line without %1, QString::arg() prints a warning,
        // which must not mix with the loader's lines.
        for (QString& line : lines)
            line = line.arg(path);

        DebugLines debug;
        uint32_t id = loadTextureFile(path);
        QCOMPARE(debug.take(), lines);
        QCOMPARE(id != 0, !expected.isNull());
        if (!id)
            return;
        Gpu* gpu = Gpu::current();
        // The texture holds its rows bottom-up, so it is turned over before it is compared with
        // the top-down picture.
        const QImage texture = gpu->textureImage(id).mirrored();
        // The placeholder's colour may change freely, so only its size is checked.
        if (expected == placeholderSize())
            QCOMPARE(texture.size(), QSize(1, 1));
        else
            QCOMPARE(texture, expected.convertToFormat(QImage::Format_ARGB32));
        gpu->destroyTexture(id);
    }

    // The real true-colour TGA files, plain or run-length, decode at their stored size without a
    // word (the game texture folders hold both kinds); the 16-bit one is refused.
    void corpus()
    {
        VELDRIMAX_REQUIRE_CORPUS_FILE(QStringLiteral(VELDRIMAX_CORPUS_DIR));
        const QStringList paths = corpusFiles({"*.tga", "*.TGA"});
        int runLength = 0;
        for (const QString& path : paths) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const bool sixteenBits = bytes[16] == 16;
            runLength += bytes[2] == 10;
            DebugLines debug;
            const QImage image = decode(bytes);
            const QStringList lines = debug.take();
            QVERIFY2(lines.size() == (sixteenBits ? 1 : 0), qPrintable(path));
            // char may be signed: without the casts a low byte of 0xC8 would count as -56 and not
            // as 200.
            const QSize stored(uint8_t(bytes[12]) | uint8_t(bytes[13]) << 8,
                               uint8_t(bytes[14]) | uint8_t(bytes[15]) << 8);
            QCOMPARE(image.size(), sixteenBits ? QSize(1, 1) : stored);
        }
        // A corpus without run-length files, or without files, would pass the loop having tested
        // nothing.
        QVERIFY(runLength > 0);
        QVERIFY(!paths.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTga)
#include "tst_tga.moc"
