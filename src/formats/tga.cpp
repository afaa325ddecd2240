#include "tga.h"

#include "bytereader.h"
#include "regularfile.h"

#include <QDebug>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// ID length, colour-map type, image type 2, colour-map fields, x and y origin.
constexpr uint8_t uncompressedTrueColour[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Byte 2, the image type: true colour stored as run-length packets. Game texture folders hold
// many of those, so they are read as well.
constexpr int imageTypeByte = 2;
constexpr uint8_t runLengthTrueColour = 10;

// Descriptor bit 5: the first stored row is the top of the picture. About one real texture in
// eight is stored that way and would otherwise show upside down.
constexpr uint8_t topOrigin = 0x20;

constexpr size_t maxImageBytes = size_t(1) << 30;

QImage placeholder()
{
    // Plain white, so that a refused texture leaves the surface its own colour.
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(0xFFFFFFFFu);
    return image;
}

QImage refuse(const char* reason)
{
    qDebug() << reason;
    return placeholder();
}

// Stored pixels are B, G, R (, A); the image wants 0xAARRGGBB words or R, G, B bytes.
void copyRow(const uint8_t* in, uchar* out, int width, int bytesPerPixel)
{
    if (bytesPerPixel == 4) {
        auto* pixel = reinterpret_cast<QRgb*>(out);
        for (int x = 0; x < width; ++x, in += 4)
            pixel[x] = qRgba(in[2], in[1], in[0], in[3]);
        return;
    }
    for (int x = 0; x < width; ++x, in += 3, out += 3) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
    }
}

bool headerMatches(const uint8_t* start, bool* runLength)
{
    uint8_t uncompressed[sizeof uncompressedTrueColour];
    std::memcpy(uncompressed, start, sizeof uncompressed);
    *runLength = uncompressed[imageTypeByte] == runLengthTrueColour;
    if (*runLength)
        uncompressed[imageTypeByte] = uncompressedTrueColour[imageTypeByte];
    return std::memcmp(uncompressed, uncompressedTrueColour, sizeof uncompressed) == 0;
}

void storeRows(const uint8_t* pixels, QImage& image, int bytesPerPixel, bool topFirst)
{
    const int height = image.height();
    const size_t rowBytes = size_t(image.width()) * size_t(bytesPerPixel);
    for (int row = 0; row < height; ++row)
        copyRow(pixels + size_t(row) * rowBytes, image.scanLine(topFirst ? row : height - 1 - row),
                image.width(), bytesPerPixel);
}

// Expands run-length packets (a count byte, then one pixel repeated or count raw pixels) into
// `count` stored pixels; packets may run on across rows. False when the data ends too soon.
bool expandRuns(ByteReader& file, uint8_t* out, size_t count, int bytesPerPixel)
{
    const size_t pixelBytes = size_t(bytesPerPixel);
    for (size_t done = 0; done < count;) {
        const uint8_t packet = file.u8();
        const size_t run = std::min<size_t>((packet & 0x7Fu) + 1, count - done);
        const bool repeated = packet & 0x80u;
        const size_t stored = repeated ? pixelBytes : run * pixelBytes;
        if (file.failed() || !file.has(stored))
            return false;
        uint8_t* target = out + done * pixelBytes;
        if (repeated) {
            for (size_t i = 0; i < run; ++i)
                std::memcpy(target + i * pixelBytes, file.current(), pixelBytes);
        } else {
            std::memcpy(target, file.current(), stored);
        }
        file.skip(stored);
        done += run;
    }
    return true;
}

} // namespace

QImage decodeTGA(const uint8_t* data, size_t size)
{
    ByteReader file(data, size);
    uint8_t start[sizeof uncompressedTrueColour];
    if (!file.read(start, sizeof start))
        return refuse("could not read TGA header");
    bool runLength = false;
    if (!headerMatches(start, &runLength))
        return refuse("TGA header doesn't match");
    if (!file.has(6))
        return refuse("could not read TGA header data");
    const int width = file.u16();
    const int height = file.u16();
    const int bits = file.u8();
    const uint8_t descriptor = file.u8();
    if (bits != 24 && bits != 32)
        return refuse("This is not a 24/32 bpp TGA file");

    const int bytesPerPixel = bits / 8;
    const size_t pixels = size_t(width) * size_t(height);
    // Each run-length packet takes at least a count byte and one pixel and gives at most 128.
    const size_t mostPixels = runLength ? file.remaining() / size_t(1 + bytesPerPixel) * 128
                                        : file.remaining() / size_t(bytesPerPixel);
    if (pixels > mostPixels)
        return refuse("could not read TGA image data");
    // No texture may take more than 1 GiB, however large the file.
    if (size_t(width) * size_t(height) * 4 > maxImageBytes)
        return refuse("TGA image is larger than 1 GiB");

    QImage image(width, height, bits == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    if (image.isNull())
        return image;
    const bool topFirst = descriptor & topOrigin;
    if (!runLength) {
        storeRows(file.current(), image, bytesPerPixel, topFirst);
        return image;
    }
    std::vector<uint8_t> expanded(pixels * size_t(bytesPerPixel));
    if (!expandRuns(file, expanded.data(), pixels, bytesPerPixel))
        return refuse("could not read TGA image data");
    storeRows(expanded.data(), image, bytesPerPixel, topFirst);
    return image;
}

QImage loadTGA(const QString& fileName)
{
    QByteArray bytes;
    if (!readRegularFile(fileName, bytes))
        return placeholder();
    return decodeTGA(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}
