#include "objexport.h"

#include "fileproblem.h"
#include "modelfiles.h"
#include "objpieces.h"
#include "objtext.h"
#include "s3oformat.h"

#include "../mesh/color.h"
#include "../mesh/gpu.h"
#include "../mesh/mesh.h"
#include "../mesh/parallel.h"
#include "../mesh/triangles.h"

#include <QDir>
#include <QHash>
#include <QImageWriter>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A part in the order of the file, with what the export calls it.
struct ExportPart
{
    Mesh* part;
    Vec3 frame;       // sum of the positions of its ancestors
    int parent;       // its place in the list, -1 for a top-level part
    QString material; // unique within the export, also the piece's name
    QString image;    // file name beside the OBJ file; empty when the part has no texture
    bool shared;      // drawn with the root's textures: uses the one shared material
};

// A picture to write, once however many parts have it.
struct Picture
{
    QString name;
    QImage image; // the right way up
};

// The first texture is the one exported; an id of 0 (a texture that did not load) is none.
bool hasTexture(const Mesh* part)
{
    return !part->tex.empty() && part->tex[0] != 0;
}

// Whether the part's texture coordinates say anything: a reader gives (0, 0) to every corner of
// a file without them, which is written as no coordinates at all, as the file had it.
bool mapsTexture(const Mesh* part)
{
    return std::any_of(part->tcoord.begin(), part->tcoord.end(), [](float c) { return c != 0.0f; });
}

// Names from the model stay one token on one line of OBJ and MTL text.
QString lineName(QString name)
{
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        if (u <= 0x20 || (u >= 0x7F && u <= 0xA0))
            c = QLatin1Char('_');
    }
    return name;
}

// A name turned into part of a file name that cannot leave the export's folder or hide.
QString fileSafe(QString name)
{
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == '-' || u == '_' || u == '.';
        if (!keep)
            c = QLatin1Char('_');
    }
    for (QChar& c : name) {
        if (c != QLatin1Char('.'))
            break;
        c = QLatin1Char('_');
    }
    return name;
}

// Gives every material a name of its own, also as an image file name on a file system that
// ignores case: a repeat gets the suffix _2, _3, ...
class MaterialNames
{
public:
    QString unique(const QString& wanted)
    {
        QString name = wanted;
        const QString wantedKey = key(wanted);
        if (used.contains(wantedKey)) {
            int& suffix = nextSuffix[wantedKey];
            suffix = std::max(suffix, 2);
            do
                name = wanted + QLatin1Char('_') + QString::number(suffix++);
            while (used.contains(key(name)));
        }
        used.insert(key(name));
        return name;
    }

private:
    static QString key(const QString& name) { return fileSafe(name).toLower(); }

    QSet<QString> used;
    QHash<QString, int> nextSuffix;
};

// Buffered text for a QSaveFile, which keeps the first write error for commit().
class TextOut
{
public:
    explicit TextOut(QSaveFile& target) : file(target) {}
    ~TextOut() { flush(); }

    TextOut& operator<<(const char* text) { return append(text, std::strlen(text)); }
    TextOut& write(const char* text, size_t length) { return append(text, length); }
    TextOut& operator<<(const QString& text)
    {
        const QByteArray bytes = text.toLatin1();
        return append(bytes.constData(), size_t(bytes.size()));
    }
    // Fixed notation with six decimals.
    TextOut& operator<<(float value)
    {
        reserve(64);
        used = size_t(objFixed(buffer + used, value) - buffer);
        return *this;
    }
    TextOut& operator<<(uint64_t value)
    {
        reserve(24);
        used = size_t(std::to_chars(buffer + used, buffer + sizeof buffer, value).ptr - buffer);
        return *this;
    }

    void flush()
    {
        file.write(buffer, qint64(used));
        used = 0;
    }

private:
    TextOut& append(const char* text, size_t length)
    {
        reserve(length);
        if (length > sizeof buffer) {
            file.write(text, qint64(length));
            return *this;
        }
        std::memcpy(buffer + used, text, length);
        used += length;
        return *this;
    }
    void reserve(size_t length)
    {
        if (length > sizeof buffer - used)
            flush();
    }

    QSaveFile& file;
    char buffer[1 << 16];
    size_t used = 0;
};

// Writes `count` lines of `perLine` numbers after the keyword ("v 1.000000 2.000000 3.000000"),
// item i's numbers from numbers(i, values). The numbers take most of an export's time, so the
// lines are made side by side on Qt's pool, a few blocks at a time, and written in their order.
void writeNumberLines(TextOut& out, const char* keyword, size_t count, int perLine,
                      const std::function<void(size_t, float*)>& numbers)
{
    constexpr size_t ITEMS_PER_BLOCK = 8192;
    constexpr size_t BLOCKS_AT_ONCE = 16;
    const size_t keywordLength = std::strlen(keyword);
    // objFixed() wants room for 64 characters.
    const size_t lineRoom = keywordLength + size_t(perLine) * (1 + 64) + 1;
    struct Block
    {
        std::unique_ptr<char[]> text; // not cleared: only what is written is read
        size_t used = 0;
    };
    std::vector<Block> blocks(
        std::min(BLOCKS_AT_ONCE, (count + ITEMS_PER_BLOCK - 1) / ITEMS_PER_BLOCK));
    for (Block& block : blocks)
        block.text.reset(new char[std::min(count, ITEMS_PER_BLOCK) * lineRoom]);
    for (size_t first = 0; first < count; first += ITEMS_PER_BLOCK * BLOCKS_AT_ONCE) {
        const size_t inRound =
            std::min(blocks.size(), (count - first + ITEMS_PER_BLOCK - 1) / ITEMS_PER_BLOCK);
        forEachInParallel(inRound, [&](size_t b) {
            const size_t begin = first + b * ITEMS_PER_BLOCK;
            const size_t end = std::min(count, begin + ITEMS_PER_BLOCK);
            char* p = blocks[b].text.get();
            float values[3];
            for (size_t i = begin; i < end; ++i) {
                numbers(i, values);
                std::memcpy(p, keyword, keywordLength);
                p += keywordLength;
                for (int k = 0; k < perLine; ++k) {
                    *p++ = ' ';
                    p = objFixed(p, values[k]);
                }
                *p++ = '\n';
            }
            blocks[b].used = size_t(p - blocks[b].text.get());
        });
        for (size_t b = 0; b < inRound; ++b)
            out.write(blocks[b].text.get(), blocks[b].used);
    }
}

// One export: names planned and checked first, so that nothing is written over a file of the
// current model, then the images, the MTL file and last the OBJ file.
class ObjExport
{
public:
    ObjExport(Mesh* root, const QString& objPath, const ObjExportOptions& options);
    Outcome run();

private:
    void plan();
    QString pictureName(uint32_t texture, const QString& wanted);
    QString refusedFile() const;
    Outcome writeImage(const Picture& picture) const;
    Outcome writeMaterials() const;
    void writeMaterial(TextOut& out, const QString& name, const Mesh* part,
                       const QString& image) const;
    Outcome writeObjects() const;
    QString objectName(const ExportPart& p) const;
    void writeFaces(TextOut& out, const Mesh* part, uint64_t v, uint64_t t, uint64_t n) const;
    QString path(const QString& name) const { return folder + name; }

    Mesh* root;
    QString objPath;
    ObjExportOptions options;
    QString folder;      // up to the file name
    QString baseName;    // the OBJ file name without ".obj", one token
    bool shared = false; // some part is drawn with the root's textures: one material for them
    QString sharedImage; // its image file name; empty when the root has no texture
    std::vector<ExportPart> parts;
    std::vector<Picture> pictures;
    QMultiHash<size_t, size_t> pictureByHash;
};

ObjExport::ObjExport(Mesh* model, const QString& fileName, const ObjExportOptions& exportOptions)
    : root(model), objPath(fileName), options(exportOptions)
{
    QString name = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    folder = fileName.left(fileName.size() - name.size());
    if (name.endsWith(QLatin1String(".obj"), Qt::CaseInsensitive))
        name.chop(4);
    baseName = lineName(name);
}

Outcome ObjExport::run()
{
    plan();
    const QString refused = refusedFile();
    if (!refused.isEmpty()) {
        return Outcome::failed(ModelFiles::overwriteRefusal(refused));
    }
    for (const Picture& picture : pictures) {
        const Outcome image = writeImage(picture);
        if (image.isFailed())
            return image;
    }
    const Outcome materials = writeMaterials();
    return materials.isFailed() ? materials : writeObjects();
}

// Breadth first: a part, then its next sibling, then its first child, each in turn.
void ObjExport::plan()
{
    struct Visit
    {
        Mesh* part;
        Vec3 frame;
        int parent;
    };
    MaterialNames names;
    std::deque<Visit> queue{{root, Vec3(), -1}};
    for (uint64_t visit = 0; !queue.empty(); ++visit) {
        const Visit at = queue.front();
        queue.pop_front();
        Mesh* part = at.part;
        if (part->next)
            queue.push_back({part->next, at.frame, at.parent});
        if (part->child)
            queue.push_back({part->child, at.frame + part->pos, int(parts.size())});
        QString wanted = part->name.isEmpty() ? QStringLiteral("mtl") + QString::number(visit, 16)
                                              : lineName(part->name);
        if (options.pieces)
            wanted = ObjPieces::safeName(wanted);
        parts.push_back(
            {part, at.frame, at.parent, names.unique(wanted), {}, sharesTextures(*part)});
        shared = shared || parts.back().shared;
    }
    // The shared picture first, so that it keeps its name when a part holds a copy of it.
    if (shared && hasTexture(root))
        sharedImage = pictureName(root->tex[0], baseName + QLatin1String(".png"));
    for (ExportPart& p : parts) {
        if (!p.shared && hasTexture(p.part))
            p.image = pictureName(p.part->tex[0],
                                  baseName + QLatin1Char('-') + fileSafe(p.material)
                                      + QLatin1String(".png"));
    }
}

// The file of the texture's picture: `wanted`, or the file of an earlier texture with the same
// picture (the parts of a model often hold copies of one texture).
QString ObjExport::pictureName(uint32_t texture, const QString& wanted)
{
    const QImage image = Gpu::current()->texturePicture(texture);
    const size_t hash = qHashBits(image.constBits(), size_t(image.sizeInBytes()),
                                  size_t(image.width()) << 16 ^ size_t(image.height()));
    for (auto it = pictureByHash.find(hash); it != pictureByHash.end() && it.key() == hash; ++it) {
        if (pictures[*it].image == image)
            return pictures[*it].name;
    }
    pictureByHash.insert(hash, pictures.size());
    pictures.push_back({wanted, image});
    return wanted;
}

QString ObjExport::refusedFile() const
{
    QStringList targets{objPath, path(baseName + QLatin1String(".mtl"))};
    for (const Picture& picture : pictures)
        targets << path(picture.name);
    for (const QString& target : targets) {
        if (ModelFiles::contains(target))
            return target;
    }
    return {};
}

Outcome writeFailure(const QString& file, const QString& reason)
{
    return Outcome::failed(cannotWriteMessage(file, reason));
}

// The file gets the picture the right way up, and the vt lines are turned over to match (see
// writeObjects()).
Outcome ObjExport::writeImage(const Picture& picture) const
{
    QSaveFile file(path(picture.name));
    if (!file.open(QIODevice::WriteOnly))
        return writeFailure(file.fileName(), file.errorString());
    QImageWriter writer(&file, "png");
    if (!writer.write(picture.image)) {
        file.cancelWriting();
        return writeFailure(file.fileName(), writer.errorString());
    }
    if (!file.commit())
        return writeFailure(file.fileName(), file.errorString());
    return Outcome::ok();
}

Outcome ObjExport::writeMaterials() const
{
    QSaveFile file(path(baseName + QLatin1String(".mtl")));
    if (!file.open(QIODevice::WriteOnly))
        return writeFailure(file.fileName(), file.errorString());
    {
        TextOut out(file);
        if (shared)
            writeMaterial(out, QStringLiteral("Material"), root, sharedImage);
        for (const ExportPart& p : parts) {
            if (!p.shared)
                writeMaterial(out, p.material, p.part, p.image);
        }
    }
    if (!file.commit())
        return writeFailure(file.fileName(), file.errorString());
    return Outcome::ok();
}

// The part's colour as the diffuse colour, and its picture.
void ObjExport::writeMaterial(TextOut& out, const QString& name, const Mesh* part,
                              const QString& image) const
{
    float rgba[4];
    unpackColor(part->color, rgba);
    out << "newmtl " << name << "\nKd " << rgba[0] << " " << rgba[1] << " " << rgba[2] << "\n";
    if (!image.isEmpty())
        out << "map_Kd " << image << "\n";
}

// The piece line of the convention of the OBJ <-> S3O tools, in their file units; the root's
// line names the unit's textures and gives its size.
QString ObjExport::objectName(const ExportPart& p) const
{
    const Mesh* part = p.part;
    if (!options.pieces)
        return part->name.isEmpty() ? p.material : lineName(part->name);
    QString extra;
    if (part == root) {
        for (size_t k = 0; k < std::min<size_t>(root->tex.size(), 2); ++k) {
            QString name = k < root->texSource.size() ? root->texSource[k].name : QString();
            if (name.isEmpty() && k == 0)
                name = sharedImage.isEmpty() ? p.image : sharedImage;
            if (!name.isEmpty())
                extra += QStringLiteral(",t%1=").arg(k + 1) + ObjPieces::safeName(lineName(name));
        }
        const UnitBounds b = root->unitBounds ? *root->unitBounds : computeUnitBounds(root);
        const float values[5] = {b.height, b.radius, b.midpoint.x, b.midpoint.y, b.midpoint.z};
        const char* keys[5] = {"h", "r", "mx", "my", "mz"};
        for (int k = 0; k < 5; ++k)
            extra += QStringLiteral(",%1=").arg(QLatin1String(keys[k]))
                + ObjPieces::number(values[k] * S3o::scale);
    }
    if (part->index.empty())
        extra += QStringLiteral(",e=1");
    return ObjPieces::line(p.material, part->pos * S3o::scale,
                           p.parent < 0 ? QString() : parts[size_t(p.parent)].material, extra);
}

// Positions in model space. The reader turns the v axis over, so the writer turns it back:
// export then import gives back the same coordinates, and with the image written the right
// way up the file shows the same picture in other programs.
Outcome ObjExport::writeObjects() const
{
    QSaveFile file(objPath);
    if (!file.open(QIODevice::WriteOnly))
        return writeFailure(objPath, file.errorString());
    {
        TextOut out(file);
        out << "# File generated by Veldrimax2\n# Veldrimax\nmtllib " << baseName << ".mtl\n";
        // With pieces, in the tools' file units.
        const float scale = options.pieces ? S3o::scale : 1.0f;
        uint64_t v = 1, t = 1, n = 1;
        for (const ExportPart& p : parts) {
            const Mesh* part = p.part;
            out << "o " << objectName(p) << "\n";
            const Vec3 origin = p.frame + part->pos;
            writeNumberLines(out, "v", part->vertex.size(), 3, [&](size_t i, float* to) {
                const Vec3 at = (origin + part->vertex[i]) * scale;
                to[0] = at.x;
                to[1] = at.y;
                to[2] = at.z;
            });
            const size_t pairs = mapsTexture(part) ? part->tcoord.size() / 2 : 0;
            writeNumberLines(out, "vt", pairs, 2, [&](size_t i, float* to) {
                to[0] = part->tcoord[2 * i];
                to[1] = 1.0f - part->tcoord[2 * i + 1];
            });
            const size_t normals =
                part->normal.size() == part->vertex.size() ? part->normal.size() : 0;
            writeNumberLines(out, "vn", normals, 3, [&](size_t i, float* to) {
                to[0] = part->normal[i].x;
                to[1] = part->normal[i].y;
                to[2] = part->normal[i].z;
            });
            out << "usemtl " << (p.shared ? QStringLiteral("Material") : p.material) << "\n";
            writeFaces(out, part, v, t, normals ? n : 0);
            v += part->vertex.size();
            t += pairs;
            n += normals;
        }
    }
    if (!file.commit())
        return writeFailure(objPath, file.errorString());
    return Outcome::ok();
}

// Strips give the triangles they draw, each wound as drawn, the degenerate ones that join
// their pieces left out. Every number written names a line of the file: triangles holding the
// restart value or an index beyond the part's vertices are left out, and a part without a
// texture coordinate per vertex gets faces without them (v//vn, or v). `n`: the number of the
// part's first normal, 0 when it has none.
void ObjExport::writeFaces(TextOut& out, const Mesh* part, uint64_t v, uint64_t t, uint64_t n) const
{
    if (part->type != MESH_TRIANGLES && part->type != MESH_TRIANGLE_STRIP)
        return;
    const size_t count = part->vertex.size();
    const bool textured = mapsTexture(part) && part->tcoord.size() / 2 >= count;
    auto corner = [&](uint32_t i) {
        out << " " << v + i;
        if (textured)
            out << "/" << t + i;
        if (n)
            out << (textured ? "/" : "//") << n + i;
    };
    const bool strip = part->type == MESH_TRIANGLE_STRIP;
    auto face = [&](uint32_t a, uint32_t b, uint32_t c) {
        if (a >= count || b >= count || c >= count || (strip && (a == b || b == c || a == c)))
            return;
        out << "f";
        corner(a);
        corner(b);
        corner(c);
        out << "\n";
    };
    forEachTriangle(part->type, part->index, Winding::Drawn, face);
}

} // namespace

Outcome writeOBJ(Mesh& root, const QString& fileName, const ObjExportOptions& options)
{
    return ObjExport(&root, fileName, options).run();
}

Outcome Mesh::saveOBJ(const QString& fileName)
{
    return writeOBJ(*this, fileName, {});
}
