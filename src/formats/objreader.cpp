#include "modelfiles.h"
#include "modelformats.h"
#include "modelreaders.h"
#include "objtext.h"
#include "regularfile.h"
#include "texturefiles.h"

#include "../mesh/mesh.h"
#include "../mesh/walk.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

constexpr uint32_t NO_TEXCOORD = std::numeric_limits<uint32_t>::max();

// One face corner: zero-based numbers into the lists read so far.
struct Corner
{
    uint32_t position;
    uint32_t texcoord; // NO_TEXCOORD when the corner has none
};

// The directory prefix that MTL files and texture names are relative to: the OBJ file name up
// to its last '/', or its last '\' when it has no '/'.
QString directoryPrefix(const QString& fileName)
{
    qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        slash = fileName.lastIndexOf(QLatin1Char('\\'));
    return fileName.left(slash + 1);
}

// Takes the next '/'-separated field of a face corner off `rest`; false when there is none.
bool nextField(std::string_view& rest, std::string_view& field)
{
    if (rest.data() == nullptr)
        return false;
    const char* p = rest.data();
    const char* end = p + rest.size();
    while (p < end && *p != '/')
        ++p;
    field = std::string_view(rest.data(), size_t(p - rest.data()));
    rest = p < end ? std::string_view(p + 1, size_t(end - p - 1)) : std::string_view();
    return true;
}

// Resolves an OBJ number against a list of `count` entries: 1 is the first entry, -1 the last
// one read so far. False for 0 and for numbers beyond the list.
bool resolve(int number, size_t count, uint32_t& index)
{
    const int64_t wanted = number > 0 ? int64_t(number) - 1 : int64_t(count) + number;
    if (number == 0 || wanted < 0 || uint64_t(wanted) >= count || wanted >= NO_TEXCOORD)
        return false;
    index = uint32_t(wanted);
    return true;
}

// The plain numbers of the common v, vt and f lines, read straight from the line, each digit
// once, with the results of objFloat() and objInt(). Anything else (exponents, '+', a tab inside
// a token, face numbers that are negative, zero or longer than nine digits, garbage) is not
// plain: such a line is read token by token, as it always is.
class PlainLine
{
public:
    explicit PlainLine(std::string_view line) : p(line.data()), end(line.data() + line.size()) {}

    bool number(float& value)
    {
        skipSpaces();
        return objdetail::readPlainDecimal(p, end, value) && tokenEnds();
    }

    // A face corner "p", "p/t", "p//n" or "p/t/n" with positive numbers (0 for no t); the normal
    // field is not read.
    bool corner(int& position, int& texcoord)
    {
        skipSpaces();
        if (!positive(position))
            return false;
        texcoord = 0;
        if (p < end && *p == '/') {
            ++p;
            if (p < end && *p != '/' && *p != ' ' && !positive(texcoord))
                return false;
            if (p < end && *p == '/')
                while (p < end && *p != ' ')
                    ++p;
        }
        return tokenEnds();
    }

    bool atEnd()
    {
        skipSpaces();
        return p == end;
    }

private:
    void skipSpaces()
    {
        while (p < end && *p == ' ')
            ++p;
    }
    bool tokenEnds() const { return p == end || *p == ' '; }
    bool positive(int& value)
    {
        uint64_t digits = 0;
        int count = 0;
        if (!objdetail::readDigits(p, end, 9, digits, count) || count == 0 || digits == 0)
            return false;
        value = int(digits);
        return true;
    }

    const char* p;
    const char* end;
};

// What a first look at the text finds: how many v and vt lines, and how many triangle corners
// the faces before the first object statement and after each one make. Lines are taken as they
// come between line feeds, so this is an estimate for the arrays to be sized by, no more.
struct ObjSizes
{
    size_t positions = 0;
    size_t texcoords = 0;
    std::vector<size_t> corners{0};
};

ObjSizes estimateSizes(const char* text, size_t size)
{
    ObjSizes sizes;
    const char* end = text + size;
    for (const char* p = text; p < end;) {
        const char* stop = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        stop = stop ? stop : end;
        while (p < stop && (*p == ' ' || *p == '\t'))
            ++p;
        const size_t length = size_t(stop - p);
        if (length >= 2 && p[1] == ' ') {
            if (p[0] == 'v') {
                ++sizes.positions;
            } else if (p[0] == 'f') {
                size_t tokens = 0;
                for (const char* c = p + 1; c < stop; ++c)
                    tokens += c[-1] == ' ' && *c != ' ';
                sizes.corners.back() += tokens >= 3 ? 3 * (tokens - 2) : 0;
            } else if (p[0] == 'o' || p[0] == 'g') {
                sizes.corners.push_back(0);
            }
        } else if (length >= 3 && p[0] == 'v' && p[1] == 't' && p[2] == ' ') {
            ++sizes.texcoords;
        }
        p = stop < end ? stop + 1 : end;
    }
    return sizes;
}

// The state of one import. Objects form a chain: each object statement that follows faces
// makes a new part, the only child of the part before it.
class ObjImport
{
public:
    ObjImport(Mesh* root, const QString& prefix, bool plainLines, bool normals)
        : part(root), folder(prefix), textures(prefix, false), quick(plainLines),
          withNormals(normals)
    {}

    // Acts on every line; false when no line was an OBJ statement at all.
    bool read(const char* text, size_t size);
    // Builds the part that the last faces belong to.
    void finish()
    {
        // The lists are not needed any more: their memory goes before the normals are made.
        positions = {};
        texcoords = {};
        buildPart();
    }
    size_t droppedFaces() const { return dropped; }

private:
    bool plainStatement(std::string_view line);
    bool statement(const std::vector<std::string_view>& t, std::string_view line);
    void reserveCorners();
    void object(std::string_view name);
    void readLibrary(const QString& path);
    void face(const std::vector<std::string_view>& t, std::string_view line);
    void addFace(bool valid);
    void buildPart();

    Mesh* part;
    QString folder;
    bool firstObject = true;
    std::vector<Vec3> positions;
    std::vector<float> texcoords; // u, v pairs as written in the file
    std::vector<Corner> faceCorners;
    TextureFiles textures;
    QSet<QString> libraries;           // read already, by canonical path
    QHash<QString, QString> materials; // material name -> the texture name it gives
    QString textureName;               // of the current material
    size_t dropped = 0;
    ObjSizes expected;
    size_t objectStatements = 0;
    bool quick;       // plain lines go the quick way
    bool withNormals; // the parts get their normals here (else the caller makes them)
};

bool ObjImport::read(const char* text, size_t size)
{
    expected = estimateSizes(text, size);
    positions.reserve(expected.positions);
    texcoords.reserve(2 * expected.texcoords);
    reserveCorners();
    bool any = false;
    ObjLineReader lines(text, size);
    while (lines.nextLine()) {
        if (quick && plainStatement(lines.line())) {
            any = true;
            continue;
        }
        lines.split();
        any = statement(lines.tokens(), lines.line()) || any;
    }
    return any;
}

// Room in the current part for the corners expected up to the next object statement.
void ObjImport::reserveCorners()
{
    if (objectStatements >= expected.corners.size())
        return;
    const size_t corners = part->vertex.size() + expected.corners[objectStatements];
    part->vertex.reserve(corners);
    part->tcoord.reserve(2 * corners);
}

// The common v, vt and f lines with plain numbers; false (nothing done) for any other line.
bool ObjImport::plainStatement(std::string_view line)
{
    if (line.size() < 2 || line[1] != ' ') {
        if (line.size() < 3 || line[0] != 'v' || line[1] != 't' || line[2] != ' ')
            return false;
        PlainLine numbers(line.substr(3));
        float u, v;
        if (!numbers.number(u) || !numbers.number(v))
            return false;
        texcoords.push_back(u);
        texcoords.push_back(v);
        return true;
    }
    PlainLine numbers(line.substr(2));
    if (line[0] == 'v') {
        Vec3 p;
        if (!numbers.number(p.x) || !numbers.number(p.y) || !numbers.number(p.z))
            return false;
        positions.push_back(p);
        return true;
    }
    if (line[0] != 'f')
        return false;
    faceCorners.clear();
    bool valid = true;
    while (!numbers.atEnd()) {
        int position, texcoord;
        if (!numbers.corner(position, texcoord))
            return false;
        Corner c{0, NO_TEXCOORD};
        valid = resolve(position, positions.size(), c.position) && valid;
        if (texcoord)
            valid = resolve(texcoord, texcoords.size() / 2, c.texcoord) && valid;
        faceCorners.push_back(c);
    }
    addFace(valid);
    return true;
}

// Returns whether the line is an OBJ statement with the tokens it needs.
bool ObjImport::statement(const std::vector<std::string_view>& t, std::string_view line)
{
    const std::string_view keyword = t[0];
    const size_t n = t.size();
    if (keyword == "v" && n >= 4) {
        positions.push_back({objFloat(t[1]), objFloat(t[2]), objFloat(t[3])});
    } else if (keyword == "vt" && n >= 3) {
        texcoords.push_back(objFloat(t[1]));
        texcoords.push_back(objFloat(t[2]));
    } else if (keyword == "f" && n >= 2) {
        face(t, line);
    } else if ((keyword == "o" || keyword == "g") && n >= 2) {
        object(t[1]);
    } else if (keyword == "usemtl" && n >= 2) {
        // An unknown material leaves the part without texture.
        textureName = materials.value(latin1(t[1]));
    } else if (keyword == "mtllib" && n >= 2) {
        for (size_t i = 1; i < n; ++i)
            readLibrary(folder + latin1(t[i]));
    } else {
        // Normals are always recomputed.
        return keyword == "vn" && n >= 4;
    }
    return true;
}

void ObjImport::object(std::string_view name)
{
    if (!part->vertex.empty()) {
        if (firstObject)
            part->name = QStringLiteral("default");
        buildPart();
        part->child = new Mesh;
        part = part->child;
    }
    part->name = latin1(name);
    firstObject = false;
    ++objectStatements;
    reserveCorners();
}

// Only the diffuse texture of each material matters; a material without one is not entered.
// A library that several statements name is read once.
void ObjImport::readLibrary(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    QByteArray text;
    if (canonical.isEmpty() || libraries.contains(canonical) || !readRegularFile(path, text))
        return;
    libraries.insert(canonical);
    ModelFiles::add(path);
    ObjLineReader lines(text.constData(), size_t(text.size()));
    QString material;
    while (lines.next()) {
        const std::vector<std::string_view>& t = lines.tokens();
        if (t.size() < 2)
            continue;
        if (t[0] == "newmtl")
            material = latin1(t[1]);
        else if (t[0] == "map_Kd")
            materials.insert(material, latin1(t[1]));
    }
}

// Cuts the face into a fan around its first corner, one vertex per corner, nothing shared;
// the v axis of the file is turned over. A face naming a vertex or texture coordinate that has
// not been read is left out whole.
void ObjImport::face(const std::vector<std::string_view>& t, std::string_view line)
{
    faceCorners.clear();
    bool valid = true;
    for (size_t i = 1; i < t.size(); ++i) {
        const std::string_view token = t[i];
        std::string_view field;
        std::string_view rest = token;
        nextField(rest, field);
        const int number = objInt(field);
        if (number <= 0)
            qDebug() << latin1(line) << " -> " << latin1(token) << " -> " << int64_t(number) - 1;
        Corner corner{0, NO_TEXCOORD};
        valid = resolve(number, positions.size(), corner.position) && valid;
        if (nextField(rest, field) && !field.empty())
            valid = resolve(objInt(field), texcoords.size() / 2, corner.texcoord) && valid;
        faceCorners.push_back(corner);
    }
    addFace(valid);
}

void ObjImport::addFace(bool valid)
{
    if (faceCorners.size() < 3)
        return;
    if (!valid) {
        ++dropped;
        return;
    }
    auto add = [&](const Corner& c) {
        part->vertex.push_back(positions[c.position]);
        const bool textured = c.texcoord != NO_TEXCOORD;
        const float* uv = textured ? &texcoords[2 * size_t(c.texcoord)] : nullptr;
        part->tcoord.push_back(textured ? uv[0] : 0.0f);
        part->tcoord.push_back(textured ? 1.0f - uv[1] : 0.0f);
    };
    for (size_t k = 2; k < faceCorners.size(); ++k) {
        add(faceCorners[0]);
        add(faceCorners[k - 1]);
        add(faceCorners[k]);
    }
}

// The corners are in order: the index list is 0, 1, 2, ...
void ObjImport::buildPart()
{
    part->type = MESH_TRIANGLES;
    // The arrays were sized from the first look; only a far-off estimate costs a copy.
    if (part->vertex.capacity() > part->vertex.size() + part->vertex.size() / 4 + 1024) {
        part->vertex.shrink_to_fit();
        part->tcoord.shrink_to_fit();
    }
    part->index.resize(part->vertex.size());
    std::iota(part->index.begin(), part->index.end(), 0u);
    if (withNormals)
        part->computeNormals();
    part->flag = SURFACE_DEFINED | SURFACE_LIGHTED | SURFACE_GOURAUD;
    const uint32_t texture = textureName.isEmpty() ? 0 : textures.load(textureName);
    part->tex.push_back(texture);
    if (texture != 0)
        part->flag |= SURFACE_TEXTURED;
}

Outcome readOBJText(Mesh& model, const uint8_t* data, size_t size, const QString& fileName,
                    bool quick, bool normals)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    ObjImport import(&model, directoryPrefix(fileName), quick, normals);
    if (!import.read(reinterpret_cast<const char*>(data), size)) {
        return Outcome::failed(
            Mesh::tr("\"%1\" is not an OBJ file: none of its lines is a vertex, face or object "
                     "statement.")
                .arg(shown));
    }
    import.finish();
    model.computeInfo();
    if (import.droppedFaces() > 0) {
        return Outcome::partial(Mesh::tr("\"%1\": %2 faces were left out because they name "
                                         "vertices or texture coordinates that the file does "
                                         "not have.")
                                    .arg(shown)
                                    .arg(import.droppedFaces()));
    }
    return Outcome::ok();
}

} // namespace

Outcome readOBJData(Mesh& model, const uint8_t* data, size_t size, const QString& fileName)
{
    return readOBJText(model, data, size, fileName, true, true);
}

Outcome readOBJDataByTokens(Mesh& model, const uint8_t* data, size_t size, const QString& fileName)
{
    return readOBJText(model, data, size, fileName, false, true);
}

Outcome readOBJGeometry(Mesh& model, const uint8_t* data, size_t size, const QString& fileName)
{
    return readOBJText(model, data, size, fileName, true, false);
}

void computeNormalsOfParts(Mesh& model)
{
    forEachPart(&model, [](Mesh* part) { part->computeNormals(); });
}

Outcome Mesh::loadOBJ(const QString& fileName)
{
    return loadModelFile(*this, fileName, *modelFormatNamed(QStringLiteral("obj")));
}
