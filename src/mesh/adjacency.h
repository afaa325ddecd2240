#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// For each vertex, the vertices that share a triangle edge with it, without repeats and sorted
// ascending (a corner repeated inside a triangle is its own neighbour). Stored as one array with
// an offset per vertex.
class Adjacency
{
public:
    // `index` holds whole triangles whose entries are all below `vertexCount`.
    Adjacency(const std::vector<uint32_t>& index, size_t vertexCount);

    const uint32_t* begin(uint32_t v) const { return neighbours.data() + offset[v]; }
    const uint32_t* end(uint32_t v) const { return neighbours.data() + offset[v + 1]; }
    bool contains(uint32_t v, uint32_t w) const;

private:
    std::vector<size_t> offset;
    std::vector<uint32_t> neighbours;
};
