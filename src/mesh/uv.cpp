#include "mesh.h"

#include "triangles.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float pi = 3.14159265358979f;

// ---- basic UV ----

// Corner k of cell triangle `second` (0 or 1) of the cell at (col, row) in a B x R grid.
void cellCorner(int k, bool second, double col, double row, double columns, double rows, float* uv)
{
    static const double first[3][2] = {{0.04, 0.02}, {0.98, 0.02}, {0.98, 0.96}};
    static const double other[3][2] = {{0.02, 0.04}, {0.02, 0.98}, {0.96, 0.98}};
    const double* at = second ? other[k] : first[k];
    uv[0] = static_cast<float>((col + at[0]) / columns);
    uv[1] = static_cast<float>((row + at[1]) / rows);
}

// ---- spherical UV ----

// Longitude and latitude of a normal, as texture coordinates before u is normalised.
void sphereCoordinates(const Vec3& n, float* uv)
{
    Vec3 h(n.x, 0.0f, n.z);
    h = n.x * n.x + n.z * n.z == 0.0f ? Vec3(1.0f, 0.0f, 0.0f) : h.normalized();
    const float root = std::sqrt(n.squaredNorm() * h.squaredNorm());
    float e = root == 0.0f ? 0.0f : std::acos(n.dot(h) / root);
    if (std::isnan(e))
        e = 0.0f;
    e = std::fabs(e);
    if (n.y < 0.0f)
        e = -e;
    const float length = h.norm();
    float a = length == 0.0f ? 0.0f : std::acos(h.x / length);
    if (std::isnan(a))
        a = 0.0f;
    if (h.z < 0.0f)
        a = -a;
    uv[0] = 0.5f + 0.5f * a / pi;
    uv[1] = 0.5f + e / pi;
}

Vec3 flatDirection(const Vec3& n)
{
    return Vec3(n.x, 0.0f, n.z).normalized();
}

float turn(const Vec3& p, const Vec3& q)
{
    return p.z * q.x - p.x * q.z;
}

// Gives the corner at index entry `entry` a vertex of its own whose u is `u`.
void duplicateCorner(Mesh* part, size_t entry, float u)
{
    const uint32_t v = part->index[entry];
    const float vCoord = part->tcoord[2 * size_t(v) + 1];
    part->vertex.push_back(part->vertex[v]);
    part->normal.push_back(part->normal[v]);
    part->tcoord.push_back(u);
    part->tcoord.push_back(vCoord);
    part->index[entry] = static_cast<uint32_t>(part->vertex.size() - 1);
}

// Whether the edge from a corner at u0 to one at u1 crosses the longitude seam: u grows with the
// turn from one direction to the other, so the turn's sign disagrees with u's only across the
// seam, where u jumps by more than half. Corners on one meridian differ by rounding alone in
// both, so the jump itself is required too.
bool wraps(float u0, float u1, const Vec3& p0, const Vec3& p1)
{
    return (u0 - u1) * turn(p0, p1) < 0.0f && std::fabs(u0 - u1) > 0.5f;
}

// Triangles whose corners wrap around the longitude seam get corners shifted by a whole turn.
void splitSeam(Mesh* part)
{
    auto u = [part](size_t entry) { return part->tcoord[2 * size_t(part->index[entry])]; };
    auto direction = [part](size_t entry) {
        return flatDirection(part->normal[part->index[entry]]);
    };
    for (size_t m = 0; m + 2 < part->index.size(); m += 3) {
        const Vec3 p0 = direction(m), p1 = direction(m + 1), p2 = direction(m + 2);
        if (wraps(u(m), u(m + 1), p0, p1))
            duplicateCorner(part, m + 1, u(m) > u(m + 1) ? u(m + 1) + 1.0f : u(m + 1) - 1.0f);
        if (wraps(u(m), u(m + 2), p0, p2))
            duplicateCorner(part, m + 2, u(m) > u(m + 2) ? u(m + 2) + 1.0f : u(m + 2) - 1.0f);
        else if (wraps(u(m + 2), u(m + 1), p2, p1))
            duplicateCorner(part, m + 2, u(m + 1) > u(m + 2) ? u(m + 2) + 1.0f : u(m + 2) - 1.0f);
    }
}

void normaliseU(std::vector<float>& tcoord)
{
    float low = 2.0f, high = -1.0f;
    for (size_t i = 0; i < tcoord.size(); i += 2) {
        low = std::min(low, tcoord[i]);
        high = std::max(high, tcoord[i]);
    }
    const float range = high - low == 0.0f ? 1.0f : high - low;
    for (size_t i = 0; i < tcoord.size(); i += 2)
        tcoord[i] = (tcoord[i] - low) / range;
}

// ---- auto UV ----

// For each vertex, the triangles (by their first index entry) that have it as a corner, in
// triangle order: the edge table's list of (a, b) is the part of a's list that also has b.
class Incidence
{
public:
    explicit Incidence(const std::vector<uint32_t>& index, size_t vertexCount)
        : offset(vertexCount + 1, 0), corners(index)
    {
        const size_t whole = index.size() / 3 * 3;
        for (size_t k = 0; k < whole; ++k)
            ++offset[index[k] + 1];
        for (size_t v = 0; v < vertexCount; ++v)
            offset[v + 1] += offset[v];
        std::vector<size_t> fill(offset.begin(), offset.end() - 1);
        triangles.resize(whole);
        for (size_t k = 0; k < whole; ++k)
            triangles[fill[index[k]]++] = static_cast<uint32_t>(k / 3 * 3);
    }

    // The first triangle of the edge (o, t) that `open` still holds, or -1.
    int64_t firstOpen(uint32_t o, uint32_t t, const std::vector<char>& open) const
    {
        for (size_t i = offset[o]; i < offset[o + 1]; ++i) {
            const uint32_t tri = triangles[i];
            if (!open[tri / 3])
                continue;
            const uint32_t* c = corners.data() + tri;
            const int os = (c[0] == o) + (c[1] == o) + (c[2] == o);
            const bool hasT = o == t ? os >= 2 : (c[0] == t || c[1] == t || c[2] == t);
            if (hasT)
                return tri;
        }
        return -1;
    }

private:
    std::vector<size_t> offset;
    std::vector<uint32_t> triangles;
    const std::vector<uint32_t>& corners;
};

// The corner of triangle `c` that is not on the edge (o, t).
uint32_t farCorner(const uint32_t* c, uint32_t o, uint32_t t)
{
    auto edge = [o, t](uint32_t p, uint32_t q) { return (p == o && q == t) || (p == t && q == o); };
    if (edge(c[0], c[1]))
        return c[2];
    if (edge(c[0], c[2]))
        return c[1];
    return c[0];
}

std::vector<std::vector<uint32_t>> buildStrips(const std::vector<uint32_t>& index,
                                               size_t vertexCount)
{
    const Incidence edges(index, vertexCount);
    const size_t triangleCount = index.size() / 3;
    std::vector<char> open(triangleCount, 1);
    std::vector<std::vector<uint32_t>> strips;
    for (size_t first = 0; first < triangleCount; ++first) {
        if (!open[first])
            continue;
        open[first] = 0;
        const uint32_t* c = index.data() + 3 * first;
        std::vector<uint32_t> strip{c[0], c[1], c[2]};
        uint32_t o = c[1], t = c[2];
        for (int64_t tri; (tri = edges.firstOpen(o, t, open)) >= 0;) {
            open[tri / 3] = 0;
            const uint32_t x = farCorner(index.data() + tri, o, t);
            strip.push_back(x);
            o = t;
            t = x;
        }
        strips.push_back(std::move(strip));
    }
    return strips;
}

// The free places of the columns, in the order they were left, answering "the first place with
// room for n" in logarithmic time: a tree of the largest room over ranges of the list.
class FreeList
{
public:
    explicit FreeList(size_t capacity)
    {
        while (leaves < capacity)
            leaves *= 2;
        room.assign(2 * leaves, -1);
    }

    void append(int64_t column, int64_t offset, int64_t freeRoom)
    {
        places.push_back({column, offset});
        set(places.size() - 1, freeRoom);
    }

    // Takes out the first place whose room is at least n; false when there is none.
    bool take(int64_t n, int64_t& column, int64_t& offset)
    {
        if (room[1] < n)
            return false;
        size_t node = 1;
        while (node < leaves)
            node = room[2 * node] >= n ? 2 * node : 2 * node + 1;
        const size_t at = node - leaves;
        column = places[at].first;
        offset = places[at].second;
        set(at, -1);
        return true;
    }

private:
    void set(size_t at, int64_t value)
    {
        size_t node = at + leaves;
        room[node] = value;
        for (node /= 2; node >= 1; node /= 2)
            room[node] = std::max(room[2 * node], room[2 * node + 1]);
    }

    size_t leaves = 1;
    std::vector<int64_t> room;
    std::vector<std::pair<int64_t, int64_t>> places;
};

} // namespace

void Mesh::basicUV()
{
    geometryChanged();
    std::vector<uint32_t> corners;
    if (type == MESH_TRIANGLE_STRIP) {
        forEachTriangle(type, index, Winding::Drawn, [&](uint32_t a, uint32_t b, uint32_t c) {
            corners.insert(corners.end(), {a, b, c});
        });
    } else {
        corners = index;
    }
    const size_t triangles = corners.size() / 3;
    if (triangles == 0)
        return;
    const size_t cells = (triangles + 1) / 2;
    const auto columns = static_cast<size_t>(std::sqrt(double(cells)));
    const size_t rows = (cells + columns - 1) / columns;

    std::vector<Vec3> newVertex(corners.size());
    for (size_t i = 0; i < corners.size(); ++i)
        newVertex[i] = corners[i] < vertex.size() ? vertex[corners[i]] : Vec3();
    tcoord.assign(2 * corners.size(), 0.0f);
    for (size_t t = 0; t < triangles; ++t) {
        const size_t cell = t / 2;
        for (int k = 0; k < 3; ++k)
            cellCorner(k, t % 2 == 1, double(cell % columns), double(cell / columns),
                       double(columns), double(rows), &tcoord[2 * (3 * t + k)]);
    }
    vertex = std::move(newVertex);
    index.resize(corners.size());
    for (size_t i = 0; i < index.size(); ++i)
        index[i] = static_cast<uint32_t>(i);
    type = MESH_TRIANGLES;
    computeNormals();
}

void Mesh::sphericalUV()
{
    geometryChanged();
    toTriangles();
    mergeVertices();
    tcoord.assign(2 * normal.size(), 0.0f);
    for (size_t i = 0; i < normal.size(); ++i)
        sphereCoordinates(normal[i], &tcoord[2 * i]);
    splitSeam(this);
    normaliseU(tcoord);
    computeNormals();
}

void Mesh::autoUV()
{
    geometryChanged();
    toTriangles();
    mergeVertices();
    const std::vector<std::vector<uint32_t>> strips = buildStrips(index, vertex.size());

    int64_t height = 0;
    for (const std::vector<uint32_t>& strip : strips)
        height = std::max(height, int64_t(strip.size() - 1) / 2);

    std::vector<Vec3> newVertex;
    std::vector<uint32_t> newIndex;
    std::vector<float> newTcoord;
    FreeList freePlaces(strips.size());
    int64_t columns = 0;
    for (const std::vector<uint32_t>& strip : strips) {
        const int64_t n = int64_t(strip.size() - 1) / 2;
        int64_t column = 0, offset = 0;
        if (!freePlaces.take(n, column, offset)) {
            column = columns++;
            offset = 0;
        }
        if (offset + n < height)
            freePlaces.append(column, offset + n, height - offset - n);
        const auto base = static_cast<uint32_t>(newVertex.size());
        for (size_t j = 0; j < strip.size(); ++j) {
            newVertex.push_back(vertex[strip[j]]);
            newTcoord.push_back(float(offset + int64_t(j / 2)));
            newTcoord.push_back(j % 2 == 0 ? float(column) + 0.9f : float(column));
            const auto nj = static_cast<uint32_t>(base + j);
            if (j >= 2 && j % 2 == 0)
                newIndex.insert(newIndex.end(), {nj - 2, nj - 1, nj});
            else if (j >= 2)
                newIndex.insert(newIndex.end(), {nj - 1, nj - 2, nj});
        }
    }
    for (size_t i = 0; i < newTcoord.size(); i += 2) {
        newTcoord[i] /= float(height);
        newTcoord[i + 1] /= float(columns);
    }
    vertex = std::move(newVertex);
    index = std::move(newIndex);
    tcoord = std::move(newTcoord);
    normal.clear();
    computeNormals();
}
