/*
 * Tests how S3O unit models are read, written and read back, first on byte buffers laid out here
 * and then on the files of a corpus folder. FixtureWriter turns a list of Piece values into a
 * Fixture, whose named offsets and written values let a test damage one field at a time. Small
 * helpers build Mesh trees and images, decode the bytes of written files without the reader under
 * test, and compare two trees. The tests work on the one shared root mesh, on the current GPU's
 * textures and on the ModelFiles record, so init() clears the root and the record before each
 * test.
 */
#include "support/corpus.h"
#include "support/readercheck.h"

#include "formats/datafolder.h"
#include "formats/imagefile.h"
#include "formats/modelfiles.h"
#include "formats/modelreaders.h"
#include "formats/objexport.h"
#include "formats/texturelookup.h"
#include "mesh/memorygpu.h"
#include "mesh/mesh.h"
#include "mesh/triangles.h"
#include "mesh/walk.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// One piece of a fixture file, with its values as the file stores them.
struct Piece
{
    QByteArray name;
    // In file units, which are twice the mesh's: {2, 4, 6} here is read as Vec3(1, 2, 3). The same
    // holds for `positions`, but not for normals and texture coordinates.
    Vec3 pos;
    std::vector<Vec3> positions;
    // In a strip piece -1 is a restart. In other pieces it is an invalid index, which
    // corruptFiles() relies on.
    std::vector<int32_t> indices;
    // The values the tests use are 0 for triangles, 1 for a strip and 2 for quads. Another number
    // is read as triangles, as the "unknown primitive" row checks.
    int32_t primitive = 0;
    std::vector<size_t> children; // places in the piece list, in file order
};

// Vertex k of every fixture piece has this normal and these texture coordinates.
Vec3 fixtureNormal(size_t k)
{
    // Both this and the coordinates below are exact in a float and differ from vertex to vertex,
    // so tests can compare them with == and notice vertices that changed places. The normals are
    // not of unit length, which also shows that reading does not normalise them.
    return Vec3(0.5f * float(k), 1.0f, -1.0f);
}
float fixtureU(size_t k)
{
    return 0.125f * float(k);
}
float fixtureV(size_t k)
{
    return 1.0f - 0.25f * float(k);
}

// An S3O file laid out as many real ones are: header, then each piece in list order
// (record, name, children table, vertices, indices), the texture names last. `field` gives
// where each field lies ("<piece>.childCount", "header.root", ...), `value` the offsets and
// counts written ("<piece>.record", "<piece>.vertexCount", "size").
struct Fixture
{
    std::vector<uint8_t> bytes;
    QHash<QString, size_t> field;
    QHash<QString, qint64> value;

    // Writes four bytes, lowest first, whatever the host's byte order. Going through uint32_t
    // keeps the shifts well defined for negative values, so -1 becomes four FF bytes. The buffer
    // is not grown: `at` + 4 must lie within `bytes`. The maps are left alone, so after a test
    // damages a field `value` still holds what was first written.
    void put(size_t at, int32_t v)
    {
        const uint32_t u = uint32_t(v);
        for (int k = 0; k < 4; ++k)
            bytes[at + size_t(k)] = uint8_t(u >> (8 * k));
    }
};

// The header's radius, height and midpoint x, y, z of every fixture file.
constexpr float headerValues[5] = {40.0f, 12.0f, 2.0f, 8.0f, -4.0f};

// The reader halves the header's five values as it does positions, so the expected radius is 20,
// the height 6 and the midpoint (1, 4, -2).
UnitBounds validFileBounds()
{
    return {headerValues[0] / 2, headerValues[1] / 2,
            Vec3(headerValues[2], headerValues[3], headerValues[4]) / 2};
}

// Lays out one file in two passes: the first finds where each record starts, the second fills the
// records in. Child tables refer to records that come later in the list, so no record can be
// written before all the offsets are known.
class FixtureWriter
{
public:
    // Needs at least one piece, since the header's root offset is that of the first. Of the
    // textures only the first two are written, the header having two slots.
    Fixture write(const std::vector<Piece>& pieces, const QList<QByteArray>& textures)
    {
        std::vector<size_t> record;
        // The header takes 52 bytes, and so does the fixed part of a record.
        size_t at = 52;
        for (const Piece& p : pieces) {
            record.push_back(at);
            // This sum must match the layout in writePiece(), or records would overwrite each
            // other. In validFile() base takes 52 + 5 + 12 + 96 + 12 = 177 bytes, so A's record
            // starts at 52 + 177 = 229. Nothing is padded, so tables can start at odd offsets and
            // a reader cannot count on alignment.
            at += 52 + size_t(p.name.size()) + 1 + 4 * p.children.size() + 32 * p.positions.size()
                + 4 * p.indices.size();
        }
        // Zero filling also supplies the NUL after each piece name and the header and record
        // fields that are not written below.
        out.bytes.assign(at, 0);
        // The 12 bytes are the 11 letters and their NUL.
        std::memcpy(out.bytes.data(), "Spring unit", 12);
        mark("header.magic8", 8, 0x0074696E); // "nit" and the NUL
        mark("header.root", 36, int32_t(record[0]));
        // Radius, height and midpoint, as a game's tools would have set them.
        for (int k = 0; k < 5; ++k)
            f32(size_t(16 + 4 * k), headerValues[k]);
        for (int k = 0; k < 2; ++k) {
            // A slot without a texture gets offset 0. An empty name in the list is something else:
            // it gets a real offset that points at a lone NUL.
            const bool present = k < textures.size();
            // The offset is taken before text() appends the name, so it is the place where the
            // name will start. In validFile() the pieces end at 1137, which gives t0.png offset
            // 1137, t1.png offset 1144 and the file a size of 1151.
            mark(QStringLiteral("header.tex%1").arg(k + 1), size_t(44 + 4 * k),
                 present ? int32_t(out.bytes.size()) : 0);
            if (present)
                text(textures[k]);
        }
        for (size_t i = 0; i < pieces.size(); ++i)
            writePiece(pieces[i], record, i);
        // Taken after the names are appended, so that cases based on "size" start from the true
        // end of the file.
        out.value.insert(QStringLiteral("size"), qint64(out.bytes.size()));
        return out;
    }

private:
    // Keeps the place and the value under one name, which is what lets corruptFiles() address a
    // field by its text. A name used twice keeps its last entry only, so pieces whose fields a
    // test looks up need names of their own.
    void mark(const QString& name, size_t at, int32_t v)
    {
        out.field.insert(name, at);
        out.value.insert(name, v);
        out.put(at, v);
    }
    void text(const QByteArray& t)
    {
        out.bytes.insert(out.bytes.end(), t.begin(), t.end());
        out.bytes.push_back(0);
    }
    // Copies the float's bits into an integer so that it goes through put() and gets the same byte
    // order. Floats are not entered in the maps, so no corrupt case can name them.
    void f32(size_t at, float f)
    {
        int32_t bits;
        std::memcpy(&bits, &f, 4);
        out.put(at, bits);
    }
    // For base in validFile() the record is at 52, the children table at 109, the vertices at 121
    // and the indices at 217, and the 12 index bytes end at 229, where A begins.
    void writePiece(const Piece& p, const std::vector<size_t>& record, size_t i)
    {
        const QString n = QString::fromLatin1(p.name);
        const size_t r = record[i];
        const size_t children = r + 52 + size_t(p.name.size()) + 1;
        const size_t vertices = children + 4 * p.children.size();
        const size_t indices = vertices + 32 * p.positions.size();
        // Only a value, with no field: it serves as a target for child offsets, as in the cycle
        // and shared child cases.
        out.value.insert(n + ".record", qint64(r));
        mark(n + ".name", r, int32_t(r + 52));
        mark(n + ".childCount", r + 4, int32_t(p.children.size()));
        mark(n + ".childTable", r + 8, int32_t(children));
        mark(n + ".vertexCount", r + 12, int32_t(p.positions.size()));
        mark(n + ".vertexTable", r + 16, int32_t(vertices));
        mark(n + ".primitive", r + 24, p.primitive);
        mark(n + ".indexCount", r + 28, int32_t(p.indices.size()));
        mark(n + ".indexTable", r + 32, int32_t(indices));
        f32(r + 40, p.pos.x);
        f32(r + 44, p.pos.y);
        f32(r + 48, p.pos.z);
        std::memcpy(out.bytes.data() + r + 52, p.name.constData(), size_t(p.name.size()));
        // Piece::children holds places in the list, and the file wants byte offsets, which
        // `record` translates.
        for (size_t k = 0; k < p.children.size(); ++k)
            mark(n + ".child" + QString::number(k), children + 4 * k,
                 int32_t(record[p.children[k]]));
        for (size_t k = 0; k < p.positions.size(); ++k) {
            // A vertex takes 32 bytes: three floats of position, three of normal and two of
            // texture coordinates.
            const size_t v = vertices + 32 * k;
            const Vec3 normal = fixtureNormal(k);
            const float fields[8] = {p.positions[k].x, p.positions[k].y, p.positions[k].z,
                                     normal.x,         normal.y,         normal.z,
                                     fixtureU(k),      fixtureV(k)};
            for (int f = 0; f < 8; ++f)
                f32(v + size_t(4 * f), fields[f]);
        }
        for (size_t k = 0; k < p.indices.size(); ++k)
            mark(n + ".index" + QString::number(k), indices + 4 * k, p.indices[k]);
    }

    // The maps are not cleared by write(), so a writer is good for one file. fixture() makes a new
    // one for each call.
    Fixture out;
};

Fixture fixture(const std::vector<Piece>& pieces, const QList<QByteArray>& textures = {})
{
    return FixtureWriter().write(pieces, textures);
}

// Point k is (k, 2k, -k). They all lie on one line, so faces over them have no area. The tests
// that use them compare indices and stored values, for which it is enough that the points differ.
std::vector<Vec3> points(size_t count)
{
    std::vector<Vec3> p;
    for (size_t k = 0; k < count; ++k)
        p.push_back(Vec3(float(k), 2.0f * float(k), -float(k)));
    return p;
}

// The file every corrupt case is derived from:
//
//   base (triangles) -- A (quads) -- D
//                    -- B (strip)
//                    -- C (triangles)
//
// with the two textures t0.png and t1.png.
Fixture validFile()
{
    return fixture({{"base", {2, 4, 6}, points(3), {0, 1, 2}, 0, {1, 2, 3}},
                    {"A", {}, points(4), {0, 1, 2, 3}, 2, {4}},
                    {"B", {}, points(4), {0, 1, 2, -1, 1, 2, 3}, 1, {}},
                    {"C", {}, points(8), {0, 1, 2, 5, 6, 7}, 0, {}},
                    {"D", {}, points(3), {2, 1, 0}, 0, {}}},
                   {"t0.png", "t1.png"});
}

// The application's one shared mesh. What a test leaves in it stays until init() or the next load
// clears it.
Mesh& root()
{
    return *Mesh::instance();
}

int textureCount()
{
    // The cast is unchecked and holds only while the current GPU is a MemoryGpu.
    return static_cast<MemoryGpu*>(Gpu::current())->textureCount();
}

// Runs the reader straight on a buffer, without loadS3O()'s file handling. The buffer is given the
// path of a model.s3o in `folder`, and textures are looked up from there. A test that wants its
// textures found must therefore pass the folder that holds them.
Outcome read(const std::vector<uint8_t>& bytes, const QString& folder = QString())
{
    root().clearModel();
    return readS3OData(root(), bytes.data(), bytes.size(),
                       QDir(folder).filePath(QStringLiteral("model.s3o")));
}

// Follows `child` to the first child and `next` through its siblings, so the list has the order in
// which the parts are linked.
QList<Mesh*> childList(const Mesh* part)
{
    QList<Mesh*> list;
    for (Mesh* c = part->child; c; c = c->next)
        list.append(c);
    return list;
}

QStringList childNames(const Mesh* part)
{
    QStringList names;
    for (const Mesh* c : childList(part))
        names.append(c->name);
    return names;
}

QStringList preOrderNames(Mesh* first)
{
    QStringList names;
    forEachPart(first, [&](Mesh* p) { names.append(p->name); });
    return names;
}

// Counts `first` itself, so an empty root gives 1 and not 0.
int partCount(Mesh* first)
{
    int count = 0;
    forEachPart(first, [&](Mesh*) { ++count; });
    return count;
}

// The triangles a part draws, degenerate ones left out: what a strip's repeated restarts
// cannot change.
std::vector<std::array<uint32_t, 3>> drawnTriangles(const Mesh& part)
{
    // Two triangles with the same corners in another order compare as different, so a change of
    // winding is noticed.
    std::vector<std::array<uint32_t, 3>> list;
    forEachTriangle(part.type, part.index, Winding::Drawn, [&](uint32_t a, uint32_t b, uint32_t c) {
        if (a != b && b != c && a != c)
            list.push_back({a, b, c});
    });
    return list;
}

// The triangles of a strip as a file gives them: each restart starts a new strip, whose first
// triangle keeps its corners' order; degenerate ones left out.
std::vector<std::array<uint32_t, 3>> fileStripTriangles(const std::vector<int32_t>& file)
{
    // For {0, 1, 2, 3} this gives {0, 1, 2} and then {2, 1, 3}, each odd triangle having its first
    // two corners swapped. It is worked out from the file's indices alone, so it can serve as the
    // expected value for what the reader produced.
    std::vector<std::array<uint32_t, 3>> list;
    size_t start = 0;
    for (size_t k = 0; k < file.size(); ++k) {
        // The parity is counted from `start`. In {0, 1, 2, -1, 3, 4, 5} the restart sets it to 4,
        // so the triangle that ends at place 6 has (6 - 2 - 4) % 2 = 0 and keeps its order as {3,
        // 4, 5}.
        if (file[k] == -1) {
            start = k + 1;
            continue;
        }
        // A triangle needs two earlier indices of the same piece of strip. Since `start` is never
        // below 0, this also keeps k - 2 from going below the first index.
        if (k < start + 2 || file[k - 1] == -1 || file[k - 2] == -1)
            continue;
        const uint32_t a = uint32_t(file[k - 2]), b = uint32_t(file[k - 1]), c = uint32_t(file[k]);
        if (a != b && b != c && a != c)
            list.push_back((k - 2 - start) % 2 ? std::array<uint32_t, 3>{b, a, c}
                                               : std::array<uint32_t, 3>{a, b, c});
    }
    return list;
}

// Equal floats, a NaN matching a NaN: real files hold NaN normals.
bool sameFloats(const float* a, const float* b, size_t count)
{
    for (size_t k = 0; k < count; ++k)
        if (!(a[k] == b[k] || (std::isnan(a[k]) && std::isnan(b[k]))))
            return false;
    return true;
}

bool sameVectors(const std::vector<Vec3>& a, const std::vector<Vec3>& b)
{
    // Reads the vectors as one run of floats, which needs Vec3 to be x, y and z next to each other
    // with no padding. The sizes are compared first so that neither run is read past its end, and
    // empty vectors are settled before data() is dereferenced.
    return a.size() == b.size()
        && (a.empty() || sameFloats(&a.data()->x, &b.data()->x, 3 * a.size()));
}

bool sameGeometry(const Mesh& a, const Mesh& b)
{
    // Triangle lists must match index for index. Strips are compared by what they draw, so two
    // ways of padding a restart count as equal. sameIndexLists() is the stricter check.
    const bool sameIndices =
        a.type == MESH_TRIANGLES ? a.index == b.index : drawnTriangles(a) == drawnTriangles(b);
    // The coordinate counts are compared before the values, so sameFloats() is never given a
    // length that one side lacks. Textures and surface flags do not take part.
    return a.name == b.name && sameFloats(&a.pos.x, &b.pos.x, 3) && a.type == b.type
        && sameVectors(a.vertex, b.vertex) && sameVectors(a.normal, b.normal)
        && a.tcoord.size() == b.tcoord.size()
        && sameFloats(a.tcoord.data(), b.tcoord.data(), a.tcoord.size()) && sameIndices;
}

// Whether the tree below `after` is the tree below `before`, in the same order.
bool sameTree(Mesh* before, Mesh* after)
{
    // A stack of pairs stands in for recursion, so deep trees do not use up the call stack.
    // Siblings of the two starting parts are not compared, so a model with several top-level parts
    // needs a common parent, as roundTrip() gives it.
    std::vector<std::pair<Mesh*, Mesh*>> pending{{before, after}};
    while (!pending.empty()) {
        // The pair is copied out, because a reference into the vector would dangle after
        // pop_back().
        const auto [a, b] = pending.back();
        pending.pop_back();
        if (!sameGeometry(*a, *b))
            return false;
        const QList<Mesh*> ca = childList(a), cb = childList(b);
        // Checked before the pairing below, which would otherwise index past the end of the
        // shorter list.
        if (ca.size() != cb.size())
            return false;
        for (qsizetype k = 0; k < ca.size(); ++k)
            pending.push_back({ca[k], cb[k]});
    }
    return true;
}

// Moves a model's content and tree from one part to another.
// Detaches a loaded model from the root so that another can be loaded beside it.
std::unique_ptr<Mesh> takeModel()
{
    auto model = std::make_unique<Mesh>();
    model->takeContents(root());
    return model;
}

// A check that fails here marks the test as failed but returns only from this helper, so the
// calling test still runs on. The same is true of checks inside the lambdas given to
// forEachPart().
void writeFile(const QString& path, const Fixture& f)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const qint64 size = qint64(f.bytes.size());
    QCOMPARE(file.write(reinterpret_cast<const char*>(f.bytes.data()), size), size);
}

// Visits the vertices of the tree from `first` in model space: its parts' positions and their
// ancestors' added.
template <class Visit>
void forEachModelVertex(const Mesh* first, Visit&& visit)
{
    // Siblings of `first` are visited too, so the whole model is covered when it has several
    // top-level parts. The stack holds each part with the sum of its ancestors' positions, without
    // its own.
    std::vector<std::pair<const Mesh*, Vec3>> pending{{first, Vec3()}};
    while (!pending.empty()) {
        const auto [part, above] = pending.back();
        pending.pop_back();
        const Vec3 origin = above + part->pos;
        for (const Vec3& v : part->vertex)
            visit(origin + v);
        // A child is placed relative to this part, so it gets `origin`. A sibling shares this
        // part's parent and so gets `above`. Handing `origin` to the sibling would shift it by
        // this part's own position.
        if (part->child)
            pending.push_back({part->child, origin});
        if (part->next)
            pending.push_back({part->next, above});
    }
}

// A file that cannot be opened gives an empty array, which i32At() then reads as zeros.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An offset outside the file gives 0, so a wrong offset ends in a failed comparison and not in a
// read past the buffer. memcpy is used because the offsets need not be aligned. It takes the bytes
// in the host's order, which agrees with the file on a little-endian machine.
int32_t i32At(const QByteArray& bytes, qsizetype at)
{
    int32_t v = 0;
    if (at >= 0 && at + 4 <= bytes.size())
        std::memcpy(&v, bytes.constData() + at, 4);
    return v;
}

float f32At(const QByteArray& bytes, qsizetype at)
{
    const int32_t bits = i32At(bytes, at);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Takes the bytes up to the next NUL. The offset has to lie inside the file. A name that runs to
// the last byte still ends, since QByteArray keeps a NUL behind its data.
QByteArray stringAt(const QByteArray& bytes, qsizetype at)
{
    return QByteArray(bytes.constData() + at);
}

// A record of a written file: its name, children and the record offsets of the children.
struct WrittenPiece
{
    QByteArray name;
    QList<int32_t> children;
    Vec3 pos;
};

// Works on the raw bytes, so that a mistake shared by the reader and the writer cannot hide
// itself. Positions come back in file units.
WrittenPiece pieceAt(const QByteArray& bytes, int32_t record)
{
    WrittenPiece p{
        stringAt(bytes, i32At(bytes, record)),
        {},
        Vec3(f32At(bytes, record + 40), f32At(bytes, record + 44), f32At(bytes, record + 48))};
    const int32_t table = i32At(bytes, record + 8);
    for (int32_t k = 0; k < i32At(bytes, record + 4); ++k)
        p.children.append(i32At(bytes, table + 4 * k));
    return p;
}

// The channels depend on x, y and `seed`, and the alpha on x + y. A picture that was turned over,
// mixed up with another slot's or stripped of its alpha therefore no longer compares equal.
QImage testImage(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 40 + seed, y * 50, seed * 3, 255 - x - y));
    return image;
}

uint32_t textureOf(const QImage& image)
{
    return Gpu::current()->createTexture(image);
}

// The caller owns the new part until it is linked into a tree or given to setRoot(). The positions
// are in mesh units, so a saved file holds twice these values.
Mesh* part(const QString& name, const Vec3& pos, std::vector<Vec3> vertex)
{
    auto* p = new Mesh;
    p->name = name;
    p->pos = pos;
    // Runs before `vertex` is moved from, because afterwards its size would no longer be the
    // vertex count.
    for (size_t k = 0; k < vertex.size(); ++k) {
        p->normal.push_back(fixtureNormal(k));
        p->tcoord.push_back(fixtureU(k));
        p->tcoord.push_back(fixtureV(k));
    }
    p->vertex = std::move(vertex);
    // Four vertices give {0, 1, 2, 1, 2, 3}. Written as k + 2 < size so that nothing wraps: a part
    // of one vertex, as headerValuesComputed() makes, simply gets no triangles.
    for (uint32_t k = 0; k + 2 < p->vertex.size(); ++k)
        p->index.insert(p->index.end(), {k, k + 1, k + 2});
    return p;
}

// Makes `p` the content of the root and deletes it.
void setRoot(Mesh* p)
{
    // Takes over the children and siblings linked to `p` as well, after which `p` is an empty
    // shell. Parts hung on the root after this call are not covered by the computeInfo() below, so
    // some tests call it again.
    root().takeContents(*p);
    delete p;
    root().computeInfo();
}

// A model with two top-level parts; A has the children A1 (a strip with a restart) and A2.
Mesh* roundTripModel()
{
    Mesh* a = part("A", {1, 2, 3}, points(4));
    Mesh* a1 = part("A1", {0, 0.5f, 0}, points(6));
    a1->type = MESH_TRIANGLE_STRIP;
    // The form the reader gives {0, 1, 2, -1, 3, 4, 5}: the restart doubled and the index after it
    // repeated.
    a1->index = {0, 1, 2, MESH_RESTART, MESH_RESTART, 3, 3, 4, 5};
    a->child = a1;
    a1->next = part("A2", {-1, 0, 0}, points(3));
    a->next = part("B", {0, 0, -2}, points(5));
    a->next->child = part("B1", {0, 3, 0}, points(4));
    return a;
}

// The texture names of an S3O file's header, up to the last one it names; an empty name for a
// slot it leaves out.
QList<QByteArray> textureNames(const QByteArray& bytes)
{
    // An offset of 0 means that the slot names nothing. Only empty names at the end are dropped: a
    // file that names just its second texture gives an empty name and then that one, so places in
    // the list are still slot numbers.
    QList<QByteArray> names;
    for (const int field : {44, 48})
        names.append(i32At(bytes, field) > 0 ? stringAt(bytes, i32At(bytes, field)) : QByteArray());
    while (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    return names;
}

// Whether every part of the two trees holds the same index list, strip restarts included.
bool sameIndexLists(Mesh* a, Mesh* b)
{
    // The lists of the first tree are gathered in visiting order and used up while the second is
    // walked. `k` stops a second tree with more parts from reading past the list, and the last
    // comparison catches one with fewer.
    std::vector<std::vector<uint32_t>> lists;
    forEachPart(a, [&](Mesh* p) { lists.push_back(p->index); });
    size_t k = 0;
    bool same = true;
    forEachPart(b, [&](Mesh* p) { same = same && k < lists.size() && lists[k++] == p->index; });
    return same && k == lists.size();
}

// The images of the textures an S3O file names that can be found and read, in header order.
QList<QImage> readableTextures(const QString& file)
{
    // Goes from the file's bytes to the pictures by the texture lookup and the image reader,
    // without loading a model, so corpus() has something to hold the loaded textures against.
    // Names that lead to no readable image are passed over, so places in the result are not slot
    // numbers.
    const QByteArray bytes = fileBytes(file);
    QList<QImage> images;
    for (const int field : {44, 48}) {
        const int32_t offset = i32At(bytes, field);
        if (offset <= 0)
            continue;
        const QString found = findTextureFile(QString::fromLatin1(stringAt(bytes, offset)),
                                              QFileInfo(file).path(), true);
        const QImage image = found.isEmpty() ? QImage() : readImageFile(found);
        // As the game shows them: DDS pictures turned over, the others as they look.
        if (!image.isNull())
            images.append(found.endsWith(".dds", Qt::CaseInsensitive) ? image.mirrored() : image);
    }
    return images;
}

} // namespace

// S3O import and export.
class TestS3O : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // The folder lives as long as the test object, and the files that tests write stay in it.
    // Names that stand for absent files, such as missing.s3o, none.png, absent.png or gone.dds,
    // must therefore not be written by any test.
    QString path(const QString& name) const { return dir.filePath(name); }

    // The sizes differ, 4 by 2 and 3 by 5, so a texture's width alone tells which of the two was
    // loaded.
    void writeImages()
    {
        QVERIFY(testImage(4, 2, 1).save(path("t0.png")));
        QVERIFY(testImage(3, 5, 2).save(path("t1.png")));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        writeImages();
    }

    // QtTest calls this before every test function and again for each data row, so a row starts
    // with an empty root and an empty record of files.
    void init()
    {
        root().clearModel();
        ModelFiles::reset();
    }

    void readsTheValidFile()
    {
        writeFile(path("valid.s3o"), validFile());
        // Has to be connected before the load, since a spy counts only what is emitted after it
        // was made.
        QSignalSpy loaded(&root(), &Mesh::loaded);
        QVERIFY(root().loadS3O(path("valid.s3o")).isOk());
        // Once, when the new model is in place.
        QCOMPARE(loaded.count(), 1);
        // The file's first piece becomes the root mesh itself and not a child of it, and its
        // position (2, 4, 6) is halved.
        QCOMPARE(root().name, QStringLiteral("base"));
        QCOMPARE(root().pos, Vec3(1, 2, 3));
        QCOMPARE(partCount(&root()), 5);
        QCOMPARE(root().nbSubObj, 5);
        // Textured, every part draws with our unit program from the data folder.
        QFile program(dataFile(QStringLiteral("shaders/s3ounit.frag")));
        QVERIFY(program.open(QIODevice::ReadOnly));
        const QString fragment = QString::fromLatin1(program.readAll());
        forEachPart(&root(), [&](Mesh* p) {
            QCOMPARE(p->flag, 285u | SURFACE_GLSL);
            QCOMPARE(p->fragmentProgram, fragment);
            QVERIFY(!p->vertexProgram.isEmpty() && p->shader.loaded);
        });
        QCOMPARE(root().tex.size(), size_t(2));
        QCOMPARE(childNames(&root()), QStringList({"A", "B", "C"}));
        QCOMPARE(childList(&root())[0]->child->name, QStringLiteral("D"));
        QCOMPARE(root().unitBounds, validFileBounds());
    }

    // The unit program draws a colour texture with the game's extra channels beside it; a
    // model without both is drawn as other imports are.
    void withoutBothTexturesNoProgram_data()
    {
        QTest::addColumn<QStringList>("textures");
        QTest::newRow("none") << QStringList();
        QTest::newRow("one") << QStringList{"t0.png"};
        QTest::newRow("the second not found") << QStringList{"t0.png", "absent.png"};
    }
    // In the last row both slots exist, so the number of slots cannot be what decides. The second
    // slot holds no picture, and that is enough to leave the program out.
    void withoutBothTexturesNoProgram()
    {
        QFETCH(QStringList, textures);
        QList<QByteArray> names;
        for (const QString& t : textures)
            names.append(t.toLatin1());
        const Fixture f = fixture({{"p", {}, points(3), {0, 1, 2}, 0, {}}}, names);
        QVERIFY(read(f.bytes, dir.path()).isOk());
        QCOMPARE(root().tex.size(), size_t(textures.size()));
        QCOMPARE(root().flag, 285u);
        QVERIFY(root().fragmentProgram.isEmpty() && !root().shader.loaded);
    }

    // Positions are halved, so (-8, 0, 1) becomes (-4, 0, 0.5), while normals and texture
    // coordinates are taken as they are. The piece has no indices, which the reader accepts.
    void vertexRecords()
    {
        QVERIFY(read(fixture({{"p", {2, 4, 6}, {{2, 4, 6}, {-8, 0, 1}}, {}, 0, {}}}).bytes).isOk());
        QCOMPARE(root().pos, Vec3(1, 2, 3));
        QCOMPARE(root().vertex, (std::vector<Vec3>{{1, 2, 3}, {-4, 0, 0.5f}}));
        QCOMPARE(root().normal, (std::vector<Vec3>{fixtureNormal(0), fixtureNormal(1)}));
        QCOMPARE(root().tcoord,
                 (std::vector<float>{fixtureU(0), fixtureV(0), fixtureU(1), fixtureV(1)}));
    }

    void indices_data()
    {
        QTest::addColumn<int>("primitive");
        QTest::addColumn<std::vector<int32_t>>("file");
        QTest::addColumn<std::vector<uint32_t>>("expected");
        QTest::addColumn<int>("type");
        const uint32_t R = MESH_RESTART;
        QTest::newRow("triangles") << 0 << std::vector<int32_t>{0, 1, 2, 2, 1, 7}
                                   << std::vector<uint32_t>{0, 1, 2, 2, 1, 7} << 0;
        // Each quad is split from its first corner: 0, 1, 2, 3 becomes 0, 1, 2 and 0, 2, 3.
        QTest::newRow("quads") << 2 << std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}
                               << std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7} << 0;
        // Three indices come before the restart. With the restart doubled and the 3 repeated, the
        // 3 that begins the real triangle stands at place 6.
        QTest::newRow("strip restart") << 1 << std::vector<int32_t>{0, 1, 2, -1, 3, 4, 5}
                                       << std::vector<uint32_t>{0, 1, 2, R, R, 3, 3, 4, 5} << 1;
        // The piece after the restart keeps its winding: it starts at an even place.
        QTest::newRow("strip restart after an even piece")
            << 1 << std::vector<int32_t>{0, 1, 2, 3, -1, 4, 5, 6}
            << std::vector<uint32_t>{0, 1, 2, 3, R, R, R, 4, 4, 5, 6} << 1;
        // Nothing follows this restart, so there is no winding to keep and it stays a single
        // entry.
        QTest::newRow("strip ending in a restart")
            << 1 << std::vector<int32_t>{0, 1, 2, -1} << std::vector<uint32_t>{0, 1, 2, R} << 1;
        QTest::newRow("unknown primitive")
            << 7 << std::vector<int32_t>{0, 1, 2} << std::vector<uint32_t>{0, 1, 2} << 0;
    }
    void indices()
    {
        QFETCH(int, primitive);
        QFETCH(std::vector<int32_t>, file);
        QFETCH(std::vector<uint32_t>, expected);
        QFETCH(int, type);
        // Eight points make the indices 0 to 7 valid, which covers every row.
        QVERIFY(read(fixture({{"p", {}, points(8), file, primitive, {}}}).bytes).isOk());
        QCOMPARE(root().index, expected);
        QCOMPARE(root().type, type);
    }

    // The texts must match to the character. The double spaces arise because qDebug() puts a space
    // between its arguments and the literals have spaces of their own. QtTest fails the test if
    // one of the announced messages does not appear.
    void debugLines()
    {
        QTest::ignoreMessage(QtDebugMsg, "SpringModelLoader loading piece ' \"quad\" '");
        QTest::ignoreMessage(QtDebugMsg, "piece has  4  vertices");
        QTest::ignoreMessage(QtDebugMsg, "piece is of type QUADS");
        QTest::ignoreMessage(QtDebugMsg, "piece has  4  indices");
        QTest::ignoreMessage(QtDebugMsg, "piece has  0  childs");
        QVERIFY(read(fixture({{"quad", {}, points(4), {0, 1, 2, 3}, 2, {}}}).bytes).isOk());
    }

    // The game numbers the pieces in file order: reading keeps it, and so does writing, at
    // every level.
    //   p -- A -- A1
    //          -- A2 -- A2a
    //                -- A2b
    //     -- B
    //     -- C -- C1
    void childrenKeepTheirFileOrder()
    {
        // The number lists are places in this list, so A (place 1) has the children A1 (place 4)
        // and A2 (place 5).
        QVERIFY(read(fixture({{"p", {}, {}, {}, 0, {1, 2, 3}},
                              {"A", {}, {}, {}, 0, {4, 5}},
                              {"B", {}, {}, {}, 0, {}},
                              {"C", {}, {}, {}, 0, {6}},
                              {"A1", {}, {}, {}, 0, {}},
                              {"A2", {}, {}, {}, 0, {7, 8}},
                              {"C1", {}, {}, {}, 0, {}},
                              {"A2a", {}, {}, {}, 0, {}},
                              {"A2b", {}, {}, {}, 0, {}}})
                         .bytes)
                    .isOk());
        const QStringList order{"p", "A", "A1", "A2", "A2a", "A2b", "B", "C", "C1"};
        QCOMPARE(preOrderNames(&root()), order);
        QVERIFY(root().saveS3O(path("children.s3o")).isOk());
        const QByteArray bytes = fileBytes(path("children.s3o"));
        QStringList written;
        // The written file is walked by its raw offsets, starting at the header's root field. Were
        // the order checked only by loading the file again, a reader and a writer that both
        // reversed it would cancel out and pass.
        std::vector<int32_t> pending{i32At(bytes, 36)};
        while (!pending.empty()) {
            const WrittenPiece piece = pieceAt(bytes, pending.back());
            pending.pop_back();
            written.append(QString::fromLatin1(piece.name));
            // Pushed last to first, so that the first child is popped next and the names come in
            // the same order as preOrderNames() gives.
            for (qsizetype k = piece.children.size(); k-- > 0;)
                pending.push_back(piece.children[k]);
        }
        QCOMPARE(written, order);
        QVERIFY(root().loadS3O(path("children.s3o")).isOk());
        QCOMPARE(preOrderNames(&root()), order);
    }

    void texturesAreLoaded()
    {
        QVERIFY(read(validFile().bytes, dir.path()).isOk());
        QCOMPARE(root().tex.size(), size_t(2));
        for (size_t k = 0; k < 2; ++k) {
            const QImage source = readImageFile(path(QStringLiteral("t%1.png").arg(k)));
            // A texture loaded from a file is held upside down compared with the picture in it, so
            // it is turned over before the two are compared.
            QCOMPARE(Gpu::current()->textureImage(root().tex[k]).mirrored(),
                     source.convertToFormat(QImage::Format_ARGB32));
        }
    }

    void unusableTexturesAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("missing") << QByteArray("none.png");
        // Opens like a file but never ends, so a loader that read it to its end would not return.
        QTest::newRow("a device") << QByteArray("/dev/zero");
        QTest::newRow("a folder") << QByteArray(".");
        QTest::newRow("empty") << QByteArray("");
    }
    // The slot stays, empty and with its name, so the second texture keeps its place; the
    // outcome names what did not load.
    void unusableTexturesAreSkipped()
    {
        QFETCH(QByteArray, name);
        Fixture f = fixture({{"p", {}, points(3), {0, 1, 2}, 0, {}}}, {name, "t1.png"});
        const Outcome outcome = read(f.bytes, dir.path());
        QVERIFY(outcome.isOk());
        QCOMPARE(root().tex.size(), size_t(2));
        QCOMPARE(root().tex[0], 0u);
        // t1.png is 3 pixels wide and t0.png is 4, so this shows that the second slot got its own
        // picture.
        QCOMPARE(Gpu::current()->textureWidth(root().tex[1]), 3);
        QCOMPARE(root().texSource[0].name, QString::fromLatin1(name));
        QCOMPARE(root().texSource[1].name, QStringLiteral("t1.png"));
        // A slot with an empty name stays empty as well, but there is no file that could be
        // reported as missing.
        QCOMPARE(outcome.missingTextures,
                 name.isEmpty() ? QStringList() : QStringList{QString::fromLatin1(name)});
    }

    // Every case refuses the file with the reader's message, leaves the model empty and loads
    // no texture.
    void corruptFiles_data()
    {
        QTest::addColumn<QString>("field");
        // Where no base is named the lookup below yields 0, and the delta is then the whole value
        // to write.
        QTest::addColumn<QString>("from"); // the written value this row's value is based on
        QTest::addColumn<qint64>("delta");
        const qint64 big = 0x7FFFFFFF;
        // Byte 11 becomes 0x58 instead of 0, while the letters before it stay right, so the check
        // has to cover all 12 bytes.
        QTest::newRow("magic without its NUL") << "header.magic8"
                                               << "" << qint64(0x5874696E);
        QTest::newRow("negative root offset") << "header.root"
                                              << "" << qint64(-1);
        QTest::newRow("root record past the end") << "header.root"
                                                  << "size" << qint64(0);
        // 51 bytes are left where a record needs 52.
        QTest::newRow("root record cut by the end") << "header.root"
                                                    << "size" << qint64(-51);
        // An offset equal to the size is already outside, because even an empty name needs its
        // NUL.
        QTest::newRow("texture name at the end") << "header.tex1"
                                                 << "size" << qint64(0);
        QTest::newRow("texture name past the end") << "header.tex2"
                                                   << "size" << qint64(100);
        QTest::newRow("negative name offset") << "A.name"
                                              << "" << qint64(-1);
        QTest::newRow("name past the end") << "A.name"
                                           << "size" << qint64(0);
        QTest::newRow("negative child count") << "base.childCount"
                                              << "" << qint64(-1);
        QTest::newRow("huge child count") << "base.childCount"
                                          << "" << big;
        QTest::newRow("negative children table") << "base.childTable"
                                                 << "" << qint64(-4);
        // Room for two entries where base lists three.
        QTest::newRow("children table past the end") << "base.childTable"
                                                     << "size" << qint64(-8);
        QTest::newRow("negative child offset") << "base.child0"
                                               << "" << qint64(-1);
        QTest::newRow("child record cut by the end") << "base.child0"
                                                     << "size" << qint64(-51);
        QTest::newRow("negative vertex count") << "A.vertexCount"
                                               << "" << qint64(-1);
        QTest::newRow("huge vertex count") << "A.vertexCount"
                                           << "" << big;
        // 0x08000000 vertices of 32 bytes are exactly 2^32 bytes, which is 0 in 32-bit arithmetic.
        // A bounds check has to multiply in a wider type, or divide, to refuse this.
        QTest::newRow("vertex bytes wrapping 32 bits") << "A.vertexCount"
                                                       << "" << qint64(0x08000000);
        QTest::newRow("negative vertex table") << "A.vertexTable"
                                               << "" << qint64(-32);
        // Room for two of A's four vertices.
        QTest::newRow("vertex table past the end") << "A.vertexTable"
                                                   << "size" << qint64(-64);
        QTest::newRow("negative index count") << "B.indexCount"
                                              << "" << qint64(-1);
        QTest::newRow("huge index count") << "B.indexCount"
                                          << "" << big;
        // The same with 4 bytes an index: 0x40000000 * 4 is 2^32.
        QTest::newRow("index bytes wrapping 32 bits") << "B.indexCount"
                                                      << "" << qint64(0x40000000);
        QTest::newRow("negative index table") << "B.indexTable"
                                              << "" << qint64(-4);
        // Room for two of D's three indices.
        QTest::newRow("index table past the end") << "D.indexTable"
                                                  << "size" << qint64(-8);
        // base has 3 vertices, so 3 is the first index that is too large.
        QTest::newRow("index past the vertices") << "base.index1"
                                                 << "base.vertexCount" << qint64(0);
        // B is a strip, where -1 would be a valid restart. -2 is neither that nor a vertex.
        QTest::newRow("negative index") << "B.index0"
                                        << "" << qint64(-2);
        QTest::newRow("restart in a triangle piece") << "base.index0"
                                                     << "" << qint64(-1);
        QTest::newRow("restart in a quad piece") << "A.index2"
                                                 << "" << qint64(-1);
        // base leads to A and A back to base. A reader that did not keep track of the records it
        // had visited would go round without end.
        QTest::newRow("a cycle back to the root") << "A.child0"
                                                  << "base.record" << qint64(0);
        QTest::newRow("a piece that is its own child") << "A.child0"
                                                       << "A.record" << qint64(0);
        // B would then hang below both base and A, but a part has only one `next` link and so can
        // stand in one list of children.
        QTest::newRow("a child shared by two parents") << "A.child0"
                                                       << "B.record" << qint64(0);
        QTest::newRow("one child listed twice") << "base.child2"
                                                << "A.record" << qint64(0);
        // Inside the file, but over the bytes of the pieces after it.
        QTest::newRow("vertex table overlapping other pieces") << "C.vertexCount"
                                                               << "C.vertexCount" << qint64(3);
    }
    void corruptFiles()
    {
        QFETCH(QString, field);
        QFETCH(QString, from);
        QFETCH(qint64, delta);
        Fixture f = validFile();
        QVERIFY(f.field.contains(field));
        QVERIFY(from.isEmpty() || f.value.contains(from));
        // Changes the bytes only, and exactly one field of an otherwise valid file, so a refusal
        // can have no other cause.
        f.put(f.field.value(field), int32_t(f.value.value(from) + delta));
        // Counted while the root is empty, so the clearing in read() cannot change it. The
        // textures t0.png and t1.png do exist in the folder, and the count shows that none of them
        // stays behind after a refusal.
        const int textures = textureCount();
        const Outcome outcome = read(f.bytes, dir.path());
        QVERIFY(outcome.isFailed());
        QCOMPARE(outcome.message, QStringLiteral("File is corrupt or in wrong format"));
        QVERIFY(root().isEmptyModel());
        QVERIFY(!root().child && !root().next && root().vertex.empty() && root().tex.empty());
        QCOMPARE(textureCount(), textures);
    }

    void everyTruncationIsRefused()
    {
        const Fixture f = validFile();
        // Even the longest cut is invalid: the last byte of the file is the NUL that ends t1.png.
        for (size_t length = 0; length < f.bytes.size(); ++length) {
            // A buffer of its own, so that the sanitizer sees one byte read past its end.
            const std::vector<uint8_t> cut(f.bytes.begin(),
                                           f.bytes.begin() + std::ptrdiff_t(length));
            const Outcome outcome = read(cut, dir.path());
            if (!outcome.isFailed())
                QFAIL(qPrintable(QStringLiteral("a file cut at %1 bytes was read").arg(length)));
            QVERIFY(!root().child && root().vertex.empty() && root().tex.empty());
        }
    }

    void treeDepth_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("read");
        QTest::newRow("1000 levels") << 1000 << true;
        QTest::newRow("1001 levels") << 1001 << false;
    }
    void treeDepth()
    {
        QFETCH(int, depth);
        QFETCH(bool, read);
        // All the pieces share the name "p", so the fixture's maps keep the last one's fields
        // only. Nothing is looked up in them here.
        std::vector<Piece> chain(size_t(depth), Piece{"p", {}, {}, {}, 0, {}});
        for (size_t k = 0; k + 1 < chain.size(); ++k)
            chain[k].children = {k + 1};
        // The reader prints several debug lines for each piece, as debugLines() shows. An empty
        // handler drops them, and the previous one has to be put back before the checks, so that
        // later messages are reported again.
        QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        // The `read` fetched above hides the helper of that name, so the helper is called by its
        // qualified name.
        const Outcome outcome = ::read(fixture(chain).bytes);
        qInstallMessageHandler(previous);
        QCOMPARE(outcome.isOk(), read);
        // A refused file leaves just the empty root, which partCount() counts as 1.
        QCOMPARE(partCount(&root()), read ? depth : 1);
    }

    // Each kind of failure has its message. A folder and a device both exist, so they pass the
    // first check and are refused at the second.
    void loadFailures()
    {
        QCOMPARE(root().loadS3O(path("missing.s3o")).message, QStringLiteral("File doesn't exist"));
        QVERIFY(QDir(dir.path()).mkpath("folder.s3o"));
        QCOMPARE(root().loadS3O(path("folder.s3o")).message,
                 QStringLiteral("File could not be open for reading"));
        QCOMPARE(root().loadS3O("/dev/zero").message,
                 QStringLiteral("File could not be open for reading"));
        QFile file(path("bad.s3o"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Spring unit");
        // Closing flushes the text to disk, without which the load below could find an empty file.
        file.close();
        QCOMPARE(root().loadS3O(path("bad.s3o")).message,
                 QStringLiteral("File is corrupt or in wrong format"));
        QVERIFY(root().isEmptyModel());
    }

    // A file that cannot be read, or turns out corrupt after its header, leaves the model on
    // screen as it was, and the record of the files it came from.
    void failedLoadKeepsTheModel_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("missing") << "missing.s3o";
        QTest::newRow("corrupt") << "corrupt.s3o";
        QTest::newRow("root piece past the end") << "cut.s3o";
    }
    void failedLoadKeepsTheModel()
    {
        QFETCH(QString, file);
        Fixture corrupt = validFile();
        corrupt.bytes.resize(11); // inside the magic text
        writeFile(path("corrupt.s3o"), corrupt);
        Fixture cut = validFile();
        // The 52 bytes of the header are whole and 8 bytes of the root record follow. The damage
        // shows only once the pieces are read, which must still happen before the old model is
        // given up.
        cut.bytes.resize(60); // the header and a little more
        writeFile(path("cut.s3o"), cut);
        setRoot(part("old", {}, points(3)));
        root().next = part("sibling", {}, points(3));
        const uint32_t texture = textureOf(testImage(2, 2, 0));
        root().tex.push_back(texture);
        ModelFiles::reset(path("old.vlx"));
        QSignalSpy loaded(&root(), &Mesh::loaded);
        QVERIFY(root().loadS3O(path(file)).isFailed());
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(root().name, QStringLiteral("old"));
        QVERIFY(root().next && root().next->name == QStringLiteral("sibling"));
        QCOMPARE(root().tex, std::vector<uint32_t>{texture});
        // The id alone would stay in `tex` even if the picture behind it had been deleted, so the
        // GPU is asked for it too.
        QCOMPARE(Gpu::current()->textureImage(texture).size(), QSize(2, 2));
        QVERIFY(ModelFiles::contains(path("old.vlx")));
        QVERIFY(!ModelFiles::contains(path(file)));
    }

    // The counterpart of vertexRecords(): both the piece's position and its vertices are written
    // at twice their size, read here from the raw bytes.
    void positionsAreDoubled()
    {
        setRoot(part("p", {1, 2, 3}, {{1, 2, 3}, {0, 0, 0}, {-1, 0.5f, 0}}));
        QVERIFY(root().saveS3O(path("double.s3o")).isOk());
        const QByteArray bytes = fileBytes(path("double.s3o"));
        const int32_t record = i32At(bytes, 36);
        QCOMPARE(pieceAt(bytes, record).pos, Vec3(2, 4, 6));
        const int32_t vertices = i32At(bytes, record + 16);
        QCOMPARE(
            Vec3(f32At(bytes, vertices), f32At(bytes, vertices + 4), f32At(bytes, vertices + 8)),
            Vec3(2, 4, 6));
    }

    // A model that has no unit size of its own gets one computed from its geometry in model
    // space: the midpoint at the centre of the bounding box, the radius reaching the farthest
    // vertex, the height at the top; all doubled in the file.
    void headerValuesComputed_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<Vec3>("midpoint");
        QTest::addColumn<float>("height");
        // The root at (0, 2, 0) with vertices at y 1 and -1: y from 1 to 3.
        QTest::newRow("root with an offset") << 0 << Vec3(0, 2, 0) << 3.0f;
        // The root at (0, 10, 0) with a vertex at (1, 0, 0), a child at (0, 2, 0) with a
        // vertex at (0, 5, 0): (1, 10, 0) and (0, 17, 0).
        QTest::newRow("chain under an offset root") << 1 << Vec3(0.5f, 13.5f, 0) << 17.0f;
        // A at (3, 0, 0) with a vertex at (0, 0, 4), B at (0, -1, 0) with one at (0, 2, 0),
        // under the extra piece at the origin: (3, 0, 4) and (0, 1, 0).
        QTest::newRow("two top-level parts") << 2 << Vec3(1.5f, 0.5f, 2) << 1.0f;
    }
    // In the second row the two vertices lie half of sqrt(1 + 49) from the midpoint, so the radius
    // must be about 3.54. The file holds twice that.
    void headerValuesComputed()
    {
        QFETCH(int, model);
        QFETCH(Vec3, midpoint);
        QFETCH(float, height);
        if (model == 0) {
            setRoot(part("r", {0, 2, 0}, {{0, 1, 0}, {0, -1, 0}}));
        } else if (model == 1) {
            setRoot(part("r", {0, 10, 0}, {{1, 0, 0}}));
            root().child = part("c", {0, 2, 0}, {{0, 5, 0}});
        } else {
            setRoot(part("A", {3, 0, 0}, {{0, 0, 4}}));
            root().next = part("B", {0, -1, 0}, {{0, 2, 0}});
        }
        // setRoot() ran before the child or the sibling was attached.
        root().computeInfo();
        QVERIFY(root().saveS3O(path("extent.s3o")).isOk());
        const QByteArray bytes = fileBytes(path("extent.s3o"));
        const float radius = f32At(bytes, 16) / 2;
        QCOMPARE(f32At(bytes, 20), 2 * height);
        QCOMPARE(Vec3(f32At(bytes, 24), f32At(bytes, 28), f32At(bytes, 32)), 2 * midpoint);
        float farthest = 0.0f;
        forEachModelVertex(
            &root(), [&](const Vec3& v) { farthest = std::max(farthest, (v - midpoint).norm()); });
        // The radius may not be smaller than the farthest distance, even by rounding, but may
        // exceed it by a millionth part.
        QVERIFY(radius >= farthest && radius <= farthest * 1.000001f);
        QVERIFY(!root().unitBounds); // the model is left as it was
    }

    // The values a unit file gave, or the user set, are written unchanged.
    void headerValuesKept()
    {
        QVERIFY(read(validFile().bytes).isOk());
        QVERIFY(root().saveS3O(path("kept.s3o")).isOk());
        QByteArray bytes = fileBytes(path("kept.s3o"));
        for (int k = 0; k < 5; ++k)
            QCOMPARE(f32At(bytes, 16 + 4 * k), headerValues[k]);
        root().unitBounds = UnitBounds{7.0f, -1.5f, Vec3(0.25f, 3, -8)};
        QVERIFY(root().saveS3O(path("kept.s3o")).isOk());
        bytes = fileBytes(path("kept.s3o"));
        const float written[5] = {14.0f, -3.0f, 0.5f, 6.0f, -16.0f};
        for (int k = 0; k < 5; ++k)
            QCOMPARE(f32At(bytes, 16 + 4 * k), written[k]);
    }

    // A file has one root piece, so a model with two top-level parts gets an extra one, named
    // "root", at the origin and without vertices. Being at the origin, it leaves the positions of
    // A and B as they were. It exists in the file only.
    void extraRootPiece()
    {
        setRoot(part("A", {1, 0, 0}, points(3)));
        root().next = part("B", {0, 1, 0}, points(3));
        root().computeInfo();
        QVERIFY(root().saveS3O(path("two.s3o")).isOk());
        const QByteArray bytes = fileBytes(path("two.s3o"));
        const WrittenPiece top = pieceAt(bytes, i32At(bytes, 36));
        QCOMPARE(top.name, QByteArray("root"));
        QCOMPARE(top.pos, Vec3());
        QCOMPARE(i32At(bytes, i32At(bytes, 36) + 12), 0);
        QCOMPARE(top.children.size(), 2);
        QCOMPARE(pieceAt(bytes, top.children[0]).name, QByteArray("A"));
        QCOMPARE(pieceAt(bytes, top.children[1]).name, QByteArray("B"));
        // The model is as it was.
        QCOMPARE(root().name, QStringLiteral("A"));
        QCOMPARE(root().next->name, QStringLiteral("B"));
        QVERIFY(!root().child && !root().next->next);
    }

    // The texture names come right after the 52 bytes of the header here. The header has two
    // slots, so a third texture gets neither a name nor a picture.
    void exportedTextures_data()
    {
        QTest::addColumn<int>("textures");
        QTest::addColumn<int>("offset1");
        QTest::addColumn<int>("offset2");
        QTest::newRow("none") << 0 << 0 << 0;
        QTest::newRow("one") << 1 << 52 << 0;
        // "tank0.png" and its NUL take 10 bytes.
        QTest::newRow("two") << 2 << 52 << 62;
        QTest::newRow("three") << 3 << 52 << 62;
    }
    void exportedTextures()
    {
        QFETCH(int, textures);
        QFETCH(int, offset1);
        QFETCH(int, offset2);
        // A folder of its own, so that the listing at the end shows exactly what this export
        // wrote.
        QTemporaryDir out;
        setRoot(part("p", {}, points(3)));
        for (int k = 0; k < textures; ++k)
            root().tex.push_back(textureOf(testImage(2 + k, 3, k)));
        const QString file = out.filePath("tank.s3o");
        QVERIFY(root().saveS3O(file).isOk());
        const QByteArray bytes = fileBytes(file);
        QCOMPARE(i32At(bytes, 44), offset1);
        QCOMPARE(i32At(bytes, 48), offset2);
        QStringList images;
        for (int k = 0; k < std::min(textures, 2); ++k) {
            QCOMPARE(stringAt(bytes, k == 0 ? offset1 : offset2),
                     QStringLiteral("tank%1.png").arg(k).toLatin1());
            images.append(QStringLiteral("tank%1.png").arg(k));
            const QImage saved(out.filePath(images.last()));
            QCOMPARE(saved.convertToFormat(QImage::Format_ARGB32), testImage(2 + k, 3, k));
        }
        images.append("tank.s3o");
        images.sort();
        QCOMPARE(QDir(out.path()).entryList(QDir::Files, QDir::Name), images);
    }

    // In a game's folders: a texture that was not found keeps its name and slot, one that is
    // unchanged keeps its name, and a new one is written into the game's unit textures.
    void textureNamesSurviveExport()
    {
        QTemporaryDir game;
        QVERIFY(QDir(game.path()).mkpath("Objects3D/Units"));
        QVERIFY(QDir(game.path()).mkpath("UnitTextures"));
        // On disk the name is Found.png, while the model asks for found.png. The texture must be
        // found all the same, and the export must keep the model's spelling and not the disk's.
        QVERIFY(QFile::copy(path("t1.png"), game.filePath("UnitTextures/Found.png")));
        writeFile(game.filePath("Objects3D/Units/unit.s3o"),
                  fixture({{"p", {}, points(3), {0, 1, 2}, 0, {}}}, {"missing.dds", "found.png"}));
        const Outcome loaded = root().loadS3O(game.filePath("Objects3D/Units/unit.s3o"));
        QVERIFY(loaded.isOk());
        QCOMPARE(loaded.missingTextures, QStringList{"missing.dds"});
        QCOMPARE(root().tex.size(), size_t(2));
        QCOMPARE(root().tex[0], 0u);
        QVERIFY(root().tex[1] != 0);

        const QString copy = game.filePath("Objects3D/Units/copy.s3o");
        Outcome saved = root().saveS3O(copy);
        QVERIFY(saved.isOk());
        QVERIFY(saved.notes.isEmpty());
        QCOMPARE(textureNames(fileBytes(copy)), (QList<QByteArray>{"missing.dds", "found.png"}));
        QCOMPARE(QDir(game.filePath("UnitTextures")).entryList(QDir::Files),
                 QStringList{"Found.png"});

        const QImage changed = testImage(3, 3, 4);
        // A new texture has another stamp than the one noted in texSource, and so counts as
        // changed. It is written under the model's name and its slot number, hence copy1.png for
        // slot 1 of copy.s3o.
        root().tex[1] = textureOf(changed);
        saved = root().saveS3O(copy);
        QVERIFY(saved.isOk());
        const QString image = game.filePath("UnitTextures/copy1.png");
        QCOMPARE(saved.notes, QStringList{"texture written to " + image});
        QCOMPARE(textureNames(fileBytes(copy)), (QList<QByteArray>{"missing.dds", "copy1.png"}));
        QCOMPARE(QImage(image).convertToFormat(QImage::Format_ARGB32), changed);
    }

    // Moving or deleting a slot takes its file's name along, so no slot is named for another.
    void slotEditsKeepTheirNames()
    {
        QVERIFY(
            read(fixture({{"p", {}, points(3), {0, 1, 2}, 0, {}}}, {"gone.dds", "t1.png"}).bytes,
                 dir.path())
                .isOk());
        // After the swap t1.png is in slot 0 and the missing gone.dds in slot 1. Removing slot 0
        // moves gone.dds down, and its id of 0 comes along with its name.
        root().swapTextureSlots(0, 1);
        QCOMPARE(root().texSource[0].name, QStringLiteral("t1.png"));
        // Equal stamps mark the picture as the one that was loaded. If the stamp stayed behind in
        // the old slot, an export would take the texture for a changed one.
        QCOMPARE(root().texSource[0].stamp, Gpu::current()->textureStamp(root().tex[0]));
        root().removeTextureSlot(0);
        QCOMPARE(root().tex, std::vector<uint32_t>{0});
        QCOMPARE(root().texSource[0].name, QStringLiteral("gone.dds"));
        QVERIFY(root().saveS3O(path("edited.s3o")).isOk());
        QCOMPARE(textureNames(fileBytes(path("edited.s3o"))), QList<QByteArray>{"gone.dds"});
    }

    void otherPartsTexturesAreReported()
    {
        setRoot(part("r", {}, points(3)));
        root().child = part("turret", {}, points(3));
        root().child->next = part("shares", {}, points(3));
        root().child->tex.push_back(textureOf(testImage(2, 2, 1)));
        root().child->next->tex.push_back(textureOf(testImage(2, 2, 2)));
        // This part has a texture of its own in `tex`, but the flag says that it draws with shared
        // ones, so nothing is lost by leaving its texture out.
        root().child->next->flag |= SURFACE_SHARE_TEXTURES;
        const Outcome saved = root().saveS3O(path("own.s3o"));
        QVERIFY(saved.isOk());
        // A texture that cannot be stored is a warning and no failure: the file is written all the
        // same.
        QCOMPARE(saved.warnings.size(), 1);
        QVERIFY(saved.warnings[0].contains("\"turret\""));
        QVERIFY(!saved.warnings[0].contains("shares"));
    }

    // The parts of a 3DS or OBJ model often each load the file the root loads: the S3O file
    // draws them with that very picture, so nothing is left out, unless one was edited since.
    void partsWithTheRootsTextureFileAreNotReported()
    {
        setRoot(part("r", {}, points(3)));
        root().child = part("wheel", {}, points(3));
        root().child->next = part("painted", {}, points(3));
        for (Mesh* p : {&root(), root().child, root().child->next}) {
            // Three separate textures with equal pictures. Their ids differ, so only the source
            // name together with a matching stamp can tell that they show the same file.
            p->tex.push_back(textureOf(testImage(2, 2, 1)));
            p->texSource = {{QStringLiteral("skin.png"), Gpu::current()->textureStamp(p->tex[0])}};
        }
        root().child->next->texSource[0].stamp += 1; // its picture changed after the load
        const Outcome saved = root().saveS3O(path("same.s3o"));
        QVERIFY(saved.isOk());
        QCOMPARE(saved.warnings.size(), 1);
        QVERIFY(saved.warnings[0].contains("\"painted\""));
        QVERIFY(!saved.warnings[0].contains("wheel"));
    }

    // A strip's restarts come back as the file had them, pass after pass, and it draws the
    // file's triangles, each piece of strip wound afresh from its restart.
    void stripsAreStable_data()
    {
        QTest::addColumn<std::vector<int32_t>>("file");
        QTest::newRow("odd pieces") << std::vector<int32_t>{0, 1, 2, -1, 3, 4, 5};
        QTest::newRow("even pieces")
            << std::vector<int32_t>{0, 1, 2, 3, -1, 4, 5, 6, 7, -1, 3, 2, 1};
        QTest::newRow("restarts in a row, one at the end")
            << std::vector<int32_t>{0, 1, 2, -1, 3, 4, 5, -1, -1, 6, 7, 1, -1};
        QTest::newRow("restarts in a row after an even piece")
            << std::vector<int32_t>{0, 1, 2, 3, -1, -1, -1, 5, 6, 7};
    }
    void stripsAreStable()
    {
        QFETCH(std::vector<int32_t>, file);
        QVERIFY(read(fixture({{"s", {}, points(8), file, 1, {}}}).bytes).isOk());
        const std::vector<uint32_t> first = root().index;
        // Compared by triangles, because the list in memory is padded: {0, 1, 2, -1, 3, 4, 5} is
        // held with nine entries, the doubled 3 giving a triangle without area that both sides
        // leave out.
        QCOMPARE(drawnTriangles(root()), fileStripTriangles(file));
        for (int pass = 0; pass < 3; ++pass) {
            const QString written = path(QStringLiteral("strip%1.s3o").arg(pass));
            QVERIFY(root().saveS3O(written).isOk());
            const QByteArray bytes = fileBytes(written);
            const int32_t record = i32At(bytes, 36);
            // The padding has to be folded back, or the count would grow with every pass. Each
            // pass loads what the one before it wrote, so even a small drift would show.
            QCOMPARE(i32At(bytes, record + 28), int32_t(file.size()));
            for (size_t k = 0; k < file.size(); ++k)
                QCOMPARE(i32At(bytes, i32At(bytes, record + 32) + qsizetype(4 * k)), file[k]);
            QVERIFY(root().loadS3O(written).isOk());
            QCOMPARE(root().index, first);
        }
    }

    void missingNormalsAndCoordinatesAreZero()
    {
        Mesh* p = part("p", {}, points(3));
        // part() fills in both lists, so they are emptied to get a part that has positions only.
        p->tcoord.clear();
        p->normal.clear();
        setRoot(p);
        QVERIFY(root().saveS3O(path("bare.s3o")).isOk());
        const QByteArray bytes = fileBytes(path("bare.s3o"));
        const int32_t vertices = i32At(bytes, i32At(bytes, 36) + 16);
        // Fields 3 to 7 are the normal and the texture coordinates. They are compared as bits, so
        // a minus zero would fail as well.
        for (int k = 0; k < 3; ++k)
            for (int f = 3; f < 8; ++f)
                QCOMPARE(i32At(bytes, vertices + 32 * k + 4 * f), 0);
    }

    void roundTrip()
    {
        // The model has two top-level parts, A and B, so the file gets the extra "root" piece.
        // What is loaded again is therefore one level deeper than what was saved, and `expected`
        // is built with that level added.
        setRoot(roundTripModel());
        const QImage images[2] = {testImage(4, 4, 7), testImage(2, 6, 9)};
        root().tex = {textureOf(images[0]), textureOf(images[1])};
        QVERIFY(root().saveS3O(path("trip.s3o")).isOk());
        QVERIFY(root().loadS3O(path("trip.s3o")).isOk());

        const auto expected = std::make_unique<Mesh>();
        expected->name = QStringLiteral("root");
        expected->child = roundTripModel();
        QVERIFY(sameTree(expected.get(), &root()));
        QCOMPARE(root().tex.size(), size_t(2));
        for (size_t k = 0; k < 2; ++k)
            QCOMPARE(Gpu::current()->textureImage(root().tex[k]).mirrored(), images[k]);
    }

    void exportRefusesTheModelsOwnFiles_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("named");
        // In the first row the target is the model's own file. In the second it is a new name, but
        // slot 0 of t.s3o would be written as t0.png, the very file the texture was loaded from.
        QTest::newRow("the model file") << "own.s3o"
                                        << "own.s3o";
        QTest::newRow("a texture it loaded") << "t.s3o"
                                             << "t0.png";
    }
    void exportRefusesTheModelsOwnFiles()
    {
        QFETCH(QString, target);
        QFETCH(QString, named);
        QTemporaryDir out;
        QVERIFY(QFile::copy(path("t0.png"), out.filePath("t0.png")));
        writeFile(out.filePath("own.s3o"),
                  fixture({{"p", {}, points(3), {0, 1, 2}, 0, {}}}, {"t0.png"}));
        QVERIFY(root().loadS3O(out.filePath("own.s3o")).isOk());
        QCOMPARE(root().tex.size(), size_t(1));
        const QByteArray ownBytes = fileBytes(out.filePath("own.s3o"));
        const QByteArray textureBytes = fileBytes(out.filePath("t0.png"));
        // A changed texture is written as a picture named after the model and its slot.
        root().tex[0] = textureOf(testImage(2, 2, 5));

        const Outcome outcome = root().saveS3O(out.filePath(target));
        QVERIFY(outcome.isFailed());
        QVERIFY(outcome.message.contains(out.filePath(named)));
        // The refusal has to come before the first write: both files keep their bytes, and no new
        // file appears next to them.
        QCOMPARE(fileBytes(out.filePath("own.s3o")), ownBytes);
        QCOMPARE(fileBytes(out.filePath("t0.png")), textureBytes);
        QCOMPARE(QDir(out.path()).entryList(QDir::Files, QDir::Name),
                 QStringList({"own.s3o", "t0.png"}));
    }

    // The reader takes 1000 levels of pieces; a deeper model is refused before anything is
    // written, instead of becoming a file that does not open again.
    void exportRefusesWhatCannotBeReadBack_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<bool>("written");
        QTest::newRow("1000 levels") << 1000 << true;
        QTest::newRow("1001 levels") << 1001 << false;
    }
    void exportRefusesWhatCannotBeReadBack()
    {
        QFETCH(int, levels);
        QFETCH(bool, written);
        Mesh* top = part("p", {}, points(3));
        Mesh* last = top;
        for (int k = 1; k < levels; ++k)
            last = last->child = part("p", {}, points(3));
        setRoot(top);
        const QString target = path(QStringLiteral("deep%1.s3o").arg(levels));
        const Outcome outcome = root().saveS3O(target);
        QCOMPARE(outcome.isOk(), written);
        QCOMPARE(QFileInfo::exists(target), written);
        if (written)
            QVERIFY(root().loadS3O(target).isOk());
        else
            QVERIFY(outcome.message.contains(QLatin1String("1000")));
    }

    void exportReportsAFileThatCannotBeWritten()
    {
        // The writer does not create missing folders. The outcome has to name the target, which is
        // what the user gets to see.
        setRoot(part("p", {}, points(3)));
        const QString target = path("no such folder/x.s3o");
        const Outcome outcome = root().saveS3O(target);
        QVERIFY(outcome.isFailed());
        QVERIFY(outcome.message.contains(target));
        QVERIFY(!QFileInfo::exists(target));
    }

    void corpus_data()
    {
        VELDRIMAX_REQUIRE_CORPUS_FILE(QStringLiteral(VELDRIMAX_CORPUS_DIR));
        // Piece counts as the files' trees give them, and the textures found beside them or in
        // ../unittextures that Qt or our readers decode.
        struct Expected
        {
            int pieces;
            // Counts the pictures that can be read and not the slots that are named, so it can be
            // lower than the number of slots.
            int textures;
        };
        const QHash<QString, Expected> expected{{"arm_flea.s3o", {14, 2}},
                                                {"CC_Corsair.s3o", {20, 1}},
                                                {"WF_Mars__119pc_95children_792KB.s3o", {119, 1}},
                                                {"critter_duck__tga_no_tex2.s3o", {9, 1}},
                                                {"armthovr__depth13.s3o", {17, 0}},
                                                {"corkrog__largest_bar_25pc_10850v.s3o", {25, 0}},
                                                {"arm1X1B__quads_only.s3o", {1, 0}},
                                                {"behepine_regular_1__tga_textures.s3o", {1, 2}},
                                                {"cloakpad__pair_of_obj.s3o", {7, 0}},
                                                {"plate_tank__png_textures.s3o", {8, 0}},
                                                {"ore_lrg__quads_2224v.s3o", {1, 0}},
                                                {"corcat__57pc_20children.s3o", {57, 0}},
                                                {"plasmatpt__tiny_abs_texpath.s3o", {2, 0}},
                                                {"armflash.s3o", {7, 0}},
                                                {"armcrus.s3o", {16, 0}},
                                                {"core_crock_mrd_ca.s3o", {27, 2}},
                                                {"corkarg.s3o", {29, 0}},
                                                {"armrad.s3o", {4, 0}}};
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("pieceCount");
        QTest::addColumn<int>("textures");
        const QStringList files = corpusFiles({"*.s3o"});
        for (const QString& file : files) {
            const QString name = QFileInfo(file).fileName();
            // Together with the size check at the end this ties the table to the folder: a file
            // without an entry fails here, and an entry without its file fails there. Adding a
            // corpus file means adding its counts above.
            QVERIFY2(expected.contains(name), qPrintable(file));
            const Expected e = expected.value(name);
            QTest::newRow(qPrintable(name)) << file << e.pieces << e.textures;
        }
        QCOMPARE(files.size(), expected.size());
    }
    void corpus()
    {
        QFETCH(QString, file);
        QFETCH(int, pieceCount);
        QFETCH(int, textures);
        QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        const Outcome first = root().loadS3O(file);
        qInstallMessageHandler(previous);
        QVERIFY2(first.isOk(), qPrintable(first.message));
        QCOMPARE(partCount(&root()), pieceCount);
        forEachPart(&root(), [](Mesh* p) {
            // In a strip MESH_RESTART stands among the indices and is not a vertex number, so it
            // is let through there and in no other kind of part.
            for (const uint32_t i : p->index)
                QVERIFY(i < p->vertex.size()
                        || (p->type == MESH_TRIANGLE_STRIP && i == MESH_RESTART));
        });
        const QByteArray original = fileBytes(file);
        const QList<QByteArray> names = textureNames(original);
        // Every slot the file names, found or not; the found ones hold their pictures.
        QCOMPARE(root().tex.size(), size_t(names.size()));
        // A slot has id 0 either because its file was not found or because the file left the name
        // empty, and only the first counts as missing. With an empty first name and a second
        // texture that was found, there is one id of 0 and one empty name, which makes 0 missing.
        QCOMPARE(first.missingTextures.size(),
                 std::count(root().tex.begin(), root().tex.end(), 0u)
                     - std::count(names.begin(), names.end(), QByteArray()));
        const QList<QImage> sources = readableTextures(file);
        QCOMPARE(sources.size(), textures);
        QList<QImage> loaded;
        // Skipping the ids of 0 leaves the loaded pictures in header order, the order in which
        // readableTextures() returns them.
        for (const uint32_t id : root().tex)
            if (id)
                loaded.append(Gpu::current()->textureImage(id).mirrored());
        QCOMPARE(loaded.size(), sources.size());
        for (int k = 0; k < sources.size(); ++k)
            QCOMPARE(loaded[k], sources[k].convertToFormat(QImage::Format_ARGB32));

        // Written again, the file keeps its header values and texture names and no picture is
        // written, the textures being the files' own.
        QTemporaryDir out;
        const QString copy = out.filePath("copy.s3o");
        QVERIFY(root().saveS3O(copy).isOk());
        const QByteArray written = fileBytes(copy);
        // The 20 bytes from offset 16 on are the radius, the height and the midpoint. They are
        // compared as bytes, so halving on load and doubling on save must give back the same bits.
        QCOMPARE(written.mid(16, 20), original.mid(16, 20));
        QCOMPARE(textureNames(written), names);
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"copy.s3o"});
        // loadS3O() fills the one shared root, so the first model has to be moved out before the
        // second load can be compared with it.
        const auto firstModel = takeModel();
        previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        const Outcome second = root().loadS3O(copy);
        qInstallMessageHandler(previous);
        QVERIFY(second.isOk());
        // Only the model file lies in the new folder, so its textures may well not be found again.
        // sameTree() does not look at textures, and this comparison depends on that.
        QVERIFY(sameTree(firstModel.get(), &root()));
        QVERIFY(sameIndexLists(firstModel.get(), &root()));
        QCOMPARE(root().unitBounds, firstModel->unitBounds);

        // The computed size holds every vertex of the real model.
        const UnitBounds computed = computeUnitBounds(&root());
        forEachModelVertex(&root(), [&](const Vec3& v) {
            // Real files can hold NaN or infinite positions, for which no distance means anything,
            // so they are left out.
            if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
                QVERIFY((v - computed.midpoint).norm() <= computed.radius);
        });

        // Through an OBJ file with the piece tree, as the community's tools pass units along:
        // the tree, names, pivots and the unit's size come back.
        const QString obj = out.filePath("copy.obj");
        QVERIFY(writeOBJ(root(), obj, {true}).isOk());
        const auto s3oModel = takeModel();
        previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        const Outcome third = root().loadOBJ(obj);
        qInstallMessageHandler(previous);
        QVERIFY(third.isOk());
        QCOMPARE(preOrderNames(&root()), preOrderNames(s3oModel.get()));
        std::vector<Vec3> pivots;
        forEachPart(s3oModel.get(), [&](Mesh* p) { pivots.push_back(p->pos); });
        size_t k = 0;
        // The names compared above prove that both trees have the same number of parts, so `k`
        // stays inside `pivots`.
        forEachPart(&root(), [&](Mesh* p) { QCOMPARE(p->pos, pivots[k++]); });
        QCOMPARE(root().unitBounds, s3oModel->unitBounds);
    }
};

QTEST_GUILESS_MAIN(TestS3O)
#include "tst_s3o.moc"
