#pragma once

#include "vec3.h"

#include <cstdint>
#include <vector>

// The deduplication behind Mesh::mergeVertices(), on its own so that it can be measured.
//
// Rewrites every entry of `index` to the number of its vertex among the unique ones, numbered in
// the order of first use, and returns the unique positions (and texture coordinates, two floats
// per vertex, when `tcoord` is not empty; missing pairs count as (0, 0)). Two corners are the same
// vertex when x, y, z (and u, v) compare equal as floats: -0 equals +0 and a coordinate that is
// NaN equals nothing, so such a corner always gets a vertex of its own. Entries that name no
// vertex (the strip restart value and any other number past the vertex count) are set to the
// restart value and never looked up.
struct WeldedVertices
{
    std::vector<Vec3> vertex;
    std::vector<float> tcoord;
};
WeldedVertices weldIndex(const std::vector<Vec3>& vertex, const std::vector<float>& tcoord,
                         std::vector<uint32_t>& index);
