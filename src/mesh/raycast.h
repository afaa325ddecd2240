#pragma once

#include "matrix4.h"
#include "vec3.h"

// Ray casting for picking and dragging in the viewport. Pure math: no GL.

// Whether the ray from `origin` along `direction` (any length) meets the triangle a, b, c, on
// either face, in front of the origin. A quick test against the sphere about the centroid
// through the farthest corner rejects most triangles first. Once the ray meets the triangle's
// plane, the point where it does is written to `hit`, even when the point then lies outside
// the triangle. A degenerate triangle is never hit.
bool rayTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& origin,
                 const Vec3& direction, Vec3& hit);

// The inverse of `a` by the Newton-Schulz iteration, starting from a's transpose scaled by
// its row-sum and column-sum norms; at most `iterations` steps, fewer when a step leaves
// nothing to correct. Meant for the rotation the scene is turned by, where it converges fast.
Matrix4 inverseMatrix(const Matrix4& a, int iterations);
