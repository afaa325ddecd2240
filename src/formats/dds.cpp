#include "dds.h"

#include "bytereader.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t fourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
           uint32_t(uint8_t(d)) << 24;
}

constexpr uint32_t MAGIC = fourCC('D', 'D', 'S', ' ');
constexpr size_t HEADER_SIZE = 124;
constexpr size_t PIXEL_FORMAT_OFFSET = 72; // inside the header

// Pixel-format flags.
constexpr uint32_t ALPHA_PIXELS = 0x1;
constexpr uint32_t FOUR_CC = 0x4;
constexpr uint32_t RGB = 0x40;

// One decoded 4 x 4 block, row by row.
using Block = QRgb[16];

struct Rgb
{
    int r, g, b;
};

Rgb expand565(uint16_t c)
{
    const int r = c >> 11, g = (c >> 5) & 0x3F, b = c & 0x1F;
    return {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
}

QRgb opaque(Rgb c)
{
    return qRgb(c.r, c.g, c.b);
}

QRgb mix(Rgb a, int wa, Rgb b, int wb)
{
    const int sum = wa + wb;
    return qRgb((wa * a.r + wb * b.r) / sum, (wa * a.g + wb * b.g) / sum,
                (wa * a.b + wb * b.b) / sum);
}

// The colour half of every DXT block. Only DXT1 knows the three-colour mode (first colour not
// above the second) with transparent black; DXT3 and DXT5 always interpolate four colours.
void decodeColours(const uint8_t* in, bool threeColourMode, Block out)
{
    const uint16_t c0 = uint16_t(in[0] | in[1] << 8), c1 = uint16_t(in[2] | in[3] << 8);
    const Rgb a = expand565(c0), b = expand565(c1);
    QRgb palette[4] = {opaque(a), opaque(b), 0, 0};
    if (c0 > c1 || !threeColourMode) {
        palette[2] = mix(a, 2, b, 1);
        palette[3] = mix(a, 1, b, 2);
    } else {
        palette[2] = mix(a, 1, b, 1);
        palette[3] = qRgba(0, 0, 0, 0);
    }
    const uint32_t indices = uint32_t(in[4]) | uint32_t(in[5]) << 8 | uint32_t(in[6]) << 16 |
                             uint32_t(in[7]) << 24;
    for (int i = 0; i < 16; ++i)
        out[i] = palette[(indices >> (2 * i)) & 3];
}

void setAlpha(QRgb& pixel, int alpha)
{
    pixel = (pixel & 0x00FFFFFFu) | uint32_t(alpha) << 24;
}

void decodeDxt1(const uint8_t* in, Block out)
{
    decodeColours(in, true, out);
}

// Four bits of alpha per texel, low nibble first.
void decodeDxt3(const uint8_t* in, Block out)
{
    decodeColours(in + 8, false, out);
    for (int i = 0; i < 16; ++i)
        setAlpha(out[i], ((in[i / 2] >> (4 * (i % 2))) & 0xF) * 17);
}

// Two alpha end points and a 3-bit index per texel: eight interpolated values when the first
// is above the second, otherwise six plus fully transparent and fully opaque.
void decodeDxt5(const uint8_t* in, Block out)
{
    const int a0 = in[0], a1 = in[1];
    int alpha[8] = {a0, a1, 0, 0, 0, 0, 0, 255};
    if (a0 > a1) {
        for (int i = 2; i < 8; ++i)
            alpha[i] = ((8 - i) * a0 + (i - 1) * a1) / 7;
    } else {
        for (int i = 2; i < 6; ++i)
            alpha[i] = ((6 - i) * a0 + (i - 1) * a1) / 5;
    }
    uint64_t indices = 0;
    for (int i = 0; i < 6; ++i)
        indices |= uint64_t(in[2 + i]) << (8 * i);
    decodeColours(in + 8, false, out);
    for (int i = 0; i < 16; ++i)
        setAlpha(out[i], alpha[(indices >> (3 * i)) & 7]);
}

struct BlockFormat
{
    size_t bytes;
    void (*decode)(const uint8_t*, Block);
};

// Blocks are stored row by row; those on the right and bottom edges of a size that is not a
// multiple of 4 are cut.
void decodeBlocks(const uint8_t* in, const BlockFormat& format, QImage& image)
{
    const int width = image.width(), height = image.height();
    uchar* const bits = image.bits();
    const size_t stride = size_t(image.bytesPerLine());
    Block texels;
    for (int y = 0; y < height; y += 4) {
        const int rows = std::min(4, height - y);
        for (int x = 0; x < width; x += 4, in += format.bytes) {
            format.decode(in, texels);
            const size_t rowBytes = size_t(std::min(4, width - x)) * sizeof(QRgb);
            for (int row = 0; row < rows; ++row)
                std::memcpy(bits + size_t(y + row) * stride + size_t(x) * sizeof(QRgb),
                            texels + 4 * row, rowBytes);
        }
    }
}

// One channel of an uncompressed pixel, given by a contiguous bit mask, scaled to 0..255.
struct Channel
{
    uint32_t mask = 0;
    int shift = 0;
    uint64_t maximum = 0;

    bool set(uint32_t bits, int pixelBits)
    {
        if (bits == 0 || (pixelBits < 32 && bits >> pixelBits != 0))
            return false;
        mask = bits;
        while (!(bits & 1)) {
            bits >>= 1;
            ++shift;
        }
        maximum = bits;
        return (maximum & (maximum + 1)) == 0;
    }
    int operator()(uint32_t pixel) const
    {
        const uint64_t value = (pixel & mask) >> shift;
        return maximum == 255 ? int(value) : int((value * 255 + maximum / 2) / maximum);
    }
};

struct Layout
{
    int bytesPerPixel = 0;
    Channel red, green, blue, alpha;
    bool hasAlpha = false;
};

// `format` is at the bit count, after the flags and the FourCC.
bool readLayout(uint32_t flags, ByteReader& format, Layout& layout)
{
    const uint32_t bits = format.u32();
    if (!(flags & RGB) || (bits != 24 && bits != 32))
        return false;
    layout.bytesPerPixel = int(bits / 8);
    const int pixelBits = int(bits);
    const bool colours = layout.red.set(format.u32(), pixelBits) &&
                         layout.green.set(format.u32(), pixelBits) &&
                         layout.blue.set(format.u32(), pixelBits);
    const uint32_t alphaMask = format.u32();
    layout.hasAlpha = (flags & ALPHA_PIXELS) && alphaMask != 0;
    return colours && (!layout.hasAlpha || layout.alpha.set(alphaMask, pixelBits));
}

void decodeUncompressed(const uint8_t* in, const Layout& layout, QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x, in += layout.bytesPerPixel) {
            uint32_t pixel = 0;
            for (int i = 0; i < layout.bytesPerPixel; ++i)
                pixel |= uint32_t(in[i]) << (8 * i);
            out[x] = qRgba(layout.red(pixel), layout.green(pixel), layout.blue(pixel),
                           layout.hasAlpha ? layout.alpha(pixel) : 255);
        }
    }
}

const BlockFormat* blockFormat(uint32_t code)
{
    static const BlockFormat dxt1{8, decodeDxt1}, dxt3{16, decodeDxt3}, dxt5{16, decodeDxt5};
    switch (code) {
    case fourCC('D', 'X', 'T', '1'):
        return &dxt1;
    case fourCC('D', 'X', 'T', '3'):
        return &dxt3;
    case fourCC('D', 'X', 'T', '5'):
        return &dxt5;
    default:
        return nullptr;
    }
}

} // namespace

QImage decodeDDS(const uint8_t* data, size_t size)
{
    ByteReader file(data, size);
    if (file.u32() != MAGIC || !file.has(HEADER_SIZE))
        return {};
    ByteReader header = file.sub(file.position(), HEADER_SIZE);
    file.skip(HEADER_SIZE);
    header.skip(8); // size, flags
    const uint32_t height = header.u32();
    const uint32_t width = header.u32();
    if (width == 0 || height == 0 || width > DDS_MAX_SIZE || height > DDS_MAX_SIZE)
        return {};
    ByteReader format = header.sub(PIXEL_FORMAT_OFFSET, 32);
    format.skip(4); // the pixel format's own size
    const uint32_t flags = format.u32();
    const uint32_t code = format.u32();
    const bool compressed = flags & FOUR_CC;
    const BlockFormat* blocks = compressed ? blockFormat(code) : nullptr;
    Layout layout;
    if (compressed ? !blocks : !readLayout(flags, format, layout))
        return {};

    const size_t needed = compressed ? size_t((width + 3) / 4) * ((height + 3) / 4) * blocks->bytes
                                     : size_t(width) * height * size_t(layout.bytesPerPixel);
    if (needed > file.remaining())
        return {};
    QImage image(int(width), int(height), QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    if (compressed)
        decodeBlocks(file.current(), *blocks, image);
    else
        decodeUncompressed(file.current(), layout, image);
    return image;
}

QImage readDDS(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return decodeDDS(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}
