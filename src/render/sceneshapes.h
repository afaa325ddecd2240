#pragma once

#include "mesh/matrix4.h"
#include "mesh/vec3.h"

class QOpenGLFunctions_2_1;

// The viewport's own figures, drawn in immediate mode with outward normals, front faces
// counter-clockwise.

// An axis-aligned cube of edge `size` about the origin of the current modelview matrix.
void drawCube(QOpenGLFunctions_2_1* gl, float size);

// An arrow from `from` to `to` in the frame `frame` (loaded as the modelview matrix): a
// cylinder of radius width / 2 and a cone of base radius `width` and height `width` at the tip.
void drawArrow(QOpenGLFunctions_2_1* gl, const Matrix4& frame, const Vec3& from, const Vec3& to,
               float width);

// Three circles of the sphere of `radius` about `centre` (one in each axis plane) and a cross
// of a tenth of the radius at the centre, as lines in the frame `frame`.
void drawSphereOutline(QOpenGLFunctions_2_1* gl, const Matrix4& frame, const Vec3& centre,
                       float radius);

// The ground grid: 21 lines along x and 21 along z, `spacing` apart, over -10 to 10 times the
// spacing in the plane y = 0.
void drawGrid(QOpenGLFunctions_2_1* gl, float spacing);
