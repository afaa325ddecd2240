/*
 * Flattens the part tree into one scene and works out the directions and cameras it is seen from.
 * The tree walk appends each part's vertices and triangles, and stores the target's corners a
 * second time. The camera is fitted to the radius and target corners gathered there, so the scene
 * must be built first.
 */
#include "occlusionscene.h"

#include "mesh/mesh.h"
#include "mesh/random.h"
#include "mesh/triangles.h"

#include <algorithm>
#include <cmath>

namespace Occlusion {

namespace {

void addPart(Scene& scene, const Mesh& part, const Vec3& offset, bool isTarget)
{
    // A part's indices count from its own first vertex, so they are shifted by the vertices
    // already stored: with 100 present, index 2 becomes 102.
    const auto first = static_cast<uint32_t>(scene.position.size());
    const auto count = static_cast<uint32_t>(part.vertex.size());
    for (uint32_t i = 0; i < count; ++i) {
        const Vec3 p = part.vertex[i] + offset;
        scene.position.push_back(p);
        scene.radius = std::max(scene.radius, p.norm());
        // The third value tells the target from the parts that merely hide it. The target needs
        // two texture coordinates per vertex, as they are read here without a check.
        if (isTarget)
            scene.code.insert(scene.code.end(), {part.tcoord[2 * i], part.tcoord[2 * i + 1], 1});
        else
            scene.code.insert(scene.code.end(), {0, 0, 0});
    }
    forEachTriangle(part.type, part.index, Winding::Drawn, [&](uint32_t a, uint32_t b, uint32_t c) {
        if (a >= count || b >= count || c >= count)
            return;
        scene.index.insert(scene.index.end(), {first + a, first + b, first + c});
        if (!isTarget)
            return;
        const Vec3 normal =
            (part.vertex[b] - part.vertex[a]).cross(part.vertex[c] - part.vertex[a]);
        // Corners are not shared between triangles, so each can carry its own face's normal, whose
        // length is twice the triangle's area.
        for (uint32_t corner : {a, b, c}) {
            scene.targetPosition.push_back(part.vertex[corner] + offset);
            scene.targetNormal.push_back(normal);
            scene.targetUV.insert(scene.targetUV.end(),
                                  {part.tcoord[2 * corner], part.tcoord[2 * corner + 1]});
        }
    });
}

} // namespace

bool buildScene(Scene& scene, Mesh* root, const Mesh& target)
{
    struct Pending
    {
        const Mesh* part;
        Vec3 parentOffset;
    };
    bool found = false;
    // An explicit stack, so deep trees cost no recursion. The sibling is pushed before the child,
    // so the child's subtree is taken first.
    std::vector<Pending> pending{{root, {}}};
    while (!pending.empty()) {
        const Pending p = pending.back();
        pending.pop_back();
        const Vec3 offset = p.parentOffset + p.part->pos;
        const bool isTarget = p.part == &target;
        found = found || isTarget;
        addPart(scene, *p.part, offset, isTarget);
        if (p.part->next)
            pending.push_back({p.part->next, p.parentOffset});
        if (p.part->child)
            pending.push_back({p.part->child, offset});
    }
    return found;
}

std::vector<Vec3> bakeDirections(int precision)
{
    std::vector<Vec3> directions;
    for (int i = 0; i < std::max(precision, 1); ++i) {
        const int r1 = nextRandom();
        const int r2 = nextRandom();
        // Theta runs from 0 to 1.9998 pi. Phi comes from an evenly spread sine, which keeps
        // directions from crowding at the poles: r2 = 5000 gives sine -0.5, or -30 degrees.
        const float theta = (3.14159265f * static_cast<float>(r1 % 10000)) * 0.0002f;
        const float phi = std::asin(0.0001f * static_cast<float>(r2 % 20000) - 1.0f);
        const Vec3 d(std::cos(theta) * std::cos(phi), std::sin(theta) * std::cos(phi),
                     std::sin(phi));
        // Each direction is paired with its opposite, so a precision of 100 gives 200 views.
        directions.push_back(d);
        directions.push_back(-d);
    }
    return directions;
}

Matrix4 lightView(const Vec3& direction, const Scene& scene, float depthMargin)
{
    const float diameter = 2.0f * scene.radius;
    const Vec3 side = direction.cross({0, 1, 0}).normalized();
    const Vec3 up = direction.cross(side).normalized();
    float sMin = INFINITY, sMax = -INFINITY, uMin = INFINITY, uMax = -INFINITY;
    // Only the target sets the frame's width and height, which spends all pixels on it. The eye
    // lies along the direction, at right angles to both axes, so these dot products need no shift
    // for its position.
    for (const Vec3& p : scene.targetPosition) {
        sMin = std::min(sMin, p.dot(side));
        sMax = std::max(sMax, p.dot(side));
        uMin = std::min(uMin, p.dot(up));
        uMax = std::max(uMax, p.dot(up));
    }
    // A part seen edge-on has no width: keep the projection finite.
    constexpr float least = 1e-6f;
    sMax = std::max(sMax, sMin + least);
    uMax = std::max(uMax, uMin + least);
    // The eye stands diameter + 10 from the origin: the model lies 10 ... 2 x
    // diameter + 10 before it.
    return Matrix4::ortho(sMax, sMin, uMax, uMin, -depthMargin, 2.0f * diameter + depthMargin)
        * Matrix4::lookAt(direction * (diameter + 10.0f), {}, up);
}

} // namespace Occlusion
