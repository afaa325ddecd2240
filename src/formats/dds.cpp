#include "dds.h"

#include "bytereader.h"
#include "regularfile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t fourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16
        | uint32_t(uint8_t(d)) << 24;
}

constexpr uint32_t MAGIC = fourCC('D', 'D', 'S', ' ');
constexpr size_t HEADER_SIZE = 124;
constexpr size_t PIXEL_FORMAT_OFFSET = 72; // inside the header

// Pixel-format flags.
constexpr uint32_t ALPHA_PIXELS = 0x1;
constexpr uint32_t FOUR_CC = 0x4;
constexpr uint32_t RGB = 0x40;

struct Rgb
{
    uint32_t r, g, b;
};

Rgb expand565(uint32_t c)
{
    const uint32_t r = c >> 11, g = (c >> 5) & 0x3F, b = c & 0x1F;
    return {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
}

QRgb pack(Rgb c)
{
    return c.r << 16 | c.g << 8 | c.b;
}

// (weight * a + (divisor - weight) * b) / divisor per channel, without alpha.
template <uint32_t divisor>
QRgb mix(Rgb a, Rgb b, uint32_t weight)
{
    const uint32_t other = divisor - weight;
    return (weight * a.r + other * b.r) / divisor << 16
        | (weight * a.g + other * b.g) / divisor << 8 | (weight * a.b + other * b.b) / divisor;
}

uint32_t le32(const uint8_t* in)
{
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

// The colour half of every DXT block: two 5:6:5 end colours and a 2-bit index per texel.
// Only DXT1 knows the three-colour mode (first colour not above the second) with transparent
// black; DXT3 and DXT5 always interpolate four colours, and their alpha comes separately, so
// their palette has none.
template <bool dxt1>
void colourPalette(const uint8_t* in, QRgb palette[4])
{
    const uint32_t c0 = uint32_t(in[0] | in[1] << 8), c1 = uint32_t(in[2] | in[3] << 8);
    const Rgb a = expand565(c0), b = expand565(c1);
    constexpr QRgb opaque = dxt1 ? 0xFF000000u : 0;
    palette[0] = pack(a) | opaque;
    palette[1] = pack(b) | opaque;
    if (c0 > c1 || !dxt1) {
        palette[2] = mix<3>(a, b, 2) | opaque;
        palette[3] = mix<3>(a, b, 1) | opaque;
    } else {
        palette[2] = mix<2>(a, b, 1) | opaque;
        palette[3] = 0;
    }
}

// Each decoder writes one 4 x 4 block to `out`, whose rows are `stride` pixels apart.
void decodeDxt1(const uint8_t* in, QRgb* out, size_t stride)
{
    QRgb colour[4];
    colourPalette<true>(in, colour);
    uint32_t indices = le32(in + 4);
    for (int row = 0; row < 4; ++row, out += stride)
        for (int x = 0; x < 4; ++x, indices >>= 2)
            out[x] = colour[indices & 3];
}

// Four bits of alpha per texel, low nibble first.
void decodeDxt3(const uint8_t* in, QRgb* out, size_t stride)
{
    QRgb colour[4];
    colourPalette<false>(in + 8, colour);
    uint32_t indices = le32(in + 12);
    uint64_t alpha = uint64_t(le32(in)) | uint64_t(le32(in + 4)) << 32;
    for (int row = 0; row < 4; ++row, out += stride)
        for (int x = 0; x < 4; ++x, indices >>= 2, alpha >>= 4)
            out[x] = colour[indices & 3] | uint32_t(alpha & 0xF) * 17 << 24;
}

// Two alpha end points and a 3-bit index per texel: eight interpolated values when the first
// is above the second, otherwise six plus fully transparent and fully opaque.
void decodeDxt5(const uint8_t* in, QRgb* out, size_t stride)
{
    const uint32_t a0 = in[0], a1 = in[1];
    uint32_t alpha[8] = {a0, a1, 0, 0, 0, 0, 0, 255};
    if (a0 > a1) {
        for (uint32_t i = 2; i < 8; ++i)
            alpha[i] = ((8 - i) * a0 + (i - 1) * a1) / 7;
    } else {
        for (uint32_t i = 2; i < 6; ++i)
            alpha[i] = ((6 - i) * a0 + (i - 1) * a1) / 5;
    }
    for (uint32_t& a : alpha)
        a <<= 24;
    uint64_t alphaIndices = uint64_t(le32(in + 2) & 0xFFFFFF) | uint64_t(le32(in + 4) >> 8) << 24;
    QRgb colour[4];
    colourPalette<false>(in + 8, colour);
    uint32_t indices = le32(in + 12);
    for (int row = 0; row < 4; ++row, out += stride)
        for (int x = 0; x < 4; ++x, indices >>= 2, alphaIndices >>= 3)
            out[x] = colour[indices & 3] | alpha[alphaIndices & 7];
}

struct BlockFormat
{
    size_t bytes;
    void (*decode)(const uint8_t*, QRgb*, size_t);
};

// Blocks are stored row by row, the top of the picture first; those on the right and bottom
// edges of a size that is not a multiple of 4 are cut.
void decodeBlocks(const uint8_t* in, const BlockFormat& format, QImage& image)
{
    const int width = image.width(), height = image.height();
    auto* const pixels = reinterpret_cast<QRgb*>(image.bits());
    const size_t stride = size_t(image.bytesPerLine()) / sizeof(QRgb);
    for (int y = 0; y < height; y += 4) {
        QRgb* const top = pixels + size_t(y) * stride;
        for (int x = 0; x < width; x += 4, in += format.bytes) {
            if (x + 4 <= width && y + 4 <= height) {
                format.decode(in, top + x, stride);
                continue;
            }
            QRgb texels[16];
            format.decode(in, texels, 4);
            const size_t rowBytes = size_t(std::min(4, width - x)) * sizeof(QRgb);
            for (int row = 0; row < std::min(4, height - y); ++row)
                std::memcpy(top + size_t(row) * stride + x, texels + 4 * row, rowBytes);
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
    const bool colours = layout.red.set(format.u32(), pixelBits)
        && layout.green.set(format.u32(), pixelBits) && layout.blue.set(format.u32(), pixelBits);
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
    QByteArray bytes;
    if (!readRegularFile(fileName, bytes))
        return {};
    return decodeDDS(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}
