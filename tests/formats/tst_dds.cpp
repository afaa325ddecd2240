/*
 * Builds small DDS files in memory, byte by byte, and compares what decodeDDS() makes of them with
 * images worked out by hand. The block helpers pack end points and texel indices, compressed() or
 * uncompressed() puts the header in front, and decode() runs the decoder; a null image means the
 * file was refused. The rows for decoding() and refusals() come from the functions with the same
 * name and _data, which Qt Test runs first. Two tests go on through loadTextureFile(), which reads
 * from disk and hands out texture ids that the test destroys.
 */
#include "formats/dds.h"
#include "formats/imagefile.h"
#include "mesh/gpu.h"
#include "support/corpus.h"
#include "support/debuglines.h"
#include "support/readercheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <vector>

// The DDS decoder: every block format with known colours, the uncompressed layouts, the sizes
// that cut blocks, and the files it refuses.
class TestDds : public QObject
{
    Q_OBJECT

    // Pixel-format flags.
    static constexpr uint32_t alphaPixels = 0x1, fourCCFlag = 0x4, rgbFlag = 0x40;

    static void put32(QByteArray& bytes, int offset, uint32_t value)
    {
        // Lowest byte first, as DDS stores its numbers: 0x1007 becomes 07 10 00 00. Callers size
        // the array beforehand.
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = char(value >> (8 * i));
    }

    // "DDS ", the 124-byte header and the level's data.
    static QByteArray dds(uint32_t width, uint32_t height, uint32_t formatFlags, const char* fourCC,
                          uint32_t bits, std::array<uint32_t, 4> masks, const QByteArray& data)
    {
        // Header fields not set below stay zero. Height goes before width in the file, at offsets
        // 12 and 16, the reverse of the parameter order here.
        QByteArray file(128, '\0');
        file.replace(0, 4, "DDS ");
        put32(file, 4, 124);
        put32(file, 8, 0x1007); // caps, height, width, pixel format
        put32(file, 12, height);
        put32(file, 16, width);
        put32(file, 76, 32);
        put32(file, 80, formatFlags);
        // A FourCC has exactly four characters, so the header stays 128 bytes long; another length
        // would shift the masks and the data. Uncompressed layouts pass null and leave the field
        // zero.
        if (fourCC)
            file.replace(84, 4, fourCC);
        put32(file, 88, bits);
        for (int i = 0; i < 4; ++i)
            put32(file, 92 + 4 * i, masks[size_t(i)]);
        put32(file, 108, 0x1000); // a texture
        return file + data;
    }
    static QByteArray compressed(uint32_t width, uint32_t height, const char* fourCC,
                                 const QByteArray& blocks)
    {
        return dds(width, height, fourCCFlag, fourCC, 0, {}, blocks);
    }
    static QByteArray uncompressed(uint32_t width, uint32_t height, uint32_t flags, uint32_t bits,
                                   std::array<uint32_t, 4> masks, const QByteArray& pixels)
    {
        return dds(width, height, flags, nullptr, bits, masks, pixels);
    }

    // Two 5:6:5 end colours and a 2-bit index per texel, texel 0 in the lowest bits.
    static QByteArray colourBlock(uint16_t c0, uint16_t c1, const std::vector<int>& indices)
    {
        // Needs 16 indices from 0 to 3; a larger one would spill into the next texel's bits. Index
        // 1 at texel 1 adds 1 << 2 = 4, and the second row starts at bit 8.
        uint32_t packed = 0;
        for (int i = 0; i < 16; ++i)
            packed |= uint32_t(indices[size_t(i)]) << (2 * i);
        QByteArray block(8, '\0');
        block[0] = char(c0);
        block[1] = char(c0 >> 8);
        block[2] = char(c1);
        block[3] = char(c1 >> 8);
        put32(block, 4, packed);
        return block;
    }
    static QByteArray solidBlock(uint16_t colour)
    {
        // Index 0 picks the first end colour in both palette modes, so even colour 0, where the
        // two ends are equal, stays opaque black.
        return colourBlock(colour, 0, std::vector<int>(16, 0));
    }
    // DXT3: a 4-bit alpha per texel, texel 0 in the low nibble.
    static QByteArray explicitAlpha(const std::vector<int>& alpha)
    {
        QByteArray block(8, '\0');
        // Two texels share a byte: counting(16) gives 0x10 for texels 0 and 1, then 0x32, and so
        // on up to 0xFE.
        for (int i = 0; i < 16; ++i)
            block[i / 2] = char(block[i / 2] | alpha[size_t(i)] << (4 * (i % 2)));
        return block;
    }
    // DXT5: two end points and a 3-bit index per texel over 48 bits.
    static QByteArray interpolatedAlpha(uint8_t a0, uint8_t a1, const std::vector<int>& indices)
    {
        uint64_t packed = 0;
        // Widened to 64 bits before the shift, because texel 15 lands at bit 45. With counting(8)
        // the lowest bits are 0 + 8 + 128, so the first index byte is 0x88.
        for (int i = 0; i < 16; ++i)
            packed |= uint64_t(indices[size_t(i)]) << (3 * i);
        QByteArray block(8, '\0');
        block[0] = char(a0);
        block[1] = char(a1);
        for (int i = 0; i < 6; ++i)
            block[2 + i] = char(packed >> (8 * i));
        return block;
    }

    // counting(1) is sixteen zeros, counting(4) is the column number in each row, and counting(16)
    // is the texel number itself.
    static std::vector<int> counting(int modulo)
    {
        std::vector<int> values;
        for (int i = 0; i < 16; ++i)
            values.push_back(i % modulo);
        return values;
    }

    // Rows from the top; the values given are repeated as far as needed.
    static QImage image(int width, int height, const std::vector<QRgb>& pixels)
    {
        QImage result(width, height, QImage::Format_ARGB32);
        // A list of four colours fills each row of a 4 x 4 image alike, and a list of one gives a
        // plain image. The list must not be empty, since its size is the divisor.
        for (int i = 0; i < width * height; ++i)
            result.setPixel(i % width, i / width, pixels[size_t(i) % pixels.size()]);
        return result;
    }

    // In a buffer of exactly its size, so that AddressSanitizer sees any over-read.
    static QImage decode(const QByteArray& file)
    {
        // QByteArray keeps a terminating NUL behind its data, where a read one byte too far would
        // land unnoticed; the vector has no such spare byte.
        const std::vector<uint8_t> bytes(file.begin(), file.end());
        return decodeDDS(bytes.data(), bytes.size());
    }

    static QByteArray smallestDxt1() { return compressed(4, 4, "DXT1", solidBlock(0xF800)); }

    static void write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        // QVERIFY and QCOMPARE expand to a plain return, so this helper has to return void. The
        // file closes when it leaves scope, which puts the bytes on disk before the loader opens
        // it.
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), qint64(content.size()));
    }

private slots:
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QImage>("expected");

        // Packed as 5:6:5 bits. Compared as numbers, red > green > blue, and it is this order of
        // the two end colours that selects the DXT1 palette mode below.
        constexpr uint16_t red = 0xF800, green = 0x07E0, blue = 0x001F, white = 0xFFFF;
        // Index (column + row) % 4 shows both the texel order and the palette.
        std::vector<int> diagonal;
        for (int i = 0; i < 16; ++i)
            diagonal.push_back((i % 4 + i / 4) % 4);
        // The two mixed colours of a four-colour palette: (2 * 255 + 0) / 3 = 170 = 0xAA and 255 /
        // 3 = 85 = 0x55. Index 2 lies nearer the first end, index 3 nearer the second.
        const QRgb twoThirdsRed = 0xFFAA0055, twoThirdsBlue = 0xFF5500AA;
        QTest::newRow("DXT1 four colours")
            << compressed(4, 4, "DXT1", colourBlock(red, blue, diagonal))
            << image(4, 4,
                     {0xFFFF0000, 0xFF0000FF, twoThirdsRed, twoThirdsBlue, 0xFF0000FF, twoThirdsRed,
                      twoThirdsBlue, 0xFFFF0000, twoThirdsRed, twoThirdsBlue, 0xFFFF0000,
                      0xFF0000FF, twoThirdsBlue, 0xFFFF0000, 0xFF0000FF, twoThirdsRed});
        // Blue is 0x001F, below red's 0xF800, so the palette has three colours. Index 2 is the
        // half-way mix, 255 / 2 rounded down to 0x7F.
        QTest::newRow("DXT1 three-colour mode with transparent black")
            << compressed(4, 4, "DXT1", colourBlock(blue, red, counting(4)))
            << image(4, 4, {0xFF0000FF, 0xFFFF0000, 0xFF7F007F, 0x00000000});
        // Four colours need a first end strictly greater than the second, so index 3 is
        // transparent here and not green.
        QTest::newRow("DXT1 equal end colours are the three-colour mode")
            << compressed(4, 4, "DXT1", colourBlock(green, green, counting(4)))
            << image(4, 4, {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0x00000000});
        // A 4-bit alpha is widened by 17: 5 becomes 85 = 0x55, and 15 reaches the full 255.
        QTest::newRow("DXT3 explicit alpha steps")
            << compressed(4, 4, "DXT3",
                          explicitAlpha(counting(16)) + colourBlock(white, 0, counting(1)))
            << image(4, 4,
                     {0x00FFFFFF, 0x11FFFFFF, 0x22FFFFFF, 0x33FFFFFF, 0x44FFFFFF, 0x55FFFFFF,
                      0x66FFFFFF, 0x77FFFFFF, 0x88FFFFFF, 0x99FFFFFF, 0xAAFFFFFF, 0xBBFFFFFF,
                      0xCCFFFFFF, 0xDDFFFFFF, 0xEEFFFFFF, 0xFFFFFFFF});
        // In DXT1 these ends with index 3 would give transparent black. Here index 3 is (blue + 2
        // * red) / 3, so red is 170 and blue 85.
        QTest::newRow("DXT3 colours always interpolate four")
            << compressed(4, 4, "DXT3",
                          explicitAlpha(std::vector<int>(16, 15))
                              + colourBlock(blue, red, std::vector<int>(16, 3)))
            << image(4, 4, {twoThirdsRed});
        // With the first end above the second, index k from 2 on is ((8 - k) * 255 + (k - 1) * 0)
        // / 7, rounded down: index 2 is 1530 / 7 = 218 = 0xDA and index 7 is 255 / 7 = 36 = 0x24.
        QTest::newRow("DXT5 eight interpolated alphas")
            << compressed(4, 4, "DXT5",
                          interpolatedAlpha(255, 0, counting(8))
                              + colourBlock(white, 0, counting(1)))
            << image(4, 4,
                     {0xFFFFFFFF, 0x00FFFFFF, 0xDAFFFFFF, 0xB6FFFFFF, 0x91FFFFFF, 0x6DFFFFFF,
                      0x48FFFFFF, 0x24FFFFFF});
        // The first end is not above the second, so only four values lie between them, 40 apart:
        // 60, 100, 140 and 180 for indices 2 to 5. Indices 6 and 7 are the fixed 0 and 255.
        QTest::newRow("DXT5 six interpolated alphas, then 0 and 255")
            << compressed(4, 4, "DXT5",
                          interpolatedAlpha(20, 220, counting(8))
                              + colourBlock(white, 0, counting(1)))
            << image(4, 4,
                     {0x14FFFFFF, 0xDCFFFFFF, 0x3CFFFFFF, 0x64FFFFFF, 0x8CFFFFFF, 0xB4FFFFFF,
                      0x00FFFFFF, 0xFFFFFFFF});
        QTest::newRow("DXT5 colours always interpolate four")
            << compressed(4, 4, "DXT5",
                          interpolatedAlpha(255, 255, counting(1))
                              + colourBlock(blue, red, std::vector<int>(16, 3)))
            << image(4, 4, {twoThirdsRed});

        // 6 x 5: two by two blocks, the right and bottom ones cut. Each block is a checker of
        // its own colour and black, so a texel taken from the wrong place shows.
        std::vector<int> checker;
        for (int i = 0; i < 16; ++i)
            checker.push_back((i % 4 + i / 4) % 2);
        QByteArray blocks;
        // Blocks are stored row by row: red and green on top, blue and white below. Index 1 is the
        // second end, black.
        for (uint16_t colour : {red, green, blue, white})
            blocks += colourBlock(colour, 0, checker);
        const QRgb blockColour[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
        QImage cut(6, 5, QImage::Format_ARGB32);
        // A block is 4 texels wide, an even number, so the checker runs on across block edges and
        // x + y alone decides. Pixel (4, 4) has the even sum 8 and lies in block 4 / 4 * 2 + 4 / 4
        // = 3, so it is white.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                cut.setPixel(x, y, (x + y) % 2 ? 0xFF000000 : blockColour[y / 4 * 2 + x / 4]);
        QTest::newRow("6 x 5 cuts the edge blocks, top row first")
            << compressed(6, 5, "DXT1", blocks) << cut;

        // Read lowest byte first, 10 20 30 40 is the pixel 0x40302010, which the A8R8G8B8 masks
        // leave as it stands. fromHex() skips the spaces.
        const QByteArray twoByTwo = QByteArray::fromHex("10203040 8090a0b0 01020304 fffefdfc");
        QTest::newRow("32-bit A8R8G8B8, top row first")
            << uncompressed(2, 2, rgbFlag | alphaPixels, 32,
                            {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, twoByTwo)
            << image(2, 2, {0x40302010, 0xB0A09080, 0x04030201, 0xFCFDFEFF});
        QTest::newRow("32-bit A8B8G8R8")
            << uncompressed(2, 2, rgbFlag | alphaPixels, 32,
                            {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, twoByTwo)
            << image(2, 2, {0x40102030, 0xB08090A0, 0x04010203, 0xFCFFFEFD});
        // The alpha mask is still given; the missing flag alone makes 0x40302010 come out as
        // 0xFF302010.
        QTest::newRow("32-bit without the alpha flag is opaque")
            << uncompressed(2, 2, rgbFlag, 32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                            twoByTwo)
            << image(2, 2, {0xFF302010, 0xFFA09080, 0xFF030201, 0xFFFDFEFF});
        // The four bytes form 0x800FFC00. Green is 1023 of 1023, so 255; alpha is 2 of 3, so 2 *
        // 255 / 3 = 170 = 0xAA; red and blue are 0.
        QTest::newRow("32-bit A2R10G10B10 scaled to 8 bits") << uncompressed(
            1, 1, rgbFlag | alphaPixels, 32, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
            QByteArray::fromHex("00fc0f80")) << image(1, 1, {0xAA00FF00});
        // Three pixels of 3 bytes make a row of 9 bytes, and the second row starts right at byte
        // 9, not at a multiple of 4.
        QTest::newRow("24-bit R8G8B8, rows unpadded")
            << uncompressed(3, 2, rgbFlag, 24, {0xFF0000, 0x00FF00, 0x0000FF, 0},
                            QByteArray::fromHex("102030 405060 708090 a0b0c0 d0e0f0 010203"))
            << image(3, 2,
                     {0xFF302010, 0xFF605040, 0xFF908070, 0xFFC0B0A0, 0xFFF0E0D0, 0xFF030201});
    }

    void decoding()
    {
        QFETCH(QByteArray, file);
        QFETCH(QImage, expected);
        const QImage decoded = decode(file);
        // A refused file gives a null image, whose format is invalid, so it fails here before the
        // pixels are compared.
        QCOMPARE(decoded.format(), QImage::Format_ARGB32);
        QCOMPARE(decoded, expected);
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("file");

        const QByteArray good = smallestDxt1();
        const std::array<uint32_t, 4> argb = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
        QTest::newRow("bad magic") << QByteArray("DDs ") + good.mid(4);
        QTest::newRow("header cut short") << good.left(127);
        QTest::newRow("zero width") << compressed(0, 4, "DXT1", solidBlock(0));
        QTest::newRow("zero height") << compressed(4, 0, "DXT1", solidBlock(0));
        // 16385 pixels need (16385 + 3) / 4 = 4097 blocks and the data holds them, so only the
        // size limit can refuse this file.
        QTest::newRow("width above 16384")
            << compressed(16385, 4, "DXT1", QByteArray(4097 * 8, '\0'));
        QTest::newRow("height above 16384")
            << compressed(4, 16385, "DXT1", QByteArray(4097 * 8, '\0'));
        QTest::newRow("block data one byte short") << good.left(good.size() - 1);
        // Two by two blocks of 16 bytes need 64 bytes, and 48 are given.
        QTest::newRow("6 x 5 missing its last block")
            << compressed(6, 5, "DXT5", QByteArray(3 * 16, '\0'));
        QTest::newRow("pixel data one byte short")
            << uncompressed(2, 1, rgbFlag, 24, argb, QByteArray(5, '\0'));
        QTest::newRow("unknown FourCC") << compressed(4, 4, "DX10", QByteArray(64, '\0'));
        QTest::newRow("premultiplied DXT2") << compressed(4, 4, "DXT2", QByteArray(16, '\0'));
        QTest::newRow("16-bit layout")
            << uncompressed(1, 1, rgbFlag, 16, {0xF800, 0x7E0, 0x1F, 0}, QByteArray(2, '\0'));
        QTest::newRow("no colour masks")
            << uncompressed(1, 1, rgbFlag, 32, {0, 0, 0, 0}, QByteArray(4, '\0'));
        // 0xF0F0 sets bits 4 to 7 and 12 to 15 but leaves out 8 to 11, so one shift and one width
        // cannot describe it.
        QTest::newRow("mask with a gap")
            << uncompressed(1, 1, rgbFlag, 32, {0xF0F0, 0xF0000, 0xF00000, 0}, QByteArray(4, '\0'));
        // The alpha mask covers bits 24 to 31, while a 24-bit pixel ends at bit 23.
        QTest::newRow("alpha mask outside a 24-bit pixel")
            << uncompressed(1, 1, rgbFlag | alphaPixels, 24, argb, QByteArray(3, '\0'));
        QTest::newRow("luminance layout")
            << uncompressed(1, 1, 0x20000, 8, {0xFF, 0, 0, 0}, QByteArray(1, '\0'));
    }

    void refusals()
    {
        QFETCH(QByteArray, file);
        QVERIFY(decode(file).isNull());
    }

    void everyPrefixIsRefusedWithoutOverRead()
    {
        const std::array<uint32_t, 4> rgb = {0xFF0000, 0xFF00, 0xFF, 0};
        for (const QByteArray& file :
             {smallestDxt1(), uncompressed(1, 1, rgbFlag, 24, rgb, QByteArray(3, '\x7f'))}) {
            // The whole file has to decode first; otherwise a null image for its prefixes would
            // prove nothing. The two files are 136 and 131 bytes long, so the cuts fall in the
            // header as well as in the data.
            QVERIFY(!decode(file).isNull());
            for (int length = 0; length < file.size(); ++length)
                QVERIFY(decode(file.left(length)).isNull());
        }
    }

    void largestSizeAccepted()
    {
        // The accepted side of the limit: 16384 / 4 = 4096 blocks of 8 bytes. A height of 1 still
        // takes one full row of blocks.
        const QImage wide = decode(compressed(16384, 1, "DXT1", QByteArray(4096 * 8, '\0')));
        QCOMPARE(wide.size(), QSize(16384, 1));
    }

    // Through the texture loader: ".dds" in any case; a refused file is an unreadable image.
    void textureFiles()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath("Skin.DDS"), broken = dir.filePath("broken.dds");
        const QByteArray file = compressed(4, 4, "DXT1", colourBlock(0xF800, 0x001F, counting(4)));
        write(good, file);
        write(broken, file.left(file.size() - 1));

        DebugLines debug;
        uint32_t id = loadTextureFile(good);
        QVERIFY(id != 0);
        // The texture holds its bottom row first, so it is turned back before the comparison with
        // the decoded file.
        QCOMPARE(Gpu::current()->textureImage(id).mirrored(), decode(file));
        Gpu::current()->destroyTexture(id);
        QCOMPARE(debug.take(), QStringList());

        // Id 0 stands for no texture. The refusal leaves exactly one debug line, with the path in
        // quotes.
        QCOMPARE(loadTextureFile(broken), 0u);
        QCOMPARE(debug.take(), QStringList{QString("could not load file  \"%1\"").arg(broken)});
    }

    // The real DDS files (a standalone DXT1 with its mipmaps, and the DXT3 and DXT5 textures
    // of game-layout models) decode at their stored size and load as textures.
    void corpus()
    {
        VELDRIMAX_REQUIRE_CORPUS_FILE(QStringLiteral(VELDRIMAX_CORPUS_DIR));
        const QStringList paths = corpusFiles({"*.dds", "*.DDS"});
        for (const QString& path : paths) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            // Reads the low 16 bits of a 32-bit field, enough because sizes stop at 16384. It is
            // used after decode() has accepted the file, so the header bytes exist.
            const auto stored = [&](int offset) {
                return int(uint8_t(bytes[offset]) | uint8_t(bytes[offset + 1]) << 8);
            };
            const QImage decoded = decode(bytes);
            QVERIFY2(!decoded.isNull(), qPrintable(path));
            QCOMPARE(decoded.size(), QSize(stored(16), stored(12)));
            uint32_t id = loadTextureFile(path);
            QVERIFY(id != 0);
            Gpu::current()->destroyTexture(id);
        }
        // Without this an empty list of files would pass, as the loop would check nothing.
        QVERIFY(paths.size() >= 4);
    }
};

QTEST_GUILESS_MAIN(TestDds)
#include "tst_dds.moc"
