/*
 * Builds a tree of triangle meshes from the chunks of a 3DS file held in memory. The walk is flat:
 * container chunks give up only their headers, and what they hold is then met as ordinary chunks,
 * so the reader's state alone tells which mesh or material the data belongs to. Objects become
 * siblings starting at the caller's mesh, and further triangle meshes of one object hang below it
 * as children. Order in the file matters: a matrix acts on vertex lists after it, and a material
 * must be defined before a group names it. On damage the walk stops, and the objects read so far
 * are kept.
 */
#include "../mesh/mesh.h"

#include "bytereader.h"
#include "modelformats.h"
#include "modelreaders.h"
#include "newestbyname.h"
#include "readermessages.h"
#include "texturefiles.h"

#include "../mesh/gpu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// These are the ids the reader acts on; act() skips others by their length. MAP_NAME and the two
// percent ids count only where a material chunk's reader expects them as sub-chunks.
enum ChunkId : uint16_t
{
    MAIN = 0x4D4D,
    EDITOR = 0x3D3D,
    OBJECT = 0x4000,
    TRIANGLE_MESH = 0x4100,
    VERTEX_LIST = 0x4110,
    FACE_LIST = 0x4120,
    MATERIAL_GROUP = 0x4130,
    TEXTURE_COORDINATES = 0x4140,
    MESH_MATRIX = 0x4160,
    MATERIAL = 0xAFFF,
    MATERIAL_NAME = 0xA000,
    AMBIENT = 0xA010,
    DIFFUSE = 0xA020,
    SPECULAR = 0xA030,
    SHININESS = 0xA040,
    SHININESS_STRENGTH = 0xA041,
    SHININESS_FALLOFF = 0xA042,
    TRANSPARENCY = 0xA050,
    TWO_SIDED = 0xA081,
    TEXTURE_MAP = 0xA200,
    MAP_NAME = 0xA300,
    PERCENT_WHOLE = 0x0030,
    PERCENT_FRACTION = 0x0031
};

// A two-byte id and a four-byte length. The length counts the header too, so a chunk of length 8
// has 2 bytes of content.
constexpr size_t HEADER_SIZE = 6;
// Names are kept to the length the format's own tools allow.
constexpr size_t NAME_LIMIT = 999;

// Transparency runs from 0 (opaque) to 1 (invisible). An empty map name means no texture.
struct Material
{
    float transparency = 0.0f;
    QString mapName;
};

// Reads a NUL-terminated string that must end inside `in`.
bool readString(ByteReader& in, QString& out)
{
    const void* end = std::memchr(in.current(), 0, in.remaining());
    if (!end)
        return false;
    // The full length is kept for the skip below even when the name is cut: a name of 1200
    // characters gives 999 but moves `in` by 1201 bytes, so the next read starts in the right
    // place.
    const size_t length = static_cast<const uint8_t*>(end) - in.current();
    out = QString::fromLatin1(reinterpret_cast<const char*>(in.current()),
                              qsizetype(std::min(length, NAME_LIMIT)));
    return in.skip(length + 1);
}

// A sub-chunk of a material chunk: its header and a view of its content, which must lie inside
// `in`. `in` moves past the whole sub-chunk.
bool readSubChunk(ByteReader& in, uint16_t& id, ByteReader& content)
{
    if (!in.has(HEADER_SIZE))
        return false;
    id = in.u16();
    const uint32_t length = in.u32();
    // The lower bound is tested first because a length under 6 would wrap round in the
    // subtraction.
    if (length < HEADER_SIZE || !in.has(length - HEADER_SIZE))
        return false;
    content = in.sub(in.position(), length - HEADER_SIZE);
    return in.skip(length - HEADER_SIZE);
}

// Whole percent and fractions both come out as fractions; other ids give 0.
bool readPercentage(ByteReader& in, float& value)
{
    uint16_t id = 0;
    ByteReader content;
    if (!readSubChunk(in, id, content))
        return false;
    // A whole percent of 50 gives 0.5. Values are not limited here; withTransparency() clamps
    // them.
    value = id == PERCENT_WHOLE  ? float(content.i16()) / 100.0f
        : id == PERCENT_FRACTION ? content.f32()
                                 : 0.0f;
    return !content.failed();
}

// A sub-chunk of another kind is passed over and leaves the name empty, which applyMaterial()
// takes as no texture.
bool readMapName(ByteReader& in, QString& name)
{
    uint16_t id = 0;
    ByteReader content;
    if (!readSubChunk(in, id, content))
        return false;
    name.clear();
    return id != MAP_NAME || readString(content, name);
}

// Opacity in the alpha byte: fully transparent gives 0.
uint32_t withTransparency(uint32_t color, float transparency)
{
    // A transparency of 0.25 gives 191.25, stored as 191. The clamp is needed because a file may
    // give more than 100 percent, and converting a negative float to an unsigned integer is
    // undefined.
    const float alpha = std::clamp((1.0f - transparency) * 255.0f, 0.0f, 255.0f);
    return (color & 0xFFFFFF00u) | uint32_t(alpha);
}

// Holds the state of one walk. Meshes it creates are linked into the caller's tree at once through
// `next` and `child`, so the reader owns none of them.
class Reader3DS
{
public:
    Reader3DS(Mesh* model, const QString& modelFolder, float modelScale)
        : root(model), textures(modelFolder, false), scale(modelScale)
    {}

    enum class End
    {
        Clean,
        Damaged
    };

    End walk(ByteReader file);
    size_t damagedAt() const { return damagedOffset; }
    bool hasObject() const { return lastObject != nullptr; }
    bool droppedFaces() const { return dropped; }
    QStringList missingTextures() const { return textures.missing(); }

private:
    // What a chunk's reader tells walk() about where to go on. Read lets chunks nested behind the
    // data be walked in their turn; Skip passes over them too.
    enum class Action
    {
        Read, // the walk continues after what was read
        Skip, // the walk continues after the chunk
        Bad
    };

    Action act(uint16_t id, ByteReader& in);
    void descend(uint16_t id);
    Action object(ByteReader& in);
    Action vertexList(ByteReader& in);
    Action faceList(ByteReader& in);
    Action materialGroup(ByteReader& in);
    Action textureCoordinates(ByteReader& in);
    Action meshMatrix(ByteReader& in);
    Action materialChunk(uint16_t id, ByteReader& in);
    Action textureMap(ByteReader& in, Material& material);
    void applyMaterial(const Material& material);
    void finishMesh();

    Mesh* root;
    TextureFiles textures;
    float scale;
    // Where data chunks go. It is set together with `lastObject` but may lie deeper, on a child
    // mesh, while `lastObject` stays on the top level so that the next object can be linked to it.
    Mesh* current = nullptr;
    Mesh* lastObject = nullptr;
    // Three rows of three for the axes, then the translation in 9 to 11.
    float matrix[12] = {};
    std::vector<Material> materials; // the newest last
    // Must grow in step with `materials`, since the index it finds is used directly in that
    // vector.
    NewestByName materialNames;      // the names of `materials`
    // Offset of the header of the chunk that stopped the walk; it has meaning only after
    // End::Damaged.
    size_t damagedOffset = 0;
    bool dropped = false;
};

Reader3DS::End Reader3DS::walk(ByteReader file)
{
    while (file.remaining() > 0) {
        const size_t start = file.position();
        const uint16_t id = file.u16();
        const uint32_t length = file.u32();
        // Fewer than six bytes left over at the end also land here, as the header cannot be read
        // whole. A length below the header's own size is refused before it is subtracted from.
        if (file.failed() || length < HEADER_SIZE) {
            damagedOffset = start;
            finishMesh();
            return End::Damaged;
        }
        // Only the header is consumed, so the loop meets the children next. Nesting therefore
        // needs no recursion, and a container's length is not used to find its end.
        if (id == MAIN || id == EDITOR || id == TRIANGLE_MESH || id == MATERIAL) {
            descend(id);
            continue;
        }
        // What a chunk's reader reads must lie inside the chunk and inside the file.
        const size_t size = std::min<size_t>(length - HEADER_SIZE, file.remaining());
        ByteReader content = file.sub(file.position(), size);
        // After a Read the walk goes on where the reader stopped, not at the chunk's end. A face
        // list of 2 faces uses 2 + 2 * 8 = 18 bytes, and a material group nested behind them is
        // then met as the next chunk.
        const Action action = act(id, content);
        if (action == Action::Bad || content.failed()) {
            damagedOffset = start;
            finishMesh();
            return End::Damaged;
        }
        // A chunk that was skipped past the end of the file ends the walk like the file's end.
        if (!file.skip(action == Action::Read ? content.position() : length - HEADER_SIZE))
            break;
    }
    finishMesh();
    return End::Clean;
}

void Reader3DS::descend(uint16_t id)
{
    if (id == MATERIAL) {
        materials.emplace_back();
        materialNames.append();
    } else if (id == TRIANGLE_MESH) {
        // A mesh that already has vertices is closed and the new one becomes its child under the
        // object's name; a third one hangs below the second. Without vertices the current mesh is
        // used again, which is the usual case right after an object's name.
        if (current && !current->vertex.empty()) {
            finishMesh();
            auto* mesh = new Mesh;
            mesh->type = MESH_TRIANGLES;
            mesh->name = lastObject->name;
            current->child = mesh;
            current = mesh;
        }
        // Back to identity without translation, so that one mesh's matrix does not carry over to
        // the next.
        std::fill(std::begin(matrix), std::end(matrix), 0.0f);
        matrix[0] = matrix[4] = matrix[8] = 1.0f;
    }
}

Reader3DS::Action Reader3DS::act(uint16_t id, ByteReader& in)
{
    switch (id) {
    case OBJECT:
        return object(in);
    // Data chunks before the first object have no part to go to.
    case VERTEX_LIST:
        return current ? vertexList(in) : Action::Skip;
    case FACE_LIST:
        return current ? faceList(in) : Action::Skip;
    case MATERIAL_GROUP:
        return current ? materialGroup(in) : Action::Skip;
    case TEXTURE_COORDINATES:
        return current ? textureCoordinates(in) : Action::Skip;
    case MESH_MATRIX:
        return current ? meshMatrix(in) : Action::Skip;
    case MATERIAL_NAME:
    case AMBIENT:
    case DIFFUSE:
    case SPECULAR:
    case SHININESS:
    case SHININESS_STRENGTH:
    case SHININESS_FALLOFF:
    case TRANSPARENCY:
    case TEXTURE_MAP:
        return materialChunk(id, in);
    default:
        return Action::Skip;
    }
}

Reader3DS::Action Reader3DS::object(ByteReader& in)
{
    QString name;
    // The name is read before anything changes: if it is bad, the previous mesh is still current
    // and walk() finishes it.
    if (!readString(in, name))
        return Action::Bad;
    finishMesh();
    // The first object fills the caller's own mesh. Later ones are linked after `lastObject`, not
    // `current`, which may be a child.
    Mesh* part = lastObject ? (lastObject->next = new Mesh) : root;
    part->type = MESH_TRIANGLES;
    part->name = name;
    lastObject = current = part;
    return Action::Read;
}

Reader3DS::Action Reader3DS::vertexList(ByteReader& in)
{
    const uint16_t count = in.u16();
    // The whole list, three floats to a vertex, is checked before anything is resized, so a short
    // chunk leaves the mesh as it was.
    if (in.failed() || !in.has(size_t(count) * 12))
        return Action::Bad;
    const float* m = matrix;
    current->vertex.resize(count);
    // Normals start at zero because faceList() adds to them, and they get the vertex count so that
    // one index check serves both lists.
    current->normal.assign(count, Vec3());
    // Texture coordinates may come before the vertices and must then survive; finishMesh() fits
    // their number to the vertices.
    if (current->tcoord.empty())
        current->tcoord.assign(2 * size_t(count), 0.0f);
    for (Vec3& v : current->vertex) {
        const float x = in.f32(), y = in.f32(), z = in.f32();
        // The point is multiplied as a row vector and scaled last, so the translation is scaled as
        // well. With the identity matrix and a scale of 2, (1, 2, 3) becomes (2, 4, 6).
        v = Vec3(x * m[0] + y * m[3] + z * m[6] + m[9], x * m[1] + y * m[4] + z * m[7] + m[10],
                 x * m[2] + y * m[5] + z * m[8] + m[11])
            * scale;
    }
    return Action::Read;
}

Reader3DS::Action Reader3DS::faceList(ByteReader& in)
{
    const uint16_t count = in.u16();
    // Each face takes 8 bytes: three vertex numbers and the flags, two bytes each.
    if (in.failed() || !in.has(size_t(count) * 8))
        return Action::Bad;
    std::vector<uint32_t>& index = current->index;
    std::vector<Vec3>& normal = current->normal;
    const std::vector<Vec3>& vertex = current->vertex;
    const size_t vertexCount = vertex.size();
    index.resize(3 * size_t(count));
    for (size_t face = 0; face < count; ++face) {
        const uint32_t a = in.u16(), b = in.u16(), c = in.u16();
        in.u16(); // edge and visibility flags
        index[3 * face] = a;
        index[3 * face + 1] = b;
        index[3 * face + 2] = c;
        // A face before its vertex list, or naming a vertex beyond it, adds no normal; it is
        // dropped when the mesh ends if the list still does not hold its vertices.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
            continue;
        // Each face normal is brought to unit length before it is added, so large and small faces
        // weigh the same in a vertex's average.
        const Vec3 n = (vertex[b] - vertex[a]).cross(vertex[c] - vertex[a]).normalized();
        normal[a] += n;
        normal[b] += n;
        normal[c] += n;
    }
    if (vertexCount > 0) {
        for (Vec3& n : normal)
            n = n.normalized();
    }
    return Action::Read;
}

Reader3DS::Action Reader3DS::materialGroup(ByteReader& in)
{
    QString name;
    if (!readString(in, name))
        return Action::Bad;
    const uint16_t count = in.u16();
    // The group's face numbers are passed over: a part takes one material.
    if (in.failed() || !in.skip(size_t(count) * 2))
        return Action::Bad;
    // Finds only materials whose names were read earlier in the file. An unknown name costs the
    // part its material but does not stop the walk.
    const int found = materialNames.find(name);
    if (found < 0)
        std::fputs("WARNING: material not found!!\n", stdout);
    else
        applyMaterial(materials[size_t(found)]);
    return Action::Read;
}

void Reader3DS::applyMaterial(const Material& material)
{
    current->flag |= SURFACE_DEFINED | SURFACE_LIGHTED;
    if (!material.mapName.isEmpty()) {
        current->flag |= SURFACE_TEXTURED;
        // A second group on the same part replaces the texture: the first must not leak.
        for (uint32_t& id : current->tex)
            Gpu::current()->destroyTexture(id);
        // A map that is not there keeps its slot, with no texture.
        current->tex.assign(1, textures.load(material.mapName));
        // Taken after the load, so that the stamp belongs to the texture now in the slot.
        current->texSource = {{material.mapName, Gpu::current()->textureStamp(current->tex[0])}};
    }
    if (material.transparency > 0.0f) {
        current->flag |= SURFACE_BLENDED;
        current->color = withTransparency(current->color, material.transparency);
    }
}

Reader3DS::Action Reader3DS::textureCoordinates(ByteReader& in)
{
    const uint16_t count = in.u16();
    if (in.failed() || !in.has(size_t(count) * 8))
        return Action::Bad;
    std::vector<float>& tcoord = current->tcoord;
    tcoord.resize(2 * size_t(count));
    for (size_t k = 0; k < tcoord.size(); k += 2) {
        tcoord[k] = in.f32();
        // The vertical coordinate is turned over: 0.25 in the file becomes 0.75.
        tcoord[k + 1] = 1.0f - in.f32();
    }
    return Action::Read;
}

Reader3DS::Action Reader3DS::meshMatrix(ByteReader& in)
{
    // 48 bytes for twelve floats. Vertices already read are not transformed again, so the matrix
    // counts only for vertex lists that follow it in the same triangle mesh.
    if (!in.has(sizeof matrix))
        return Action::Bad;
    for (float& m : matrix)
        m = in.f32();
    return Action::Read;
}

Reader3DS::Action Reader3DS::materialChunk(uint16_t id, ByteReader& in)
{
    // Without a material chunk before it there is no entry to fill, and back() on an empty vector
    // is undefined. A name is still read, so one without an end stops the walk as damage.
    if (materials.empty()) {
        QString unused;
        return id != MATERIAL_NAME   ? Action::Skip
            : readString(in, unused) ? Action::Read
                                     : Action::Bad;
    }
    Material& material = materials.back();
    uint16_t subId = 0;
    ByteReader content;
    switch (id) {
    case MATERIAL_NAME: {
        QString name;
        if (!readString(in, name))
            return Action::Bad;
        materialNames.renameNewest(name);
        return Action::Read;
    }
    case TRANSPARENCY:
        return readPercentage(in, material.transparency) ? Action::Read : Action::Bad;
    case TEXTURE_MAP:
        return textureMap(in, material);
    default:
        // Colours and shininess are not shown; their sub-chunk is passed over.
        return readSubChunk(in, subId, content) ? Action::Read : Action::Bad;
    }
}

Reader3DS::Action Reader3DS::textureMap(ByteReader& in, Material& material)
{
    // Looking at the id through a copy leaves `in` at the sub-chunk's header, where the readers
    // below need it.
    ByteReader peek = in;
    const bool nameFirst = peek.u16() == MAP_NAME;
    float strength = 0.0f;
    // Name and strength are accepted in either order, but both sub-chunks must be there. The
    // strength is read only to get past it.
    const bool read = nameFirst ? readMapName(in, material.mapName) && readPercentage(in, strength)
                                : readPercentage(in, strength) && readMapName(in, material.mapName);
    material.mapName = material.mapName.trimmed();
    return read ? Action::Read : Action::Bad;
}

// A mesh is complete when the next one starts or the walk ends: only then is it known whether
// its lists agree (a face list may come before its vertex list).
void Reader3DS::finishMesh()
{
    if (!current)
        return;
    // Pads with zeros or cuts, so that there are exactly two coordinates for each vertex whatever
    // the file's own count was.
    current->tcoord.resize(2 * current->vertex.size(), 0.0f);
    std::vector<uint32_t>& index = current->index;
    const size_t count = current->vertex.size();
    size_t kept = 0;
    for (size_t k = 0; k + 2 < index.size(); k += 3) {
        if (index[k] >= count || index[k + 1] >= count || index[k + 2] >= count) {
            dropped = true;
            continue;
        }
        // Packs the good triangles in place; `kept` never passes `k`, so no unread triangle is
        // overwritten. If the second of three is bad, entries 6 to 8 move to 3 to 5 and the list
        // shrinks to 6.
        std::copy_n(index.begin() + k, 3, index.begin() + kept);
        kept += 3;
    }
    index.resize(kept);
}

} // namespace

Outcome read3DSData(Mesh& model, const uint8_t* data, size_t size, const QString& fileName,
                    float scale)
{
    // The folder keeps its separator: "models/tank.3ds" gives "models/". Without any separator,
    // `slash` is -1 and the folder is empty. A backslash is looked for only when there is no
    // forward slash.
    int slash = fileName.lastIndexOf('/');
    if (slash < 0)
        slash = fileName.lastIndexOf('\\');
    Reader3DS reader(&model, fileName.left(slash + 1), scale);
    const Reader3DS::End end = reader.walk(ByteReader(data, size));
    model.computeInfo();

    // Without an object the read fails whatever else happened. Otherwise damage is reported ahead
    // of dropped faces, so only one of the two messages appears; missing textures are added in
    // either case.
    if (!reader.hasObject()) {
        return Outcome::failed(end == Reader3DS::End::Damaged ? ReaderMessages::corrupt(fileName)
                                                              : ReaderMessages::noObject(fileName));
    }
    Outcome outcome = end == Reader3DS::End::Damaged
        ? Outcome::partial(ReaderMessages::damagedAt(fileName, reader.damagedAt()))
        : reader.droppedFaces() ? Outcome::partial(ReaderMessages::missingVertices(fileName))
                                : Outcome::ok();
    return std::move(outcome).withMissingTextures(reader.missingTextures());
}

Outcome Mesh::load3DS(const QString& fileName, float scale)
{
    // The lambda carries `scale` along, as the loader's callback has no parameter for it.
    return loadModelFile(
        *this, fileName, *modelFormatNamed(QStringLiteral("3ds")),
        [scale](Mesh& model, const uint8_t* data, size_t size, const QString& file) {
            return read3DSData(model, data, size, file, scale);
        });
}
