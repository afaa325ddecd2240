#include "weld.h"

#include "mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// One corner's key: position and texture coordinates, with -0 turned into +0 so that the two
// zeros, which compare equal, also hash alike.
struct Key
{
    float f[5];
    int size;

    bool hasNaN() const
    {
        for (int i = 0; i < size; ++i)
            if (std::isnan(f[i]))
                return true;
        return false;
    }
    // Compares floats, not bytes, so that -0 matches +0; a key with a NaN doesn't even equal
    // itself.
    bool operator==(const Key& o) const
    {
        for (int i = 0; i < size; ++i)
            if (!(f[i] == o.f[i]))
                return false;
        return true;
    }
    uint64_t hash() const
    {
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (int i = 0; i < size; ++i) {
            const float v = f[i] == 0.0f ? 0.0f : f[i];
            uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            h = (h ^ bits) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        return h;
    }
};

// Open addressing over the numbers of the unique vertices; the keys themselves live in the
// unique lists. Sized as meshoptimizer sizes its table, at most 80 % full (32-bit cells, a
// power of two at least 1.25 times the corners), and probed with growing steps, which keeps
// the probe sequences short at that load. The numbering comes from the order of first use
// alone, so the table's layout never shows in the result.
class UniqueTable
{
public:
    explicit UniqueTable(size_t expected)
    {
        size_t capacity = 16;
        while (capacity < expected + expected / 4)
            capacity *= 2;
        cells.assign(capacity, vacant);
        mask = capacity - 1;
    }

    // The number of the unique vertex equal to `key`, or `candidate` after recording it as new.
    template <class KeyOf>
    uint32_t find(const Key& key, uint32_t candidate, KeyOf&& keyOf)
    {
        // Steps 1, 2, 3, ...: on a power of two this visits every cell.
        for (size_t i = key.hash() & mask, step = 1;; i = (i + step++) & mask) {
            if (cells[i] == vacant) {
                cells[i] = candidate;
                return candidate;
            }
            if (keyOf(cells[i]) == key)
                return cells[i];
        }
    }

    // Asks for the first cell of `key` ahead of its lookup: each lookup lands at random in a
    // table far larger than the caches, and several such fetches can be under way at once.
    void prefetch(const Key& key) const { __builtin_prefetch(&cells[key.hash() & mask]); }

private:
    static constexpr uint32_t vacant = 0xFFFFFFFFu;
    std::vector<uint32_t> cells;
    size_t mask = 0;
};

} // namespace

WeldedVertices weldIndex(const std::vector<Vec3>& vertex, const std::vector<float>& tcoord,
                         std::vector<uint32_t>& index)
{
    const bool textured = !tcoord.empty();
    WeldedVertices out;
    auto keyOfVertex = [&](uint32_t i) {
        Key k{{vertex[i].x, vertex[i].y, vertex[i].z, 0.0f, 0.0f}, textured ? 5 : 3};
        if (textured && 2 * size_t(i) + 1 < tcoord.size()) {
            k.f[3] = tcoord[2 * size_t(i)];
            k.f[4] = tcoord[2 * size_t(i) + 1];
        }
        return k;
    };
    auto keyOfUnique = [&](uint32_t u) {
        const Vec3& p = out.vertex[u];
        Key k{{p.x, p.y, p.z, 0.0f, 0.0f}, textured ? 5 : 3};
        if (textured) {
            k.f[3] = out.tcoord[2 * size_t(u)];
            k.f[4] = out.tcoord[2 * size_t(u) + 1];
        }
        return k;
    };

    const size_t most = std::min(index.size(), vertex.size());
    UniqueTable table(most);
    // Room for every corner to be new: only the pages the unique vertices fill are touched,
    // and the lists never move while they grow.
    out.vertex.reserve(most);
    if (textured)
        out.tcoord.reserve(2 * most);
    // How many corners ahead the table is asked for its cells.
    constexpr size_t ahead = 16;
    for (size_t k = 0; k < index.size(); ++k) {
        if (k + ahead < index.size() && index[k + ahead] < vertex.size())
            table.prefetch(keyOfVertex(index[k + ahead]));
        uint32_t& entry = index[k];
        if (entry >= vertex.size()) {
            entry = MESH_RESTART;
            continue;
        }
        const Key key = keyOfVertex(entry);
        const auto candidate = static_cast<uint32_t>(out.vertex.size());
        const uint32_t found = key.hasNaN() ? candidate : table.find(key, candidate, keyOfUnique);
        if (found == candidate) {
            out.vertex.push_back({key.f[0], key.f[1], key.f[2]});
            if (textured) {
                out.tcoord.push_back(key.f[3]);
                out.tcoord.push_back(key.f[4]);
            }
        }
        entry = found;
    }
    return out;
}

void Mesh::mergeVertices()
{
    geometryChanged();
    WeldedVertices welded = weldIndex(vertex, tcoord, index);
    vertex = std::move(welded.vertex);
    tcoord = std::move(welded.tcoord);
    // The old normals follow the old vertex numbering, so they are dropped before new ones are
    // computed.
    normal.clear();
    computeNormals();
}
