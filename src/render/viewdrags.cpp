#include "viewdrags.h"

#include "camera.h"

#include "mesh/mesh.h"
#include "mesh/raycast.h"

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
bool grabbedPoint(const Camera& camera, const SceneRotation& scene, Mesh* first,
                  const Vec3& shift, QSize size, QPoint at, Vec3& grabbed)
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

// Where the normalised ray from the eye along `direction` enters the sphere about the origin;
// false when it misses.
bool sphereEntry(const Camera& camera, const Vec3& direction, float radius, Vec3& entry)
{
    const Vec3 d = direction.normalized();
    const Vec3 q = camera.pos + d * (-camera.pos).dot(d);
    const float s = radius * radius - q.squaredNorm();
    if (s < 0.0f)
        return false;
    entry = (q - d * std::sqrt(s)).normalized();
    return true;
}

} // namespace

bool trackballDrag(const Camera& camera, float* sceneMatrix, Mesh* root, QSize size, QPoint from,
                   QPoint to)
{
    // The sphere through the point grabbed, else the one that holds the root part; a model
    // without extent (empty, or parts without geometry) turns on one of radius 20.
    const SceneRotation scene(sceneMatrix, dragIterations);
    Vec3 hit;
    const Vec3 direction = eyeDirection(camera, size, from);
    float radius = root->rayHit(scene.toModel.transformDirection(camera.pos),
                                scene.toModel.transformDirection(direction), hit)
            >= 0
        ? hit.norm()
        : root->radius;
    if (!(radius > 0.0f))
        radius = 20.0f;
    Vec3 p1, p2;
    if (!sphereEntry(camera, eyeDirection(camera, size, from), radius, p1)
        || !sphereEntry(camera, eyeDirection(camera, size, to), radius, p2))
        return false;
    const float lengths = p1.norm() * p2.norm();
    float degrees = 0.0f;
    if (lengths > 0.0f) {
        degrees = std::acos(p1.dot(p2) / lengths) * static_cast<float>(180.0 / M_PI);
        if (std::isnan(degrees))
            degrees = 0.0f;
    }
    const Matrix4 turned =
        Matrix4::rotation(degrees, p1.cross(p2).normalized()) * Matrix4::fromArray(sceneMatrix);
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
