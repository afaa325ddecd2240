#include "tga.h"

#include "bytereader.h"
#include "regularfile.h"

#include <QDebug>

#include <cstring>

namespace {

// ID length, colour-map type, image type 2, colour-map fields, x and y origin.
constexpr uint8_t uncompressedTrueColour[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};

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

} // namespace

QImage decodeTGA(const uint8_t* data, size_t size)
{
    ByteReader file(data, size);
    uint8_t start[sizeof uncompressedTrueColour];
    if (!file.read(start, sizeof start))
        return refuse("could not read TGA header");
    if (std::memcmp(start, uncompressedTrueColour, sizeof start) != 0)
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
    const size_t rowBytes = size_t(width) * size_t(bytesPerPixel);
    if (rowBytes * size_t(height) > file.remaining())
        return refuse("could not read TGA image data");
    // No texture may take more than 1 GiB, however large the file.
    if (size_t(width) * size_t(height) * 4 > maxImageBytes)
        return refuse("TGA image is larger than 1 GiB");

    QImage image(width, height, bits == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    if (image.isNull())
        return image;
    const bool topFirst = descriptor & topOrigin;
    for (int row = 0; row < height; ++row) {
        const uint8_t* in = file.current() + size_t(row) * rowBytes;
        copyRow(in, image.scanLine(topFirst ? row : height - 1 - row), width, bytesPerPixel);
    }
    return image;
}

QImage loadTGA(const QString& fileName)
{
    QByteArray bytes;
    if (!readRegularFile(fileName, bytes))
        return placeholder();
    return decodeTGA(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}
