#pragma once

#include "mesh/vec3.h"

// The viewport's one directional light, fixed relative to the eye.
struct Light
{
    Vec3 direction = Vec3(1.0f, 1.0f, 1.0f).normalized(); // towards the light
    float ambient[4] = {0.125f, 0.125f, 0.125f, 1.0f};
    float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    unsigned lightNumber = 0x4000; // GL_LIGHT0
    float linearAttenuation = 0.05f;
};
