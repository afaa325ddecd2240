/*
 * Measures a model in two passes over the same iterative tree walk. The first pass finds the
 * bounding box, and the second needs the box's midpoint to find the farthest vertex. Nothing in
 * the model is changed.
 */
#include "unitbounds.h"

#include "mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

bool finite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Visits every finite vertex of the tree from `first` in model space.
template <class Visit>
void forEachModelVertex(const Mesh* first, Visit&& visit)
{
    std::vector<std::pair<const Mesh*, Vec3>> pending;
    if (first)
        pending.push_back({first, Vec3()});
    while (!pending.empty()) {
        const auto [part, frame] = pending.back();
        pending.pop_back();
        // Siblings inherit the frame their parent gave them, while children start from this part's
        // own origin.
        const Vec3 origin = frame + part->pos;
        for (const Vec3& v : part->vertex) {
            // The sum is tested, not the vertex alone, so a bad part position is also left out.
            const Vec3 p = origin + v;
            if (finite(p))
                visit(p);
        }
        if (part->next)
            pending.push_back({part->next, frame});
        if (part->child)
            pending.push_back({part->child, origin});
    }
}

} // namespace

UnitBounds computeUnitBounds(const Mesh* first)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    Vec3 low(inf, inf, inf), high(-inf, -inf, -inf);
    forEachModelVertex(first, [&](const Vec3& p) {
        low = Vec3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = Vec3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    });
    UnitBounds bounds;
    // Without a finite vertex low stays at +infinity and high at -infinity, so the zero bounds are
    // returned.
    if (low.x > high.x)
        return bounds;
    bounds.midpoint = (low + high) * 0.5f;
    // Measured from the origin, not from the box's bottom: vertices at y 2 and 6 give 6, not 4.
    bounds.height = high.y;
    double farthest = 0.0;
    forEachModelVertex(first, [&](const Vec3& p) {
        // Doubles keep the squares from overflowing: 1e20 squared exceeds the float range.
        const double dx = double(p.x) - bounds.midpoint.x, dy = double(p.y) - bounds.midpoint.y,
                     dz = double(p.z) - bounds.midpoint.z;
        farthest = std::max(farthest, dx * dx + dy * dy + dz * dz);
    });
    // Rounded up, so that the farthest vertex is inside also in single precision.
    bounds.radius = std::nextafter(float(std::sqrt(farthest)), inf);
    return bounds;
}
