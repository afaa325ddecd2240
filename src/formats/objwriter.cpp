#include "fileproblem.h"
#include "modelfiles.h"
#include "objtext.h"

#include "../mesh/gpu.h"
#include "../mesh/mesh.h"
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
#include <vector>

namespace {

// A part in the order of the file, with what the export calls it.
struct ExportPart
{
    Mesh* part;
    Vec3 frame;       // sum of the positions of its ancestors
    QString material; // unique within the export
    QString image;    // file name beside the OBJ file; empty when the part has no texture
    bool shared;      // drawn with the root's textures: uses the one shared material
};

// The first texture is the one exported; an id of 0 (a texture that did not load) is none.
bool hasTexture(const Mesh* part)
{
    return !part->tex.empty() && part->tex[0] != 0;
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

// One export: names planned and checked first, so that nothing is written over a file of the
// current model, then the images, the MTL file and last the OBJ file.
class ObjExport
{
public:
    ObjExport(Mesh* root, const QString& objPath);
    Outcome run();

private:
    void plan();
    QString refusedFile() const;
    Outcome writeImage(const QString& name, uint32_t texture) const;
    Outcome writeMaterials() const;
    Outcome writeObjects() const;
    void writeFaces(TextOut& out, const Mesh* part, uint64_t v, uint64_t t) const;
    QString path(const QString& name) const { return folder + name; }

    Mesh* root;
    QString objPath;
    QString folder;      // up to the file name
    QString baseName;    // the OBJ file name without ".obj", one token
    bool shared = false; // some part is drawn with the root's textures: one material for them
    QString sharedImage; // its image file name; empty when the root has no texture
    std::vector<ExportPart> parts;
};

ObjExport::ObjExport(Mesh* model, const QString& fileName) : root(model), objPath(fileName)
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
    if (shared && hasTexture(root))
        sharedImage = baseName + QLatin1String(".png");
    const QString refused = refusedFile();
    if (!refused.isEmpty()) {
        return Outcome::failed(ModelFiles::overwriteRefusal(refused));
    }
    if (!sharedImage.isEmpty()) {
        const Outcome image = writeImage(sharedImage, root->tex[0]);
        if (image.isFailed())
            return image;
    }
    for (const ExportPart& p : parts) {
        if (p.image.isEmpty())
            continue;
        const Outcome image = writeImage(p.image, p.part->tex[0]);
        if (image.isFailed())
            return image;
    }
    const Outcome materials = writeMaterials();
    return materials.isFailed() ? materials : writeObjects();
}

// Breadth first: a part, then its next sibling, then its first child, each in turn.
void ObjExport::plan()
{
    MaterialNames names;
    std::deque<std::pair<Mesh*, Vec3>> queue{{root, Vec3()}};
    for (uint64_t visit = 0; !queue.empty(); ++visit) {
        const auto [part, frame] = queue.front();
        queue.pop_front();
        if (part->next)
            queue.emplace_back(part->next, frame);
        if (part->child)
            queue.emplace_back(part->child, frame + part->pos);
        const QString wanted = part->name.isEmpty()
            ? QStringLiteral("mtl") + QString::number(visit, 16)
            : lineName(part->name);
        ExportPart entry{part, frame, names.unique(wanted), {}, sharesTextures(*part)};
        shared = shared || entry.shared;
        if (!entry.shared && hasTexture(part))
            entry.image =
                baseName + QLatin1Char('-') + fileSafe(entry.material) + QLatin1String(".png");
        parts.push_back(entry);
    }
}

QString ObjExport::refusedFile() const
{
    QStringList targets{objPath, path(baseName + QLatin1String(".mtl"))};
    if (!sharedImage.isEmpty())
        targets << path(sharedImage);
    for (const ExportPart& p : parts) {
        if (!p.image.isEmpty())
            targets << path(p.image);
    }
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

// Textures read back come out bottom row first; the file gets the picture the right way up,
// and the vt lines are turned over to match (see writeObjects()).
Outcome ObjExport::writeImage(const QString& name, uint32_t texture) const
{
    QSaveFile file(path(name));
    if (!file.open(QIODevice::WriteOnly))
        return writeFailure(file.fileName(), file.errorString());
    QImageWriter writer(&file, "png");
    if (!writer.write(Gpu::current()->texturePicture(texture))) {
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
        if (shared) {
            out << "newmtl Material\n";
            if (!sharedImage.isEmpty())
                out << "map_Kd " << sharedImage << "\n";
        }
        for (const ExportPart& p : parts) {
            if (p.shared)
                continue;
            out << "newmtl " << p.material << "\n";
            if (!p.image.isEmpty())
                out << "map_Kd " << p.image << "\n";
        }
    }
    if (!file.commit())
        return writeFailure(file.fileName(), file.errorString());
    return Outcome::ok();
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
        uint64_t v = 1, t = 1;
        for (const ExportPart& p : parts) {
            const Mesh* part = p.part;
            out << "o " << (part->name.isEmpty() ? p.material : lineName(part->name)) << "\n";
            const Vec3 origin = p.frame + part->pos;
            for (const Vec3& vertex : part->vertex) {
                const Vec3 at = origin + vertex;
                out << "v " << at.x << " " << at.y << " " << at.z << "\n";
            }
            const size_t pairs = part->tcoord.size() / 2;
            for (size_t i = 0; i < pairs; ++i) {
                const float* uv = &part->tcoord[2 * i];
                out << "vt " << uv[0] << " " << 1.0f - uv[1] << "\n";
            }
            out << "usemtl " << (p.shared ? QStringLiteral("Material") : p.material) << "\n";
            writeFaces(out, part, v, t);
            v += part->vertex.size();
            t += pairs;
        }
    }
    if (!file.commit())
        return writeFailure(objPath, file.errorString());
    return Outcome::ok();
}

// Strips give one face per window of three indices, in the listed order. Every number written
// names a line of the file: triangles holding the restart value or an index beyond the part's
// vertices are left out, and a part without a texture coordinate per vertex gets faces of
// positions only.
void ObjExport::writeFaces(TextOut& out, const Mesh* part, uint64_t v, uint64_t t) const
{
    if (part->type != MESH_TRIANGLES && part->type != MESH_TRIANGLE_STRIP)
        return;
    const size_t count = part->vertex.size();
    const bool textured = !part->tcoord.empty() && part->tcoord.size() / 2 >= count;
    auto corner = [&](uint32_t i) {
        out << " " << v + i;
        if (textured)
            out << "/" << t + i;
    };
    auto face = [&](uint32_t a, uint32_t b, uint32_t c) {
        if (a >= count || b >= count || c >= count)
            return;
        out << "f";
        corner(a);
        corner(b);
        corner(c);
        out << "\n";
    };
    forEachTriangle(part->type, part->index, Winding::Listed, face);
}

} // namespace

Outcome Mesh::saveOBJ(const QString& fileName)
{
    return ObjExport(this, fileName).run();
}
