#include "viewdrags.h"

#include "camera.h"

#include "mesh/mesh.h"
#include "mesh/raycast.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int dragIterations = 15;
constexpr int pickIterations = 150;

Vec3 eyeDirection(const Camera& camera, QSize size, QPoint p)
{
    return camera.pickDirection(static_cast<float>(p.x()) / size.width(),
                                static_cast<float>(p.y()) / size.height());
}

// The scene rotation (the upper-left 3 x 3 of the scene matrix) and its inverse.
struct SceneRotation
{
    Matrix4 toWorld;
    Matrix4 toModel;

    SceneRotation(const float* sceneMatrix, int iterations)
    {
        const Matrix4 scene = Matrix4::fromArray(sceneMatrix);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                toWorld.at(r, c) = scene.at(r, c);
        toModel = inverseMatrix(toWorld, iterations);
    }
};

// Where the ray from `origin` along `direction` meets the plane through `point` facing the
// eye; false when it runs parallel to it.
bool meetEyePlane(const Camera& camera, const Vec3& point, const Vec3& direction, Vec3& met)
{
    const float along = direction.dot(camera.dir);
    if (along == 0.0f)
        return false;
    met = camera.pos + direction * ((point - camera.pos).dot(camera.dir) / along);
    return true;
}

// The point grabbed under `at`: the nearest hit of the eye ray, cast from `first` (whose
// parent's frame lies `shift` from model space), else the eye ray's point on the plane
// through the world origin facing the eye. In world space.
bool grabbedPoint(const Camera& camera, const SceneRotation& scene, Mesh* first, const Vec3& shift,
                  QSize size, QPoint at, Vec3& grabbed)
{
    const Vec3 direction = eyeDirection(camera, size, at);
    Vec3 hit;
    if (first->rayHit(scene.toModel.transformDirection(camera.pos) - shift,
                      scene.toModel.transformDirection(direction), hit)
        >= 0) {
        grabbed = scene.toWorld.transformDirection(hit + shift);
        return true;
    }
    return meetEyePlane(camera, Vec3(), direction, grabbed);
}

// The point under `p` on a ball whose radius is half the view's width, centred in the view,
// in the eye's axes (x right, y up, z towards the eye); beyond the ball's outline, the nearest
// point of the outline, so a drag may start anywhere, the corners included (and turns the
// scene about the line of sight there).
Vec3 onViewBall(QSize size, QPoint p)
{
    const float half = 0.5f * static_cast<float>(std::max(size.width(), 1));
    const float x = (static_cast<float>(p.x()) - half) / half;
    const float y = (0.5f * static_cast<float>(size.height()) - static_cast<float>(p.y())) / half;
    const float d2 = x * x + y * y;
    if (d2 > 1.0f)
        return {x / std::sqrt(d2), y / std::sqrt(d2), 0.0f};
    return {x, y, std::sqrt(1.0f - d2)};
}

} // namespace

bool trackballDrag(float* sceneMatrix, QSize size, QPoint from, QPoint to)
{
    const Vec3 p1 = onViewBall(size, from), p2 = onViewBall(size, to);
    const float cosine = std::clamp(p1.dot(p2) / (p1.norm() * p2.norm()), -1.0f, 1.0f);
    const float degrees = std::acos(cosine) * static_cast<float>(180.0 / M_PI);
    const Vec3 axis = p1.cross(p2);
    if (!(degrees > 0.0f) || axis.norm() == 0.0f)
        return false;
    const Matrix4 turned = Matrix4::rotation(degrees, axis) * Matrix4::fromArray(sceneMatrix);
    std::copy(turned.m, turned.m + 16, sceneMatrix);
    return true;
}

bool panDrag(Camera& camera, const float* sceneMatrix, Mesh* root, QSize size, QPoint from,
             QPoint to)
{
    const SceneRotation scene(sceneMatrix, dragIterations);
    Vec3 anchor;
    if (!grabbedPoint(camera, scene, root, Vec3(), size, from, anchor))
        return false;
    const Vec3 d2 = eyeDirection(camera, size, to);
    const float along = d2.dot(camera.dir);
    if (along == 0.0f)
        return false;
    camera.pos = anchor - d2 * ((anchor - camera.pos).dot(camera.dir) / along);
    return true;
}

bool movePartDrag(const Camera& camera, const float* sceneMatrix, Mesh* root, int selection,
                  QSize size, QPoint from, QPoint to)
{
    Mesh* part = root->getMesh(selection);
    if (!part)
        return false;
    const SceneRotation scene(sceneMatrix, dragIterations);
    // The part's parent frame, from model space.
    const Vec3 shift = root->getPosition(selection) - part->pos;
    Vec3 anchor, target;
    if (!grabbedPoint(camera, scene, part, shift, size, from, anchor)
        || !meetEyePlane(camera, anchor, eyeDirection(camera, size, to), target))
        return false;
    part->pos += scene.toModel.transformDirection(target - anchor);
    return true;
}

bool moveOriginDrag(const Camera& camera, const float* sceneMatrix, Mesh* root, int selection,
                    QSize size, QPoint from, QPoint to)
{
    Mesh* part = root->getMesh(selection);
    Vec3 b1, b2;
    if (!part || !meetEyePlane(camera, Vec3(), eyeDirection(camera, size, from), b1)
        || !meetEyePlane(camera, Vec3(), eyeDirection(camera, size, to), b2))
        return false;
    const SceneRotation scene(sceneMatrix, dragIterations);
    const Vec3 delta = scene.toModel.transformDirection(b2 - b1);
    part->pos += delta;
    for (Vec3& v : part->vertex)
        v -= delta;
    part->geometryChanged();
    for (Mesh* child = part->child; child; child = child->next)
        child->pos -= delta;
    return true;
}

int pickPart(const Camera& camera, const float* sceneMatrix, Mesh* root, QSize size, QPoint at)
{
    const SceneRotation scene(sceneMatrix, pickIterations);
    Vec3 hit;
    return root->rayHit(scene.toModel.transformDirection(camera.pos),
                        scene.toModel.transformDirection(eyeDirection(camera, size, at)), hit);
}
