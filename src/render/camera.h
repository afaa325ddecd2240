#pragma once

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
    float widthFactor = 1.0f;
};
