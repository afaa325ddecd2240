#pragma once

#include "mesh/matrix4.h"
#include "mesh/vec3.h"

// The eye. It never turns: only `pos` moves; the scene turns instead.
struct Camera
{
    Vec3 up{0.0f, 1.0f, 0.0f};
    Vec3 side{1.0f, 0.0f, 0.0f};
    Vec3 pos{0.0f, 0.0f, 30.0f};
    Vec3 dir{0.0f, 0.0f, -1.0f};
    float zfar = 140000.0f;
    float znear = 1.0f;
    // Horizontal half-extent of the view at distance 1 (the vertical one is 0.75).
    float widthFactor = 1.0f;
    // How far ahead of the eye lies what it looks at (the origin, at first).
    float focus = 30.0f;

    // Looks along `dir` at `centre` from far enough for the sphere of `radius` about it to fit
    // the view with a small margin; the clipping planes follow the distance.
    void frame(const Vec3& centre, float radius);
    // Moves the eye by a tenth of its distance to what it looks at for each notch (positive:
    // nearer), never through it: so many notches in and as many out come back to the start.
    void zoom(float notches);

    // The frustum times the look-at: what the viewport loads as its projection, leaving the
    // modelview matrix to the scene.
    Matrix4 projection() const;
    // The direction (not normalised) of the ray from the eye through the screen point at
    // relative coordinates u = x / width, v = y / height, y downwards.
    Vec3 pickDirection(float u, float v) const;
};
