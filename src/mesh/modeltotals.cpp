/*
 * Sums up a model's parts, vertices, triangles and distinct textures, walking the tree with an
 * explicit stack, so deep models cost no recursion.
 */
#include "modeltotals.h"

#include "gpu.h"
#include "mesh.h"
#include "triangles.h"

#include <unordered_set>
#include <vector>

size_t triangleCount(const Mesh& part)
{
    size_t count = 0;
    // The index count alone is not enough: 6 indices make 2 triangles as a list but up to 4 as a
    // strip.
    forEachTriangle(part.type, part.index, Winding::Listed,
                    [&count](uint32_t, uint32_t, uint32_t) { ++count; });
    return count;
}

ModelTotals modelTotals(const Mesh& root)
{
    ModelTotals totals;
    std::unordered_set<uint32_t> seen;
    Gpu* gpu = Gpu::current();
    std::vector<const Mesh*> pending{&root};
    while (!pending.empty()) {
        const Mesh* part = pending.back();
        pending.pop_back();
        ++totals.parts;
        totals.vertices += part->vertex.size();
        totals.triangles += triangleCount(*part);
        // Empty slots are skipped, and a texture used by several parts is listed once.
        for (const uint32_t id : part->tex)
            if (id != 0 && seen.insert(id).second && gpu)
                totals.textureSizes.append(QSize(gpu->textureWidth(id), gpu->textureHeight(id)));
        // Pushed before the child, so the child's subtree is popped first and sizes are listed in
        // depth-first pre-order.
        if (part->next)
            pending.push_back(part->next);
        if (part->child)
            pending.push_back(part->child);
    }
    return totals;
}
