#include "fileproblem.h"
#include "modelfiles.h"
#include "modelformats.h"
#include "modelreaders.h"
#include "objpieces.h"
#include "objplainlines.h"
#include "objtext.h"
#include "regularfile.h"
#include "texturefiles.h"

#include "../mesh/gpu.h"
#include "../mesh/mesh.h"
#include "../mesh/parallel.h"
#include "../mesh/walk.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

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

// Mesh::computeNormals() for a part whose index list is 0, 1, 2, ...: every vertex belongs to
// one triangle, so its normal is that triangle's, summed from zero and normalised as there.
// Each normal is written once, into memory that nothing filled before.
void computeTriangleNormals(Mesh& part)
{
    part.geometryChanged();
    const std::vector<Vec3>& v = part.vertex;
    std::vector<Vec3> normals;
    normals.reserve(v.size());
    for (size_t k = 0; k + 2 < v.size(); k += 3) {
        const Vec3 n = (v[k + 1] - v[k]).cross(v[k + 2] - v[k]).normalized();
        const Vec3 normal = (Vec3() + n).normalized();
        for (int corner = 0; corner < 3; ++corner)
            normals.push_back(normal);
    }
    part.normal = std::move(normals);
}

// Each window is cut into this many stretches, read side by side.
constexpr size_t STRETCHES_PER_WINDOW = 16;

// The state of one import. Objects form a chain: each object statement that follows faces
// makes a new part, the only child of the part before it.
class ObjImport
{
public:
    // With `plainLines`, each window of up to `window` bytes is read in stretches side by side;
    // else every line is read token by token.
    ObjImport(Mesh* root, const QString& prefix, size_t window, bool plainLines)
        : part(root), folder(prefix), textures(prefix, false),
          stretchBytes(std::max<size_t>(window / STRETCHES_PER_WINDOW, 1)), quick(plainLines)
    {
        // Before the windows are taken: these small blocks would keep the windows' memory
        // apart from the lists' once they are all freed.
        for (Window& each : windows)
            each.stretches.reserve(STRETCHES_PER_WINDOW + 1);
    }

    // Sizes the lists for a file of `size` bytes: generously, since memory that is reserved
    // but never written costs nothing, and a list that outgrows its room is copied.
    void expect(size_t size);
    // Reads every line of `text`, the next window of the file; with `more` (another window
    // follows), a last line that may go on is left for the next window. Returns the bytes read.
    // Read in stretches, a window is acted on while the next one is read, so its text must stay
    // as it is until then (a window without `more` is acted on at once).
    size_t read(const char* text, size_t size, bool more)
    {
        const size_t used = quick ? readStretches(text, size, more) : readLines(text, size, more);
        readSoFar += used;
        return used;
    }
    // Whether any line was an OBJ statement.
    bool anyStatement() const { return any; }
    // Builds the part that the last faces belong to.
    void finish()
    {
        // The lists are not needed any more: their memory goes before the normals are made
        // (assigning {} would keep it).
        for (Window& window : windows)
            window = Window();
        std::vector<Vec3>().swap(positions);
        std::vector<float>().swap(texcoords);
        buildPart();
    }
    size_t droppedFaces() const { return dropped; }
    QStringList missingTextures() const { return textures.missing(); }

private:
    size_t readLines(const char* text, size_t size, bool more);
    struct Window;
    size_t readStretches(const char* text, size_t size, bool more);
    void cut(Window& window, const char* text, size_t size);
    void apply(const Window& window);
    void apply(const PlainLines& stretch, const char* text, size_t offset);
    void addPlainFace(const uint32_t* corners, size_t count);
    bool statement(const std::vector<std::string_view>& t, std::string_view line);
    void reserveCorners(size_t corners);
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
    std::vector<std::string_view> tokens; // of the current line
    // A window read in stretches side by side.
    struct Window
    {
        const char* text = nullptr;
        size_t start = 0;                  // in the file
        std::vector<size_t> stretchStarts; // and the window's size
        std::vector<PlainLines> stretches; // their memory used again
    };
    // One read while the one before is acted on; their memory used again.
    Window windows[2];
    Window* readNext = &windows[0];
    Window* waiting = nullptr; // read, not yet acted on
    TextureFiles textures;
    QSet<QString> libraries;           // read already, by canonical path
    QHash<QString, QString> materials; // material name -> the texture name it gives
    QString textureName;               // of the current material
    size_t dropped = 0;
    size_t fileSize = 0;
    size_t readSoFar = 0; // bytes of the windows read
    size_t actingAt = 0;  // the end in the file of the line acted on
    size_t previousCorners = 0;
    bool any = false;
    size_t stretchBytes;
    bool quick; // plain lines go the quick way
};

// The fewest bytes of a file that give one position (or pair of texture coordinates), and one
// triangle corner, in files as modellers write them; fewer only cost a copy of a list.
constexpr size_t BYTES_PER_POSITION = 24;
constexpr size_t BYTES_PER_CORNER = 8;
// Below this, a list lives among other allocations rather than in a block of its own.
constexpr size_t SMALL_LIST_BYTES = size_t(64) << 10;

// The records of a stretch take about as many bytes as its text, less in large files (whose
// numbers are long); room for that is made for each stretch up front.
constexpr size_t RECORD_BYTES_PER_BYTE = 1;

void ObjImport::expect(size_t size)
{
    fileSize = size;
    // By this thread, before the lists: the threads that read the stretches then seldom take
    // memory of their own, and the records' memory, freed with the lists', serves the normals.
    if (quick) {
        for (Window& window : windows) {
            window.stretches.resize(std::min(size / stretchBytes + 1, STRETCHES_PER_WINDOW + 1));
            for (PlainLines& stretch : window.stretches)
                stretch.reserve(RECORD_BYTES_PER_BYTE * std::min(size, stretchBytes)
                                / sizeof(uint32_t));
        }
    }
    positions.reserve(size / BYTES_PER_POSITION);
    texcoords.reserve(2 * (size / BYTES_PER_POSITION));
    reserveCorners(size / BYTES_PER_CORNER);
}

size_t ObjImport::readLines(const char* text, size_t size, bool more)
{
    ObjLineReader lines(text, size, more);
    while (lines.nextLine()) {
        actingAt = readSoFar + lines.consumed();
        lines.split();
        any = statement(lines.tokens(), lines.line()) || any;
    }
    return lines.consumed();
}

// Reads the window in stretches side by side, while the window before is acted on; then acts
// on this one too when no other follows.
size_t ObjImport::readStretches(const char* text, size_t size, bool more)
{
    Window& window = *readNext;
    cut(window, text, size);
    const size_t count = window.stretchStarts.size() - 1;
    auto readStretch = [&](size_t k) {
        const size_t begin = window.stretchStarts[k];
        window.stretches[k].read(text + begin, window.stretchStarts[k + 1] - begin,
                                 more && k + 1 == count);
    };
    if (waiting) {
        ParallelWork reading(count, readStretch);
        apply(*waiting);
        reading.wait();
    } else {
        forEachInParallel(count, readStretch);
    }
    if (more) {
        waiting = &window;
        readNext = &window == &windows[0] ? &windows[1] : &windows[0];
    } else {
        waiting = nullptr;
        apply(window);
    }
    return count == 0 ? 0 : window.stretchStarts[count - 1] + window.stretches[count - 1].consumed;
}

// Cuts the text into stretches that end after a newline (every newline ends a line, however
// long the lines before it), the last one taking the rest.
void ObjImport::cut(Window& window, const char* text, size_t size)
{
    window.text = text;
    window.start = readSoFar;
    window.stretchStarts.clear();
    for (size_t begin = 0; begin < size;) {
        window.stretchStarts.push_back(begin);
        const void* newline = size - begin > stretchBytes
            ? std::memchr(text + begin + stretchBytes, '\n', size - begin - stretchBytes)
            : nullptr;
        begin = newline ? size_t(static_cast<const char*>(newline) - text) + 1 : size;
    }
    const size_t count = window.stretchStarts.size();
    window.stretchStarts.push_back(size);
    if (window.stretches.size() < count)
        window.stretches.resize(count);
}

// Acts on what the stretches of a window hold, in order.
void ObjImport::apply(const Window& window)
{
    for (size_t k = 0; k + 1 < window.stretchStarts.size(); ++k) {
        const size_t begin = window.stretchStarts[k];
        apply(window.stretches[k], window.text + begin, window.start + begin);
    }
}

// Acts on the lines of a stretch that starts `offset` bytes into the file, in their order.
void ObjImport::apply(const PlainLines& stretch, const char* text, size_t offset)
{
    auto number = [](uint32_t bits) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    const uint32_t* r = stretch.begin();
    const uint32_t* end = stretch.end();
    while (r < end) {
        const uint32_t head = *r++;
        switch (head & 3) {
        case PlainLines::POSITION:
            positions.push_back({number(r[0]), number(r[1]), number(r[2])});
            r += 3;
            break;
        case PlainLines::TEXCOORD:
            texcoords.push_back(number(r[0]));
            texcoords.push_back(number(r[1]));
            r += 2;
            break;
        case PlainLines::FACE:
            addPlainFace(r, head >> 2);
            r += 2 * size_t(head >> 2);
            break;
        default: {
            const std::string_view line(text + r[0], r[1]);
            actingAt = offset + r[2];
            splitTokens(line, tokens);
            any = statement(tokens, line) || any;
            r += 3;
        }
        }
    }
    any = any || stretch.anyPlain;
}

// addFace() for the `count` corners of a plain face, each a position's number and texture
// coordinates' (0 for none) as written.
void ObjImport::addPlainFace(const uint32_t* corners, size_t count)
{
    if (count < 3)
        return;
    const size_t texcoordCount = texcoords.size() / 2;
    for (size_t k = 0; k < count; ++k) {
        if (corners[2 * k] > positions.size() || corners[2 * k + 1] > texcoordCount) {
            ++dropped;
            return;
        }
    }
    auto add = [&](const uint32_t* c) {
        part->vertex.push_back(positions[c[0] - 1]);
        const float* uv = c[1] ? &texcoords[2 * size_t(c[1] - 1)] : nullptr;
        part->tcoord.push_back(uv ? uv[0] : 0.0f);
        part->tcoord.push_back(uv ? 1.0f - uv[1] : 0.0f);
    };
    for (size_t k = 2; k < count; ++k) {
        add(corners);
        add(corners + 2 * (k - 1));
        add(corners + 2 * k);
    }
}

// Room in the current part for `corners` corners.
void ObjImport::reserveCorners(size_t corners)
{
    part->vertex.reserve(corners);
    part->tcoord.reserve(2 * corners);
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
    // A piece of a unit's tree is a part of its own, also without faces (an emit point).
    ObjPieces::Piece piece;
    if (!part->vertex.empty() || ObjPieces::parse(part->name, piece)) {
        if (firstObject)
            part->name = QStringLiteral("default");
        previousCorners = part->vertex.size();
        buildPart();
        part->child = new Mesh;
        part = part->child;
    }
    part->name = latin1(name);
    firstObject = false;
    // Room for what the rest of the file could hold, but not more than twice what the part
    // before took: in a file of many small objects, room reserved for each would be touched
    // by the small lists that come after it.
    const size_t left = (fileSize - std::min(fileSize, actingAt)) / BYTES_PER_CORNER;
    reserveCorners(std::min(left, 2 * previousCorners));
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
    // The room reserved beyond the corners was never written: in a large block of its own it
    // takes no memory, and the arrays are not copied to fit. A small list's room lies among
    // other allocations, which would soon touch it, and it is cheap to fit.
    if (part->vertex.capacity() * sizeof(Vec3) < SMALL_LIST_BYTES) {
        part->vertex.shrink_to_fit();
        part->tcoord.shrink_to_fit();
    }
    // Written once, not zero-filled first.
    part->index.reserve(part->vertex.size());
    for (uint32_t i = 0; i < uint32_t(part->vertex.size()); ++i)
        part->index.push_back(i);
    part->flag = SURFACE_DEFINED | SURFACE_LIGHTED | SURFACE_GOURAUD;
    const uint32_t texture = textureName.isEmpty() ? 0 : textures.load(textureName);
    part->tex.push_back(texture);
    if (!textureName.isEmpty())
        part->texSource = {{textureName, Gpu::current()->textureStamp(texture)}};
    if (texture != 0)
        part->flag |= SURFACE_TEXTURED;
}

Outcome finishImport(Mesh& model, ObjImport& import, const QString& fileName)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    if (!import.anyStatement()) {
        return Outcome::failed(
            Mesh::tr("\"%1\" is not an OBJ file: none of its lines is a vertex, face or object "
                     "statement.")
                .arg(shown));
    }
    import.finish();
    ObjPieces::restore(model);
    model.computeInfo();
    Outcome outcome = import.droppedFaces() == 0
        ? Outcome::ok()
        : Outcome::partial(Mesh::tr("\"%1\": %2 faces were left out because they name vertices "
                                    "or texture coordinates that the file does not have.")
                               .arg(shown)
                               .arg(import.droppedFaces()));
    return std::move(outcome).withMissingTextures(import.missingTextures());
}

Outcome readOBJText(Mesh& model, const uint8_t* data, size_t size, const QString& fileName,
                    bool quick)
{
    ObjImport import(&model, directoryPrefix(fileName), OBJ_WINDOW_BYTES, quick);
    import.expect(size);
    // A window at a time, as from a device: what the stretches hold stays that small.
    const char* text = reinterpret_cast<const char*>(data);
    for (size_t done = 0; done < size;) {
        const size_t window = std::min(size - done, OBJ_WINDOW_BYTES);
        done += import.read(text + done, window, done + window < size);
    }
    return finishImport(model, import, fileName);
}

// The normals made once the model is whole, as on every load (after the pieces' offsets moved
// the parts' vertices).
Outcome withNormals(Mesh& model, Outcome outcome)
{
    if (!outcome.isFailed())
        computeNormalsOfParts(model);
    return outcome;
}

} // namespace

Outcome readOBJDevice(Mesh& model, QIODevice& device, const QString& fileName, size_t window)
{
    const size_t size = size_t(std::max<qint64>(device.size(), 0));
    // Stretches of the size the window would have: a small file is read by one thread.
    ObjImport import(&model, directoryPrefix(fileName), window, true);
    // No larger than the file (a small file needs no large buffer), but with room for a whole
    // line (a line has 1023 bytes at most) past what is left of the one before.
    window = std::max<size_t>(std::min(window, size + 1), 2048);
    // Two buffers: one is read into while the window in the other is acted on. Not cleared
    // first: only what is read into them is ever looked at. Taken before the lists and given
    // back before the part is built: next to the lists that go first, their memory then serves
    // the normals.
    std::unique_ptr<char[]> buffers[2] = {std::unique_ptr<char[]>(new char[window]),
                                          std::unique_ptr<char[]>(new char[window])};
    import.expect(size);
    char* buffer = buffers[0].get();
    size_t kept = 0; // the start of a line that goes on in the next window
    for (;;) {
        const qint64 got = device.read(buffer + kept, qint64(window - kept));
        if (got < 0)
            return Outcome::failed(cannotReadMessage(fileName, device.errorString()));
        const size_t filled = kept + size_t(got);
        const bool last = got == 0;
        const size_t used = import.read(buffer, filled, !last);
        if (last)
            break;
        kept = filled - used;
        char* next = buffer == buffers[0].get() ? buffers[1].get() : buffers[0].get();
        std::memcpy(next, buffer + used, kept);
        buffer = next;
    }
    for (std::unique_ptr<char[]>& each : buffers)
        each.reset();
    return finishImport(model, import, fileName);
}

Outcome readOBJData(Mesh& model, const uint8_t* data, size_t size, const QString& fileName)
{
    return withNormals(model, readOBJText(model, data, size, fileName, true));
}

Outcome readOBJDataByTokens(Mesh& model, const uint8_t* data, size_t size, const QString& fileName)
{
    return withNormals(model, readOBJText(model, data, size, fileName, false));
}

Outcome readOBJGeometry(Mesh& model, const uint8_t* data, size_t size, const QString& fileName)
{
    return readOBJText(model, data, size, fileName, true);
}

void computeNormalsOfParts(Mesh& model)
{
    forEachPart(&model, [](Mesh* part) { computeTriangleNormals(*part); });
}

Outcome Mesh::loadOBJ(const QString& fileName)
{
    return loadModelFile(*this, fileName, *modelFormatNamed(QStringLiteral("obj")));
}
