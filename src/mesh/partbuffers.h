#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The GPU's copies of one part's arrays, made by the viewport when it first draws the part and
// again whenever the part's geometry revision has moved on; freed with the part. What the index
// buffer holds is described for the drawing: a triangle list of `listCount` entries, or strip
// pieces (start in bytes, entry count) grouped by the parity of their first index.
class PartBuffers
{
public:
    PartBuffers() = default;
    ~PartBuffers() { release(); }
    PartBuffers(const PartBuffers&) = delete;
    PartBuffers& operator=(const PartBuffers&) = delete;

    // Frees the buffers; the next drawing fills new ones.
    void release();

    uint32_t vertices = 0;
    uint32_t normals = 0;
    uint32_t tcoords = 0;
    uint32_t indices = 0;
    // The part's geometry revision the buffers hold, and the array sizes they were filled from
    // (vertices, normals, texture coordinates, indices): both must match for them to be drawn.
    uint64_t revision = 0;
    size_t sizes[4] = {0, 0, 0, 0};

    int32_t listCount = 0;
    std::vector<uintptr_t> stripStarts[2];
    std::vector<int32_t> stripCounts[2];
};
