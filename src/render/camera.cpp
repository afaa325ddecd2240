#include "camera.h"

#include <algorithm>
#include <cmath>

namespace {

// The clipping planes for an eye `focus` from what it looks at: depth precision for a range of
// a hundred thousand, from well in front of the model to well behind it.
void followFocus(Camera& camera)
{
    camera.znear = camera.focus * 0.01f;
    camera.zfar = camera.focus * 1000.0f;
}

} // namespace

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

void Camera::frame(const Vec3& centre, float radius)
{
    // The narrower half-angle of the view decides; 12% to spare around the sphere.
    const float halfExtent = std::min(0.75f, widthFactor);
    const float sine = halfExtent / std::sqrt(1.0f + halfExtent * halfExtent);
    focus = std::max(radius, 1e-4f) * 1.12f / sine;
    pos = centre - dir.normalized() * focus;
    followFocus(*this);
}

void Camera::zoom(float notches)
{
    const float nearer = focus * std::pow(0.9f, notches);
    if (!std::isfinite(nearer) || nearer <= 0.0f)
        return;
    pos += dir.normalized() * (focus - nearer);
    focus = nearer;
    followFocus(*this);
}
