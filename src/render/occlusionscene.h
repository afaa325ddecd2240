#pragma once

#include "mesh/matrix4.h"
#include "mesh/vec3.h"

#include <cstdint>
#include <vector>

class Mesh;

// The geometry of an ambient-occlusion bake, without GL: the model as one triangle list, the
// directions it is seen from and the views along them.
namespace Occlusion {

// The model at rest in model space, every part moved by the positions of its chain, as one
// triangle list.
struct Scene
{
    std::vector<Vec3> position;
    // Per vertex (u, v, 1) on the target part, (0, 0, 0) elsewhere: what the processor path
    // reads back to know which texel a pixel shows.
    std::vector<float> code;
    std::vector<uint32_t> index;
    // The target part alone, one entry per corner of its whole triangles: model-space positions,
    // texture coordinates and the triangle's own normal (the side its winding makes the front).
    std::vector<Vec3> targetPosition;
    std::vector<Vec3> targetNormal;
    std::vector<float> targetUV;
    float radius = 0.0f; // of the sphere about the origin holding the whole model
};

// The scene of the model below `root` with `target` (one pair of texture coordinates per
// vertex) as the part baked; false when the target is not a part of the model.
bool buildScene(Scene& scene, Mesh* root, const Mesh& target);

// 2 x max(precision, 1) directions, pairs of opposite ones uniform over the sphere, drawn from
// the program's random generator.
std::vector<Vec3> bakeDirections(int precision);

// The model seen from far away along `direction`, framing the target exactly, both screen axes
// mirrored. `depthMargin` widens the depth range beyond the model's sphere on both sides. The
// target needs at least one triangle.
Matrix4 lightView(const Vec3& direction, const Scene& scene, float depthMargin);

} // namespace Occlusion
