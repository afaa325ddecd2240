/*
 * Builds and combines 4x4 transforms for column vectors, stored column by column with the
 * translation in elements 12 to 14. In a product the right factor acts first, which the Euler
 * rotations and the view matrix depend on. The builders set just the elements that differ from a
 * default-constructed matrix, so they rely on that being the identity.
 */
#include "matrix4.h"

#include <cmath>
#include <cstring>

Matrix4 Matrix4::fromArray(const float* values)
{
    Matrix4 r;
    std::memcpy(r.m, values, sizeof r.m);
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const
{
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += at(row, k) * o.at(k, column);
            r.at(row, column) = sum;
        }
    }
    return r;
}

// Takes w as 1 and leaves out the bottom row, so there is no perspective divide.
Vec3 Matrix4::transformPoint(const Vec3& p) const
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Matrix4::transformDirection(const Vec3& d) const
{
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

Matrix4 Matrix4::translation(const Vec3& t)
{
    Matrix4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4 Matrix4::rotation(float degrees, const Vec3& axis)
{
    Matrix4 r;
    const float length = axis.norm();
    // Written as a negation so that a NaN length also returns the unrotated matrix.
    if (!(length > 0.0f))
        return r;
    const Vec3 a = axis / length;
    const float radians = degrees * static_cast<float>(M_PI / 180.0);
    const float c = std::cos(radians), s = std::sin(radians), t = 1.0f - c;
    // Axis-angle formula: 90 degrees about z gives c = 0, s = 1, which turns +x into +y.
    r.at(0, 0) = a.x * a.x * t + c;
    r.at(0, 1) = a.x * a.y * t - a.z * s;
    r.at(0, 2) = a.x * a.z * t + a.y * s;
    r.at(1, 0) = a.y * a.x * t + a.z * s;
    r.at(1, 1) = a.y * a.y * t + c;
    r.at(1, 2) = a.y * a.z * t - a.x * s;
    r.at(2, 0) = a.z * a.x * t - a.y * s;
    r.at(2, 1) = a.z * a.y * t + a.x * s;
    r.at(2, 2) = a.z * a.z * t + c;
    return r;
}

// Applied to a point, the z turn comes first, then y, then x.
Matrix4 Matrix4::rotationXYZ(const Vec3& degrees)
{
    return rotation(degrees.x, {1, 0, 0}) * rotation(degrees.y, {0, 1, 0})
        * rotation(degrees.z, {0, 0, 1});
}

// Here z acts first, then x, then y.
Matrix4 Matrix4::rotationYXZ(const Vec3& degrees)
{
    return rotation(degrees.y, {0, 1, 0}) * rotation(degrees.x, {1, 0, 0})
        * rotation(degrees.z, {0, 0, 1});
}

Matrix4 Matrix4::frustum(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4 r;
    r.at(0, 0) = 2.0f * zNear / (right - left);
    r.at(0, 2) = (right + left) / (right - left);
    r.at(1, 1) = 2.0f * zNear / (top - bottom);
    r.at(1, 2) = (top + bottom) / (top - bottom);
    r.at(2, 2) = -(zFar + zNear) / (zFar - zNear);
    r.at(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    // Makes w equal -z. With zNear 1 and zFar 3, z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 =
    // 1. Opposite planes must differ, or the divisions above are by zero.
    r.at(3, 2) = -1.0f;
    r.at(3, 3) = 0.0f;
    return r;
}

Matrix4 Matrix4::ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4 r;
    r.at(0, 0) = 2.0f / (right - left);
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 1) = 2.0f / (top - bottom);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    r.at(2, 2) = -2.0f / (zFar - zNear);
    r.at(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4 Matrix4::lookAt(const Vec3& eye, const Vec3& centre, const Vec3& up)
{
    const Vec3 forward = (centre - eye).normalized();
    const Vec3 side = forward.cross(up).normalized();
    // Already unit length, as side and forward are perpendicular unit vectors; that needs an up
    // not parallel to the view direction.
    const Vec3 trueUp = side.cross(forward);
    Matrix4 r;
    const Vec3 rows[3] = {side, trueUp, -forward};
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) = rows[row].x;
        r.at(row, 1) = rows[row].y;
        r.at(row, 2) = rows[row].z;
    }
    // The eye moves to the origin before the axes turn, leaving the view along -z.
    return r * translation(-eye);
}
