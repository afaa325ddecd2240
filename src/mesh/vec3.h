/*
 * Plain value type for vector arithmetic: the binary operators return new vectors, the compound
 * ones change the left operand, and the lengths are built on the dot product.
 */
#pragma once

#include <cmath>

// Three single-precision floats: positions, normals and angles in degrees.
struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Zero is not caught here: dividing by it gives infinities or NaN, which is why normalized()
    // tests the length first.
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Exact float equality: -0 equals +0, a NaN equals nothing.
    constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vec3& o) const { return !(*this == o); }

    constexpr float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    // The order matters: (1, 0, 0) cross (0, 1, 0) is (0, 0, 1), and swapping the two flips the
    // sign. Parallel vectors give zero.
    constexpr Vec3 cross(const Vec3& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    constexpr float squaredNorm() const { return dot(*this); }
    float norm() const { return std::sqrt(squaredNorm()); }
    // A zero vector stays zero.
    Vec3 normalized() const
    {
        // A NaN length fails the comparison too, so such a vector comes back unchanged.
        const float n = norm();
        return n > 0.0f ? *this / n : *this;
    }
};

inline constexpr Vec3 operator*(float s, const Vec3& v)
{
    return v * s;
}
