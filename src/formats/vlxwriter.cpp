#include "fileproblem.h"
#include "vlxextras.h"
#include "vlxformat.h"

#include "../mesh/color.h"
#include "../mesh/gpu.h"
#include "../mesh/mesh.h"
#include "../mesh/programfile.h"
#include "../mesh/triangles.h"

#include <QDebug>
#include <QDir>
#include <QImage>
#include <QSaveFile>

#include <zlib.h>

#include <algorithm>

#include <cstring>

namespace {

// Little-endian encoding into a buffer that is handed to the device part by part.
class Encoder
{
public:
    std::vector<uint8_t> bytes;

    uint8_t* grow(size_t count)
    {
        const size_t at = bytes.size();
        bytes.resize(at + count);
        return bytes.data() + at;
    }
    void u8(uint8_t v) { bytes.push_back(v); }
    void u16(uint16_t v) { put16(grow(2), v); }
    void u32(uint32_t v) { put32(grow(4), v); }
    void f32(float v) { putFloat(grow(4), v); }
    void vec3(const Vec3& v) { putVec3(grow(12), v); }
    void vertices(const std::vector<Vec3>& list)
    {
        uint8_t* p = grow(12 * list.size());
        for (const Vec3& v : list) {
            putVec3(p, v);
            p += 12;
        }
    }
    void floats(const float* values, size_t count)
    {
        uint8_t* p = grow(count * 4);
        for (size_t i = 0; i < count; ++i)
            putFloat(p + 4 * i, values[i]);
    }
    void raw(const void* data, size_t count)
    {
        if (count)
            std::memcpy(grow(count), data, count);
    }
    void text(const QByteArray& latin1)
    {
        u32(uint32_t(latin1.size()));
        raw(latin1.constData(), size_t(latin1.size()));
    }

private:
    static void put16(uint8_t* p, uint16_t v)
    {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
    }
    static void put32(uint8_t* p, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            p[i] = uint8_t(v >> (8 * i));
    }
    static void putFloat(uint8_t* p, float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        put32(p, bits);
    }
    static void putVec3(uint8_t* p, const Vec3& v)
    {
        putFloat(p, v.x);
        putFloat(p + 4, v.y);
        putFloat(p + 8, v.z);
    }
};

// The index list as the file holds it: a strip's drawn triangles (restarts left out) become a
// triangle list over the same vertices, because the file stores no index-list kind.
std::vector<uint32_t> writtenIndices(const Mesh& part)
{
    if (part.type != MESH_TRIANGLE_STRIP)
        return part.index;
    std::vector<uint32_t> list;
    forEachTriangle(part.type, part.index, Winding::Drawn, [&](uint32_t a, uint32_t b, uint32_t c) {
        list.insert(list.end(), {a, b, c});
    });
    return list;
}

size_t writtenIndexCount(const Mesh& part)
{
    if (part.type != MESH_TRIANGLE_STRIP)
        return part.index.size();
    size_t count = 0;
    forEachTriangle(part.type, part.index, Winding::Drawn,
                    [&](uint32_t, uint32_t, uint32_t) { count += 3; });
    return count;
}

QString partLabel(const Mesh& part)
{
    return part.name.isEmpty() ? Mesh::tr("number %1").arg(part.ID)
                               : QStringLiteral("\"%1\"").arg(part.name);
}

// A texture as a 32-bit ARGB picture, top row first. A slot without an
// image is written as one opaque white pixel, which draws like no texture, so that the record
// stays readable and the slots after it keep their places.
QImage textureForFile(uint32_t id)
{
    QImage image = id ? Gpu::current()->texturePicture(id) : QImage();
    if (image.isNull()) {
        image = QImage(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::white);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

// False when zlib could not compress the pixels (out of memory); nothing is written then.
bool writeTexture(Encoder& out, uint32_t id)
{
    const QImage image = textureForFile(id);
    const int width = image.width();
    const int height = image.height();
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    uint8_t* p = pixels.data();
    // Stored row 0 is the picture's bottom row.
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(height - 1 - y));
        for (int x = 0; x < width; ++x, p += 4) {
            p[0] = uint8_t(qRed(row[x]));
            p[1] = uint8_t(qGreen(row[x]));
            p[2] = uint8_t(qBlue(row[x]));
            p[3] = uint8_t(qAlpha(row[x]));
        }
    }
    uLongf size = compressBound(uLong(pixels.size()));
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, pixels.data(), uLong(pixels.size()), 9) != Z_OK)
        return false;
    out.u32(uint32_t(width));
    out.u32(uint32_t(height));
    out.u8(Vlx::compressedDepth);
    out.u32(uint32_t(size));
    out.raw(packed.data(), size);
    return true;
}

void writeColor(Encoder& out, uint32_t color)
{
    float rgba[4];
    unpackColor(color, rgba);
    out.floats(rgba, 4);
}

// Everything of one record before its child flag. The part keeps the zero texture coordinates
// it is padded with and the SURFACE_DEFINED flag, as a reopened file would give them. False
// when a texture could not be compressed.
bool writePart(Encoder& out, Mesh& part, bool wide)
{
    const auto count = [&](size_t n) { wide ? out.u32(uint32_t(n)) : out.u16(uint16_t(n)); };
    const QByteArray name = part.name.toLatin1();
    out.u8(uint8_t(name.size()));
    out.raw(name.constData(), size_t(name.size()));
    out.vec3(part.pos);
    const size_t v = part.vertex.size();
    count(v);
    out.vertices(part.vertex);
    out.grow(8); // reserved, zero
    count(0);
    count(0);
    const std::vector<uint32_t> index = writtenIndices(part);
    count(index.size());
    if (wide) {
        for (const uint32_t i : index)
            out.u32(i);
    } else {
        uint8_t* p = out.grow(2 * index.size());
        for (size_t i = 0; i < index.size(); ++i) {
            p[2 * i] = uint8_t(index[i]);
            p[2 * i + 1] = uint8_t(index[i] >> 8);
        }
    }
    if (part.tcoord.size() < 2 * v)
        part.tcoord.resize(2 * v, 0.0f);
    out.floats(part.tcoord.data(), 2 * v);
    writeColor(out, part.color);
    writeColor(out, part.rColor);
    part.flag |= SURFACE_DEFINED;
    out.u32(part.flag);
    out.u8(uint8_t(-int(part.tex.size())));
    for (uint32_t id : part.tex) {
        if (!writeTexture(out, id))
            return false;
    }
    if (part.flag & SURFACE_GLSL) {
        out.text(part.vertexProgram.toLatin1());
        out.text(part.fragmentProgram.toLatin1());
    }
    if (part.animFlags & (ANIM_ROTATION | ANIM_TRANSLATION)) {
        out.u8(Vlx::animationTag);
        out.u8(part.animFlags);
        out.vec3(part.angle0);
        out.vec3(part.angle1);
        out.f32(part.angleW);
        out.vec3(part.translate0);
        out.vec3(part.translate1);
        out.f32(part.translateW);
    }
    return true;
}

// Why one part does not fit the record; empty when it does.
QString whyPartDoesNotFit(const Mesh& part)
{
    const QString label = partLabel(part);
    if (part.name.size() > Vlx::maxNameLength) {
        return Mesh::tr("the name of part %1 is longer than %2 characters")
            .arg(label)
            .arg(Vlx::maxNameLength);
    }
    const size_t v = part.vertex.size();
    if (v > size_t(Vlx::maxWideCount)) {
        return Mesh::tr("part %1 has %2 vertices, more than %3")
            .arg(label)
            .arg(v)
            .arg(Vlx::maxWideCount);
    }
    const size_t indexCount = writtenIndexCount(part);
    if (indexCount > size_t(Vlx::maxWideCount)) {
        return Mesh::tr("part %1 has %2 indices to write, more than %3")
            .arg(label)
            .arg(indexCount)
            .arg(Vlx::maxWideCount);
    }
    QString badIndex;
    forEachTriangle(
        part.type, part.index, Winding::Listed, [&](uint32_t a, uint32_t b, uint32_t c) {
            for (uint32_t i : {a, b, c}) {
                if (i >= v && badIndex.isEmpty())
                    badIndex = Mesh::tr("part %1 has an index (%2) beyond its %3 vertices")
                                   .arg(label)
                                   .arg(i)
                                   .arg(v);
            }
        });
    if (!badIndex.isEmpty())
        return badIndex;
    if (part.tex.size() > size_t(Vlx::maxTextures)) {
        return Mesh::tr("part %1 has %2 textures, more than %3")
            .arg(label)
            .arg(part.tex.size())
            .arg(Vlx::maxTextures);
    }
    if (part.flag & SURFACE_GLSL) {
        if (const QString trouble = latin1Trouble(part.vertexProgram); !trouble.isEmpty())
            return Mesh::tr("the vertex program of part %1 holds %2, which the file's Latin-1 "
                            "text cannot hold")
                .arg(label, trouble);
        if (const QString trouble = latin1Trouble(part.fragmentProgram); !trouble.isEmpty())
            return Mesh::tr("the fragment program of part %1 holds %2, which the file's Latin-1 "
                            "text cannot hold")
                .arg(label, trouble);
    }
    for (size_t t = 0; t < part.tex.size(); ++t) {
        const int width = Gpu::current()->textureWidth(part.tex[t]);
        const int height = Gpu::current()->textureHeight(part.tex[t]);
        if (width > Vlx::maxTextureSide || height > Vlx::maxTextureSide) {
            return Mesh::tr("texture %1 of part %2 is %3 x %4 pixels, more than %5 on a side")
                .arg(t + 1)
                .arg(label)
                .arg(width)
                .arg(height)
                .arg(Vlx::maxTextureSide);
        }
    }
    return {};
}

// Pre-order with the depth of each part: a part's children one level below it, its following
// siblings on its own.
template <class Visit>
void forEachPartWithDepth(Mesh* first, Visit&& visit)
{
    std::vector<std::pair<Mesh*, int>> pending{{first, 0}};
    while (!pending.empty()) {
        const auto [part, depth] = pending.back();
        pending.pop_back();
        if (!visit(*part, depth))
            return;
        if (part->next)
            pending.push_back({part->next, depth});
        if (part->child)
            pending.push_back({part->child, depth + 1});
    }
}

// Why the model from `first` on cannot be written without losing something; empty when it fits.
QString whyModelDoesNotFit(Mesh* first)
{
    QString why;
    uint64_t textureBytes = 0;
    forEachPartWithDepth(first, [&](const Mesh& part, int depth) {
        why = depth > Vlx::maxDepth ? Mesh::tr("part %1 is nested more than %2 deep")
                                          .arg(partLabel(part))
                                          .arg(Vlx::maxDepth)
                                    : whyPartDoesNotFit(part);
        for (const uint32_t id : part.tex) // an empty slot is written as one pixel
            textureBytes += uint64_t(std::max(Gpu::current()->textureWidth(id), 1))
                * uint64_t(std::max(Gpu::current()->textureHeight(id), 1)) * 4;
        return why.isEmpty();
    });
    if (why.isEmpty() && textureBytes > Vlx::maxTextureBytes) {
        why = Mesh::tr("the textures take %1 MiB, more than the %2 MiB a file may hold")
                  .arg(textureBytes >> 20)
                  .arg(Vlx::maxTextureBytes >> 20);
    }
    return why;
}

bool flush(Encoder& out, QIODevice& device)
{
    const bool written =
        device.write(reinterpret_cast<const char*>(out.bytes.data()), qint64(out.bytes.size()))
        == qint64(out.bytes.size());
    out.bytes.clear();
    return written;
}

// Whether some part has more vertices or indices than the 16-bit counts hold.
bool needsWideCounts(Mesh* first)
{
    bool wide = false;
    forEachPartWithDepth(first, [&](const Mesh& part, int) {
        wide = part.vertex.size() > size_t(Vlx::maxCount)
            || writtenIndexCount(part) > size_t(Vlx::maxCount);
        return !wide;
    });
    return wide;
}

// The records of `first`, its children and its following siblings, in the wide form only when
// they need it, then the extras; the same walk as the reader's, so no chain or depth recurses.
// Returns why the writing stopped (the device refused some bytes, a texture could not be
// compressed); empty when all was written.
QString writeTree(Mesh& first, QIODevice& device)
{
    constexpr size_t flushSize = 1 << 20;
    Encoder out;
    const bool wide = needsWideCounts(&first);
    if (wide)
        out.raw(Vlx::wideMark, sizeof Vlx::wideMark);
    std::vector<Mesh*> parents;
    Mesh* part = &first;
    for (;;) {
        if (!writePart(out, *part, wide))
            return Mesh::tr("a texture of part %1 could not be compressed").arg(partLabel(*part));
        out.u8(part->child ? 1 : 0);
        if (out.bytes.size() >= flushSize && !flush(out, device))
            return device.errorString();
        if (part->child) {
            parents.push_back(part);
            part = part->child;
            continue;
        }
        for (;;) {
            out.u8(part->next ? 1 : 0);
            if (part->next) {
                part = part->next;
                break;
            }
            if (parents.empty()) {
                const QByteArray extras = VlxExtras::encode(first);
                out.raw(extras.constData(), size_t(extras.size()));
                return flush(out, device) ? QString() : device.errorString();
            }
            part = parents.back();
            parents.pop_back();
        }
    }
}

} // namespace

Outcome Mesh::writeVLX(QIODevice* device)
{
    const QString why = whyModelDoesNotFit(this);
    if (!why.isEmpty())
        return Outcome::failed(tr("Nothing was written: %1.").arg(why));
    const QString stopped = writeTree(*this, *device);
    if (!stopped.isEmpty())
        return Outcome::failed(tr("The model could not be written: %1.").arg(stopped));
    return Outcome::ok();
}

Outcome Mesh::saveVLX(const QString& fileName)
{
    const auto notSaved = [&](const QString& reason) {
        return Outcome::failed(cannotWriteMessage(fileName, reason));
    };
    if (!fileName.endsWith(QLatin1String(".vlx"), Qt::CaseInsensitive))
        return notSaved(tr("the name does not end in \".vlx\""));
    const QString why = whyModelDoesNotFit(this);
    if (!why.isEmpty())
        return notSaved(why);
    // Written beside the target and renamed over it at the end, so that a failed save leaves
    // the previous file whole; in place only where the folder cannot hold another file.
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "could not save mesh as '" << fileName << "'";
        return notSaved(file.errorString());
    }
    if (const QString stopped = writeTree(*this, file); !stopped.isEmpty()) {
        file.cancelWriting();
        return notSaved(stopped);
    }
    if (!file.commit())
        return notSaved(file.errorString());
    return Outcome::ok();
}
