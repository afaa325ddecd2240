/*
 * Derives vertex normals from triangles and rewrites a part's arrays to reverse or unshare them.
 * Reversing a strip first goes through the conversion to a triangle list, which replaces vertices,
 * texture coordinates, indices and type together and then recomputes the normals. Indices are
 * checked against the vertex count before a vertex is read through them.
 */
#include "mesh.h"

#include "triangles.h"

#include <utility>

std::vector<Vec3> smoothNormals(int32_t type, const std::vector<uint32_t>& index,
                                const std::vector<Vec3>& vertex)
{
    std::vector<Vec3> normal(vertex.size());
    const size_t count = vertex.size();
    forEachTriangle(type, index, Winding::Drawn, [&](uint32_t a, uint32_t b, uint32_t c) {
        if (a >= count || b >= count || c >= count)
            return;
        // Unit length before summing gives large and small triangles equal weight at a shared
        // vertex.
        const Vec3 n = (vertex[b] - vertex[a]).cross(vertex[c] - vertex[a]).normalized();
        normal[a] += n;
        normal[b] += n;
        normal[c] += n;
    });
    for (Vec3& n : normal)
        n = n.normalized();
    return normal;
}

void Mesh::computeNormals()
{
    geometryChanged();
    normal = smoothNormals(type, index, vertex);
}

void Mesh::invertOrientation()
{
    geometryChanged();
    if (type == MESH_TRIANGLE_STRIP) {
        // Swapping neighbours would change the strip's triangles: give every triangle its own
        // corners first, then reverse each one.
        toTriangles();
    }
    // Corners 0, 1, 2 become 0, 2, 1; one or two leftover indices at the end stay put.
    for (size_t k = 0; k + 2 < index.size(); k += 3)
        std::swap(index[k + 1], index[k + 2]);
}

void Mesh::toTriangles()
{
    geometryChanged();
    const bool textured = !tcoord.empty();
    const size_t count = vertex.size();
    std::vector<Vec3> newVertex;
    std::vector<float> newTcoord;
    std::vector<uint32_t> newIndex;
    newVertex.reserve(index.size());
    newIndex.reserve(index.size());
    if (textured)
        newTcoord.reserve(2 * index.size());

    auto addCorner = [&](uint32_t i) {
        newIndex.push_back(static_cast<uint32_t>(newVertex.size()));
        // A bad index still yields a corner, which keeps the later triples aligned.
        newVertex.push_back(i < count ? vertex[i] : Vec3());
        if (textured) {
            // Vertex 3 needs elements 6 and 7, so at least 8 floats.
            const bool has = 2 * size_t(i) + 1 < tcoord.size();
            newTcoord.push_back(has ? tcoord[2 * size_t(i)] : 0.0f);
            newTcoord.push_back(has ? tcoord[2 * size_t(i) + 1] : 0.0f);
        }
    };
    if (type == MESH_TRIANGLE_STRIP) {
        forEachTriangle(type, index, Winding::Drawn, [&](uint32_t a, uint32_t b, uint32_t c) {
            addCorner(a);
            addCorner(b);
            addCorner(c);
        });
    } else {
        for (uint32_t i : index)
            addCorner(i);
    }
    vertex = std::move(newVertex);
    tcoord = std::move(newTcoord);
    index = std::move(newIndex);
    type = MESH_TRIANGLES;
    // Must follow the moves, since it reads the new arrays; with no vertex shared, the shading
    // turns flat.
    computeNormals();
}
