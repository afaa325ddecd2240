#include "camera.h"

Matrix4 Camera::projection() const
{
    const float n = znear, w = widthFactor;
    return Matrix4::frustum(-w * n, w * n, -0.75f * n, 0.75f * n, n, zfar)
        * Matrix4::lookAt(pos, pos + dir, up);
}

Vec3 Camera::pickDirection(float u, float v) const
{
    const float r = 0.75f * (1.0f - 2.0f * v);
    const float t = (2.0f * u - 1.0f) * widthFactor;
    return znear * (dir + r * up + t * side);
}
