#pragma once

#include "vec3.h"

// A 4 x 4 single-precision matrix stored column-major, as OpenGL loads it: element (row r,
// column c) is m[c * 4 + r]. Products follow OpenGL's conventions (a * b applies b first), and
// every builder gives the matrix its GL 1.x namesake would multiply in.
struct Matrix4
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 fromArray(const float* values);

    float at(int row, int column) const { return m[column * 4 + row]; }
    float& at(int row, int column) { return m[column * 4 + row]; }

    Matrix4 operator*(const Matrix4& o) const;

    // The point (w = 1) and the direction (w = 0) through the matrix; the point's w is dropped.
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const;

    static Matrix4 translation(const Vec3& t);
    // A rotation by `degrees` about `axis` (normalised here); a zero axis gives the identity.
    static Matrix4 rotation(float degrees, const Vec3& axis);
    // A part's animated rotation, angles in degrees about the part's x, y and z axes:
    // Rx·Ry·Rz, the order of the editor's own unit scripts, or Ry·Rx·Rz, the game's.
    static Matrix4 rotationXYZ(const Vec3& degrees);
    static Matrix4 rotationYXZ(const Vec3& degrees);
    static Matrix4 frustum(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    static Matrix4 ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // The eye at `eye` looking at `centre`, with `up` pointing up on screen.
    static Matrix4 lookAt(const Vec3& eye, const Vec3& centre, const Vec3& up);
};
