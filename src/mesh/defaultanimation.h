#pragma once

#include "vec3.h"

class Mesh;

// The default animation of a part at time t (seconds): rotation in degrees per axis and
// translation. Zero when the part's animation bit is clear.
Vec3 defaultRotation(const Mesh& part, float t);
Vec3 defaultTranslation(const Mesh& part, float t);
