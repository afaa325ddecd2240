#include "vlxreader.h"

#include "bytereader.h"
#include "modelformats.h"
#include "modelreaders.h"
#include "vlxextras.h"
#include "vlxformat.h"

#include "../mesh/color.h"
#include "../mesh/gpu.h"
#include "../mesh/mesh.h"
#include "../mesh/walk.h"

#include <QDir>
#include <QFileDevice>
#include <QImage>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Why the records stopped before their end.
enum class Stop
{
    None,
    Truncated,
    NegativeCount,
    BadIndex,
    BadTexture,
    TextureMemory,
    TooDeep
};

float floatAt(const uint8_t* p)
{
    const uint32_t bits =
        uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

Vec3 vec3(ByteReader& in)
{
    const float x = in.f32();
    const float y = in.f32();
    return {x, y, in.f32()};
}

// Reads `count` floats, or nothing when fewer remain.
bool readFloats(ByteReader& in, size_t count, float* out)
{
    if (!in.has(count * 4))
        return false;
    const uint8_t* p = in.current();
    for (size_t i = 0; i < count; ++i)
        out[i] = floatAt(p + 4 * i);
    in.skip(count * 4);
    return true;
}

Stop readNameAndPosition(ByteReader& in, Mesh& part)
{
    const uint8_t length = in.u8();
    if (in.failed() || !in.has(length))
        return Stop::Truncated;
    const char* name = reinterpret_cast<const char*>(in.current());
    // A zero byte ends the name early.
    part.name = QString::fromLatin1(name, qsizetype(strnlen(name, length)));
    in.skip(length);
    if (!in.has(12))
        return Stop::Truncated;
    part.pos = vec3(in);
    return Stop::None;
}

// A negative count ends the part without its geometry or name.
Stop negativeCount(Mesh& part)
{
    part.vertex.clear();
    part.name.clear();
    return Stop::NegativeCount;
}

// A count of the records: 16 bits, or 32 in the wide form.
int64_t readCount(ByteReader& in, bool wide)
{
    return wide ? int64_t(in.i32()) : int64_t(in.i16());
}

Stop readVertices(ByteReader& in, Mesh& part, bool wide)
{
    const int64_t count = readCount(in, wide);
    if (in.failed())
        return Stop::Truncated;
    if (count < 0)
        return negativeCount(part);
    const size_t v = size_t(count);
    if (!in.has(v * 12))
        return Stop::Truncated;
    part.vertex.resize(v);
    const uint8_t* p = in.current();
    for (Vec3& vertex : part.vertex) {
        vertex = {floatAt(p), floatAt(p + 4), floatAt(p + 8)};
        p += 12;
    }
    in.skip(v * 12);
    return Stop::None;
}

// Eight bytes, then twice a count and that many 16-bit items, which nothing uses.
Stop skipReserved(ByteReader& in, Mesh& part, bool wide)
{
    if (!in.skip(8))
        return Stop::Truncated;
    for (int reserved = 0; reserved < 2; ++reserved) {
        const int64_t count = readCount(in, wide);
        if (in.failed())
            return Stop::Truncated;
        if (count < 0)
            return negativeCount(part);
        if (!in.skip(size_t(count) * 2))
            return Stop::Truncated;
    }
    return Stop::None;
}

// 16-bit indices, or 32-bit ones in the wide form.
Stop readIndices(ByteReader& in, Mesh& part, bool wide)
{
    const int64_t count = readCount(in, wide);
    if (in.failed())
        return Stop::Truncated;
    if (count < 0)
        return negativeCount(part);
    const size_t width = wide ? 4 : 2;
    if (!in.has(size_t(count) * width))
        return Stop::Truncated;
    std::vector<uint32_t> index(static_cast<size_t>(count));
    for (uint32_t& i : index) {
        i = wide ? in.u32() : in.u16();
        // Drawing and every operation index the vertices directly.
        if (i >= part.vertex.size())
            return Stop::BadIndex;
    }
    part.index = std::move(index);
    return Stop::None;
}

Stop readTexCoords(ByteReader& in, Mesh& part)
{
    std::vector<float> tcoord(2 * part.vertex.size());
    if (!readFloats(in, tcoord.size(), tcoord.data()))
        return Stop::Truncated;
    part.tcoord = std::move(tcoord);
    return Stop::None;
}

Stop readSurface(ByteReader& in, Mesh& part)
{
    for (uint32_t* color : {&part.color, &part.rColor}) {
        float rgba[4];
        if (!readFloats(in, 4, rgba))
            return Stop::Truncated;
        *color = packColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
    const uint32_t flag = in.u32();
    if (in.failed())
        return Stop::Truncated;
    part.flag = flag;
    return Stop::None;
}

// Stored row y is image row H - 1 - y: the texture then has stored row 0 at t = 0.
QRgb* storedRow(QImage& image, int y)
{
    return reinterpret_cast<QRgb*>(image.scanLine(image.height() - 1 - y));
}

// A stored row of 32-, 24- or 8-bit pixels (those with a layout) to image pixels.
void decodeRow(const uint8_t* p, QRgb* row, int width, int depth)
{
    for (int x = 0; x < width; ++x) {
        switch (depth) {
        case 32:
            row[x] = qRgba(p[0], p[1], p[2], p[3]);
            p += 4;
            break;
        case 24:
            row[x] = qRgb(p[0], p[1], p[2]);
            p += 3;
            break;
        default:
            row[x] = qRgb(p[0], p[0], p[0]);
            p += 1;
            break;
        }
    }
}

bool hasLayout(int depth)
{
    return depth == 32 || depth == 24 || depth == 8;
}

QImage decodeRaw(const uint8_t* data, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    const size_t rowBytes = size_t(width) * 4;
    for (int y = 0; y < height && !image.isNull(); ++y)
        decodeRow(data + size_t(y) * rowBytes, storedRow(image, y), width, 32);
    return image;
}

// Fills `count` bytes from the stream; false when it ends before them or is damaged.
bool inflateInto(z_stream& stream, uint8_t* out, size_t count)
{
    stream.next_out = out;
    stream.avail_out = uInt(count);
    while (stream.avail_out > 0) {
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK)
            return result == Z_STREAM_END && stream.avail_out == 0;
    }
    return true;
}

// Inflates a row at a time straight into the image, so that a texture never needs a second
// buffer of its size. The stream must hold exactly the pixels' bytes; with a depth that has no
// pixel layout it must still be whole, and the pixels are transparent black.
QImage inflatePixels(z_stream& stream, int width, int height, int depth)
{
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    bool whole = true;
    if (hasLayout(depth)) {
        std::vector<uint8_t> row(size_t(width) * size_t(depth / 8));
        for (int y = 0; whole && y < height; ++y) {
            whole = inflateInto(stream, row.data(), row.size());
            if (whole)
                decodeRow(row.data(), storedRow(image, y), width, depth);
        }
    } else {
        image.fill(Qt::transparent);
        std::vector<uint8_t> scrap(size_t(1) << 16);
        for (uint64_t left = uint64_t(width) * uint64_t(height) * uint64_t(depth) / 8;
             whole && left > 0;) {
            const size_t count = size_t(std::min<uint64_t>(left, scrap.size()));
            whole = inflateInto(stream, scrap.data(), count);
            left -= count;
        }
    }
    // Nothing may follow the pixels: the stream ends there.
    uint8_t beyond = 0;
    stream.next_out = &beyond;
    stream.avail_out = 1;
    whole = whole && inflate(&stream, Z_NO_FLUSH) == Z_STREAM_END && stream.avail_out == 1;
    return whole ? image : QImage();
}

QImage inflateTexture(const uint8_t* data, size_t size, int width, int height, int depth)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = uInt(size);
    QImage image = inflatePixels(stream, width, height, depth);
    inflateEnd(&stream);
    return image;
}

// One texture record: its size and where its pixels are, not yet decoded.
struct TextureRecord
{
    int width = 0;
    int height = 0;
    uint8_t depth = 32; // bits per stored pixel
    bool compressed = false;
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// Reads a record's header and passes over its pixels.
Stop readTextureRecord(ByteReader& in, bool compressed, TextureRecord& record)
{
    const int32_t width = in.i32();
    const int32_t height = in.i32();
    if (in.failed())
        return Stop::Truncated;
    if (width <= 0 || height <= 0 || width > Vlx::maxTextureSide || height > Vlx::maxTextureSide)
        return Stop::BadTexture;
    record.width = width;
    record.height = height;
    record.compressed = compressed;
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    if (!compressed) {
        if (!in.has(pixels * 4))
            return Stop::Truncated;
        record.data = in.current();
        record.size = size_t(pixels * 4);
        in.skip(record.size);
        return Stop::None;
    }
    const uint8_t depth = in.u8();
    const int32_t size = in.i32();
    if (in.failed())
        return Stop::Truncated;
    if (size < 0)
        return Stop::NegativeCount;
    if (!in.has(size_t(size)))
        return Stop::Truncated;
    // A depth of 0 would describe an image of any size with no data at all, and one below 8
    // bits a huge image with a few bytes: the pixels are held to zlib's expansion as well.
    const uint64_t inflated = pixels * depth / 8;
    if (depth == 0 || std::max(inflated, pixels) > Vlx::maxInflateRatio * uint64_t(size))
        return Stop::BadTexture;
    record.depth = depth;
    record.data = in.current();
    record.size = size_t(size);
    in.skip(record.size);
    return Stop::None;
}

QImage decodeTexture(const TextureRecord& r)
{
    return r.compressed ? inflateTexture(r.data, r.size, r.width, r.height, r.depth)
                        : decodeRaw(r.data, r.width, r.height);
}

// The records of a part are all read before any is decoded, so that what they claim together
// with the file's earlier textures (`textureBytes`) is refused before their pixels are made.
// The records before a bad one still give their textures.
Stop readTextures(ByteReader& in, Mesh& part, uint64_t& textureBytes)
{
    const int8_t count = int8_t(in.u8());
    if (in.failed())
        return Stop::Truncated;
    std::vector<TextureRecord> records;
    Stop stop = Stop::None;
    for (int i = 0; i < std::abs(int(count)) && stop == Stop::None; ++i) {
        TextureRecord record;
        stop = readTextureRecord(in, count < 0, record);
        if (stop == Stop::None) {
            records.push_back(record);
            textureBytes += uint64_t(record.width) * uint64_t(record.height) * 4;
        }
    }
    if (textureBytes > Vlx::maxTextureBytes)
        return Stop::TextureMemory;
    for (const TextureRecord& record : records) {
        QImage image = decodeTexture(record);
        if (image.isNull())
            return Stop::BadTexture;
        // Handed over: the texture keeps the picture, no copy of it stays behind.
        part.tex.push_back(Gpu::current()->createTexture(std::exchange(image, QImage())));
    }
    return stop;
}

Stop readText(ByteReader& in, QString& text)
{
    const int32_t length = in.i32();
    if (in.failed())
        return Stop::Truncated;
    if (length < 0)
        return Stop::NegativeCount;
    if (!in.has(size_t(length)))
        return Stop::Truncated;
    text = QString::fromLatin1(reinterpret_cast<const char*>(in.current()), length);
    in.skip(size_t(length));
    return Stop::None;
}

Stop readPrograms(ByteReader& in, Mesh& part)
{
    if (!(part.flag & SURFACE_GLSL))
        return Stop::None;
    Stop stop = readText(in, part.vertexProgram);
    if (stop == Stop::None)
        stop = readText(in, part.fragmentProgram);
    if (stop == Stop::None)
        part.shader.loadMemory(part.vertexProgram, part.fragmentProgram);
    return stop;
}

// The optional animation block; `childFlag` gets the byte that follows the part's data.
Stop readAnimation(ByteReader& in, Mesh& part, uint8_t& childFlag)
{
    const uint8_t tag = in.u8();
    if (in.failed())
        return Stop::Truncated;
    part.animFlags = 0;
    part.angle0 = part.angle1 = part.translate0 = part.translate1 = Vec3();
    part.angleW = part.translateW = 0.0f;
    if (tag != Vlx::animationTag) {
        childFlag = tag;
        return Stop::None;
    }
    if (!in.has(57))
        return Stop::Truncated;
    part.animFlags = in.u8();
    part.angle0 = vec3(in);
    part.angle1 = vec3(in);
    part.angleW = in.f32();
    part.translate0 = vec3(in);
    part.translate1 = vec3(in);
    part.translateW = in.f32();
    childFlag = in.u8();
    return in.failed() ? Stop::Truncated : Stop::None;
}

// Everything of one record up to and including its child flag; `wide`: with the counts and
// indices of the wide form.
Stop readPart(ByteReader& in, Mesh& part, bool wide, uint64_t& textureBytes, uint8_t& childFlag)
{
    part.type = MESH_TRIANGLES;
    Stop stop = readNameAndPosition(in, part);
    for (auto step : {readVertices, skipReserved, readIndices}) {
        if (stop == Stop::None)
            stop = step(in, part, wide);
    }
    for (auto step : {readTexCoords, readSurface}) {
        if (stop == Stop::None)
            stop = step(in, part);
    }
    if (stop == Stop::None)
        stop = readTextures(in, part, textureBytes);
    if (stop == Stop::None)
        stop = readPrograms(in, part);
    return stop == Stop::None ? readAnimation(in, part, childFlag) : stop;
}

// Siblings are read in a loop and children with a stack of their parents, so neither a long
// chain nor a deep tree recurses.
Stop readTree(ByteReader& in, Mesh& first, bool wide)
{
    std::vector<Mesh*> parents;
    Mesh* part = &first;
    uint64_t textureBytes = 0;
    for (;;) {
        uint8_t childFlag = 0;
        const Stop stop = readPart(in, *part, wide, textureBytes, childFlag);
        if (stop != Stop::None)
            return stop;
        if (childFlag) {
            if (parents.size() >= size_t(Vlx::maxDepth))
                return Stop::TooDeep;
            parents.push_back(part);
            part->child = new Mesh;
            part = part->child;
            continue;
        }
        // The part's subtree is complete: its next flag follows, or, when it is the last of
        // its chain, that of its parent.
        for (;;) {
            const uint8_t nextFlag = in.u8();
            if (in.failed())
                return Stop::Truncated;
            if (nextFlag) {
                part->next = new Mesh;
                part = part->next;
                break;
            }
            if (parents.empty())
                return Stop::None;
            part = parents.back();
            parents.pop_back();
        }
    }
}

QString stopReason(Stop stop)
{
    switch (stop) {
    case Stop::Truncated:
        return Mesh::tr("the data ends in the middle of a part");
    case Stop::NegativeCount:
        return Mesh::tr("a part holds a negative count");
    case Stop::BadIndex:
        return Mesh::tr("a part names a vertex it does not have");
    case Stop::BadTexture:
        return Mesh::tr("a texture record cannot be read");
    case Stop::TextureMemory:
        return Mesh::tr("its textures would take more than %1 MiB of memory")
            .arg(Vlx::maxTextureBytes >> 20);
    case Stop::TooDeep:
        return Mesh::tr("parts are nested more than %1 deep").arg(Vlx::maxDepth);
    case Stop::None:
        break;
    }
    return {};
}

QString sourceName(QIODevice* device)
{
    const auto* file = qobject_cast<QFileDevice*>(device);
    return file ? file->fileName() : QString();
}

} // namespace

Outcome readVlxRecords(Mesh& first, const uint8_t* data, size_t size, const QString& source)
{
    if (size == 0)
        return Outcome::ok();
    ByteReader in(data, size);
    const bool wide =
        size >= sizeof Vlx::wideMark && std::memcmp(data, Vlx::wideMark, sizeof Vlx::wideMark) == 0;
    if (wide)
        in.skip(sizeof Vlx::wideMark);
    const Stop stop = readTree(in, first, wide);
    forEachPart(&first, [](Mesh* part) { part->computeNormals(); });
    const QString what = source.isEmpty()
        ? Mesh::tr("the model data")
        : QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(source));
    if (stop != Stop::None) {
        return Outcome::partial(
            Mesh::tr("Only part of %1 was loaded: %2.").arg(what, stopReason(stop)));
    }
    // What follows the records is what older readers skip: the extras of this version.
    if (!VlxExtras::read(first, in))
        return Outcome::partial(Mesh::tr("The extra data at the end of %1 is damaged: the "
                                         "model was loaded without it.")
                                    .arg(what));
    return Outcome::ok();
}

Outcome Mesh::readVLX(QIODevice* device)
{
    // The records are read from memory; the device is read to its end.
    const QByteArray data = device->readAll();
    return readVlxRecords(*this, reinterpret_cast<const uint8_t*>(data.constData()),
                          size_t(data.size()), sourceName(device));
}

Outcome readVLXData(Mesh& model, const uint8_t* data, size_t size, const QString& fileName)
{
    const Outcome outcome = readVlxRecords(model, data, size, fileName);
    model.computeInfo();
    return outcome;
}

Outcome Mesh::loadVLX(const QString& fileName)
{
    return loadModelFile(*this, fileName, *modelFormatNamed(QStringLiteral("vlx")));
}
