/*
 * Measures the model at rest, then derives from its size where the eye stands and how wide the
 * grid's squares are. modelBounds() gives frameModel() a centre and a radius, which go on to
 * Camera::frame(). The radius that frameModel() returns is the measure gridSpacing() expects.
 */
#include "framing.h"

#include "camera.h"

#include "mesh/matrix4.h"
#include "mesh/mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

bool modelBounds(Mesh* root, Vec3& centre, float& radius)
{
    constexpr float huge = std::numeric_limits<float>::max();
    Vec3 low(huge, huge, huge), high(-huge, -huge, -huge);
    // Each part with the model-space position of its frame; a stack of its own for any depth.
    std::vector<std::pair<Mesh*, Vec3>> pending;
    if (root)
        pending.emplace_back(root, Vec3());
    while (!pending.empty()) {
        const auto [part, parentFrame] = pending.back();
        pending.pop_back();
        const Vec3 frame = parentFrame + part->pos;
        for (const Vec3& v : part->vertex) {
            const Vec3 p = frame + v;
            // One NaN or infinite coordinate would spoil the whole box, so such a vertex is left
            // out.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                continue;
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
        // A sibling shares this part's parent frame; a child starts from this part's own.
        if (part->next)
            pending.emplace_back(part->next, parentFrame);
        if (part->child)
            pending.emplace_back(part->child, frame);
    }
    // Still inverted when no finite vertex was met; the outputs are then left untouched.
    if (low.x > high.x)
        return false;
    centre = (low + high) * 0.5f;
    radius = (high - low).norm() * 0.5f;
    return true;
}

float gridSpacing(float radius)
{
    // A radius of 10 wants 2.5: the power is 1, steps 1 and 2 fall short, and 5 is returned.
    const float wanted = std::clamp(radius / 4.0f, 1e-6f, 1e30f);
    const float power = std::pow(10.0f, std::floor(std::log10(wanted)));
    for (const float step : {1.0f, 2.0f, 5.0f, 10.0f})
        if (step * power >= wanted * (1.0f - 1e-6f))
            return step * power;
    return 10.0f * power;
}

float frameModel(Camera& camera, const float* sceneMatrix, Mesh* root)
{
    Vec3 centre;
    float radius = 10.0f;
    if (!modelBounds(root, centre, radius)) {
        centre = Vec3();
        radius = 10.0f;
    }
    camera.frame(Matrix4::fromArray(sceneMatrix).transformPoint(centre), radius);
    return radius;
}
