#pragma once

#include "vec3.h"

class Mesh;

// The default animation of a part at time t (seconds): rotation in degrees per axis and
// translation. Zero when the part's animation bit is clear. A steady motion takes t in single
// precision, a swing's phase is computed from t in double.
Vec3 defaultRotation(const Mesh& part, double t);
Vec3 defaultTranslation(const Mesh& part, double t);
