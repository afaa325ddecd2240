#pragma once

#include "mesh/vec3.h"

struct Camera;
class Mesh;

// The sphere about the box that holds every vertex of the model in model space (each part's
// position and its ancestors' included, at rest). False when the model has no vertex.
bool modelBounds(Mesh* root, Vec3& centre, float& radius);

// The spacing of the ground grid for a model of `radius`: the round number of units (1, 2 or 5
// times a power of ten) at least a quarter of it, so the model spans about eight squares of the
// grid whatever its size.
float gridSpacing(float radius);

// Places the camera, looking along its direction, so that the whole model fits the view of the
// scene turned by `sceneMatrix` (column-major); a model without vertices is framed as a sphere
// of radius 10 about the origin. Returns the radius framed.
float frameModel(Camera& camera, const float* sceneMatrix, Mesh* root);
