#pragma once

#include "mesh.h"

#include <cstdint>
#include <vector>

// How the corners of a strip's triangles are given to a visitor.
enum class Winding
{
    Listed, // (i[k], i[k+1], i[k+2]) for every k
    Drawn   // as GL draws a strip: the first two corners swapped on odd k
};

// Calls visit(a, b, c) for every whole triangle of an index list, in order: every complete group
// of three for triangle lists, every window of three for strips (`type` MESH_TRIANGLE_STRIP).
// Triangles holding the restart value are left out; the parity of k still counts the restart
// entries, so a strip read with doubled restarts keeps the winding of each of its pieces.
template <class Visit>
void forEachTriangle(int32_t type, const std::vector<uint32_t>& index, Winding winding,
                     Visit&& visit)
{
    const size_t n = index.size();
    if (type == MESH_TRIANGLE_STRIP) {
        for (size_t k = 0; k + 2 < n; ++k) {
            const uint32_t a = index[k], b = index[k + 1], c = index[k + 2];
            if (a == MESH_RESTART || b == MESH_RESTART || c == MESH_RESTART)
                continue;
            if (winding == Winding::Drawn && (k & 1))
                visit(b, a, c);
            else
                visit(a, b, c);
        }
        return;
    }
    for (size_t k = 0; k + 2 < n; k += 3)
        visit(index[k], index[k + 1], index[k + 2]);
}
