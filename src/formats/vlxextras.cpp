/*
 * Turns model data that the VLX records lack into tagged blocks and back. Writing builds each
 * block in memory and drops the empty ones; reading first parses all blocks into an Extras and
 * applies it only once each has passed, so a damaged block changes nothing in the model. Both
 * directions number the parts by the same walk, so the tree must have the same shape when its
 * extras are read as when they were written.
 */
#include "vlxextras.h"

#include "bytereader.h"

#include "../mesh/gpu.h"
#include "../mesh/mesh.h"
#include "../mesh/walk.h"

#include <QDataStream>
#include <QIODevice>

#include <cstring>
#include <optional>
#include <vector>

namespace {

// An array without a closing zero, so that sizeof gives exactly the 8 bytes written and compared.
constexpr char magic[8] = {'V', 'L', 'X', 'E', 'X', 'T', 'R', 'A'};

// The values go into the file as a byte, so they must keep their numbers; readSlots refuses one
// above the last.
enum SlotState : uint8_t
{
    SLOT_CHANGED = 0,
    SLOT_FILE_PICTURE = 1,
    SLOT_NOT_FOUND = 2
};

// Compares bits, not values: 0.0 and -0.0 count as different, so a normal that would not come back
// exactly is stored. Empty vectors skip memcmp, since their data pointer may be null.
bool sameBits(const std::vector<Vec3>& a, const std::vector<Vec3>& b)
{
    return a.size() == b.size()
        && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)) == 0);
}

class BlockWriter
{
public:
    explicit BlockWriter(QByteArray& bytes) : out(&bytes, QIODevice::WriteOnly)
    {
        // QDataStream defaults to big-endian and writes a float as a 64-bit double; with these two
        // settings a Vec3 takes the 12 bytes that the reader expects.
        out.setByteOrder(QDataStream::LittleEndian);
        out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    }
    QDataStream out;
    void vec3(const Vec3& v) { out << v.x << v.y << v.z; }
};

// The tag's closing zero is not written. The length goes out low byte first: 300 bytes give 2C 01
// 00 00.
void appendBlock(QByteArray& extras, const char (&tag)[5], const QByteArray& block)
{
    if (block.isEmpty())
        return;
    extras.append(tag, 4);
    for (int shift = 0; shift < 32; shift += 8)
        extras.append(char(uint32_t(block.size()) >> shift));
    extras += block;
}

QByteArray unitBlock(const Mesh& root)
{
    QByteArray block;
    if (root.unitBounds) {
        BlockWriter w(block);
        w.out << root.unitBounds->radius << root.unitBounds->height;
        w.vec3(root.unitBounds->midpoint);
    }
    return block;
}

// A slot counts as changed once its texture's stamp differs from the one noted with its source
// name. Needs k to be within both tex and texSource.
SlotState stateOf(const Mesh& part, size_t k)
{
    const uint64_t stamp = Gpu::current()->textureStamp(part.tex[k]);
    if (stamp != part.texSource[k].stamp)
        return SLOT_CHANGED;
    return part.tex[k] ? SLOT_FILE_PICTURE : SLOT_NOT_FOUND;
}

QByteArray textureBlock(const std::vector<Mesh*>& parts)
{
    QByteArray block;
    BlockWriter w(block);
    for (size_t p = 0; p < parts.size(); ++p) {
        const Mesh& part = *parts[p];
        for (size_t k = 0; k < part.tex.size() && k < part.texSource.size(); ++k) {
            if (part.texSource[k].name.isEmpty())
                continue;
            // The length counts UTF-8 bytes, not characters. writeRawData adds no length of its
            // own, as streaming a QByteArray would. A 5-byte name makes a record of 4 + 4 + 1 + 4
            // + 5 = 18 bytes.
            const QByteArray name = part.texSource[k].name.toUtf8();
            w.out << uint32_t(p) << uint32_t(k) << uint8_t(stateOf(part, k))
                  << uint32_t(name.size());
            w.out.writeRawData(name.constData(), int(name.size()));
        }
    }
    return block;
}

// The normals of the parts that hold others than the reader would compute from the records
// (which hold a strip as its drawn triangles: the same triangles in the same order).
QByteArray normalBlock(const std::vector<Mesh*>& parts)
{
    QByteArray block;
    BlockWriter w(block);
    for (size_t p = 0; p < parts.size(); ++p) {
        const Mesh& part = *parts[p];
        if (part.normal.size() != part.vertex.size()
            || sameBits(part.normal, smoothNormals(part.type, part.index, part.vertex)))
            continue;
        // The count equals the part's vertex count here, as readNormals demands. A part with 3
        // vertices takes 8 + 36 = 44 bytes.
        w.out << uint32_t(p) << uint32_t(part.normal.size());
        for (const Vec3& n : part.normal)
            w.vec3(n);
    }
    return block;
}

// A part's place in this list is its number in the blocks.
std::vector<Mesh*> preOrder(Mesh* first)
{
    std::vector<Mesh*> parts;
    forEachPart(first, [&](Mesh* part) { parts.push_back(part); });
    return parts;
}

// What the blocks hold, checked whole before any of it is applied.
struct Extras
{
    // Stays empty without a "UNIT" block, and the model's own bounds are then left alone.
    std::optional<UnitBounds> bounds;
    struct Slot
    {
        uint32_t part, slot;
        uint8_t state;
        QString name;
    };
    std::vector<Slot> textureSlots;
    struct Normals
    {
        uint32_t part;
        ByteReader values;
    };
    std::vector<Normals> normals;
};

Vec3 vec3(ByteReader& in)
{
    // x and y are read in statements of their own and z last, so the order of the reads matches
    // the order in the file.
    const float x = in.f32(), y = in.f32();
    return {x, y, in.f32()};
}

bool readUnit(ByteReader block, Extras& extras)
{
    UnitBounds b;
    b.radius = block.f32();
    b.height = block.f32();
    b.midpoint = vec3(block);
    // Stored before the check below, which does no harm: on false, read returns without applying
    // anything. The block must be exactly five floats, 20 bytes.
    extras.bounds = b;
    return !block.failed() && block.remaining() == 0;
}

bool readSlots(ByteReader block, const std::vector<Mesh*>& parts, Extras& extras)
{
    while (block.remaining() > 0) {
        const uint32_t part = block.u32(), slot = block.u32();
        const uint8_t state = block.u8();
        const uint32_t length = block.u32();
        // The part number is checked before it indexes parts, and the slot against that part's
        // textures, so applyExtras can index both without checks.
        if (block.failed() || !block.has(length) || part >= parts.size()
            || slot >= parts[part]->tex.size() || state > SLOT_NOT_FOUND)
            return false;
        const QString name =
            QString::fromUtf8(reinterpret_cast<const char*>(block.current()), qsizetype(length));
        block.skip(length);
        extras.textureSlots.push_back({part, slot, state, name});
    }
    return true;
}

bool readNormals(ByteReader block, const std::vector<Mesh*>& parts, Extras& extras)
{
    while (block.remaining() > 0) {
        // The size is multiplied in 64 bits: a count of 357,913,942 times 12 would wrap to 8 in 32
        // bits and pass as a tiny block.
        const uint32_t part = block.u32(), count = block.u32();
        if (block.failed() || part >= parts.size() || count != parts[part]->vertex.size()
            || !block.has(uint64_t(count) * 12))
            return false;
        extras.normals.push_back({part, block.sub(block.position(), size_t(count) * 12)});
        block.skip(size_t(count) * 12);
    }
    return true;
}

// Relies on the checks of readSlots and readNormals, and on each part's normals being computed
// already, one per vertex, since the loop below fills as many as the part holds.
void applyExtras(const Extras& extras, const std::vector<Mesh*>& parts)
{
    if (extras.bounds)
        parts[0]->unitBounds = extras.bounds;
    for (const Extras::Slot& s : extras.textureSlots) {
        Mesh& part = *parts[s.part];
        if (part.texSource.size() <= s.slot)
            part.texSource.resize(s.slot + 1);
        // The file's picture was kept in the records; a file that gave none left a stand-in.
        if (s.state == SLOT_NOT_FOUND)
            Gpu::current()->destroyTexture(part.tex[s.slot]);
        // Taken after the texture may have been destroyed, so that stateOf finds the same stamp at
        // the next save if the slot is not touched. A changed slot gets 0 instead of its current
        // stamp, which would make it pass for the file's picture.
        const uint64_t stamp = Gpu::current()->textureStamp(part.tex[s.slot]);
        part.texSource[s.slot] = {s.name, s.state == SLOT_CHANGED ? 0 : stamp};
    }
    for (const Extras::Normals& n : extras.normals) {
        Mesh& part = *parts[n.part];
        // A copy, because reading moves the position and the extras are const.
        ByteReader values = n.values;
        for (Vec3& normal : part.normal)
            normal = vec3(values);
        part.geometryChanged();
    }
}

} // namespace

namespace VlxExtras {

QByteArray encode(Mesh& first)
{
    const std::vector<Mesh*> parts = preOrder(&first);
    QByteArray blocks;
    appendBlock(blocks, "UNIT", unitBlock(first));
    appendBlock(blocks, "TEXS", textureBlock(parts));
    appendBlock(blocks, "NRML", normalBlock(parts));
    // The magic is put in front only when a block was written, so a model without extras adds no
    // bytes.
    return blocks.isEmpty() ? blocks : QByteArray(magic, sizeof magic) + blocks;
}

bool read(Mesh& first, ByteReader in)
{
    if (!in.has(sizeof magic) || std::memcmp(in.current(), magic, sizeof magic) != 0)
        return true;
    in.skip(sizeof magic);
    const std::vector<Mesh*> parts = preOrder(&first);
    Extras extras;
    while (in.remaining() > 0) {
        // The pointer is taken before the skip but looked at only after failed() has shown that
        // the tag and length were there.
        const uint8_t* tag = in.current();
        in.skip(4);
        const uint32_t length = in.u32();
        if (in.failed() || !in.has(length))
            return false;
        // The block gets a reader of its own length, so a bad count inside it cannot run on into
        // the next block.
        const ByteReader block = in.sub(in.position(), length);
        in.skip(length);
        // Stays true for an unknown tag, whose block has already been skipped.
        bool ok = true;
        if (std::memcmp(tag, "UNIT", 4) == 0)
            ok = readUnit(block, extras);
        else if (std::memcmp(tag, "TEXS", 4) == 0)
            ok = readSlots(block, parts, extras);
        else if (std::memcmp(tag, "NRML", 4) == 0)
            ok = readNormals(block, parts, extras);
        if (!ok)
            return false;
    }
    applyExtras(extras, parts);
    return true;
}

} // namespace VlxExtras
