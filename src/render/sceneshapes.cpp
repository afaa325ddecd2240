/*
 * Draws each figure directly between glBegin and glEnd, so a current GL context is needed. An
 * arrow is put together from a cylinder and a cone, closed by discs that use the same ring angles,
 * so walls and caps meet. The arrow and the sphere outline load their own modelview matrix and
 * leave `frame` loaded, while the cube and the grid use the current one. Colour is left to the
 * caller throughout.
 */
#include "sceneshapes.h"

#include <QOpenGLFunctions_2_1>

#include <cmath>

namespace {

constexpr int segments = 10;

// In radians, 36 degrees a step. Point 10 is the full turn back to point 0, so loops run to
// `segments` inclusive to close the ring.
float segmentAngle(int k)
{
    return 2.0f * static_cast<float>(M_PI) * static_cast<float>(k) / segments;
}

// A flat disc of `radius` at height y facing down (normal -y) or up.
void drawDisc(QOpenGLFunctions_2_1* gl, float radius, float y, bool up)
{
    gl->glBegin(GL_TRIANGLE_FAN);
    gl->glNormal3f(0.0f, up ? 1.0f : -1.0f, 0.0f);
    gl->glVertex3f(0.0f, y, 0.0f);
    for (int i = 0; i <= segments; ++i) {
        // Growing angles turn x towards z, which is clockwise seen from above, so the disc facing
        // up takes them backwards.
        const float a = segmentAngle(up ? segments - i : i);
        gl->glVertex3f(radius * std::cos(a), y, radius * std::sin(a));
    }
    gl->glEnd();
}

void drawCylinder(QOpenGLFunctions_2_1* gl, float radius, float height)
{
    gl->glBegin(GL_QUAD_STRIP);
    for (int k = 0; k <= segments; ++k) {
        const float c = std::cos(segmentAngle(k)), s = std::sin(segmentAngle(k));
        gl->glNormal3f(c, 0.0f, s);
        // Bottom before top makes the outer side the front face.
        gl->glVertex3f(radius * c, 0.0f, radius * s);
        gl->glVertex3f(radius * c, height, radius * s);
    }
    gl->glEnd();
    drawDisc(gl, radius, 0.0f, false);
    drawDisc(gl, radius, height, true);
}

// Base at y = base, tip at y = base + height.
void drawCone(QOpenGLFunctions_2_1* gl, float radius, float base, float height)
{
    const float slant = std::sqrt(radius * radius + height * height);
    gl->glBegin(GL_TRIANGLE_FAN);
    gl->glNormal3f(0.0f, 1.0f, 0.0f);
    gl->glVertex3f(0.0f, base + height, 0.0f);
    for (int k = segments; k >= 0; --k) {
        const float c = std::cos(segmentAngle(k)), s = std::sin(segmentAngle(k));
        // At right angles to the slope (radius, -height), since height * radius - radius * height
        // = 0, and of length 1 after the division by slant.
        gl->glNormal3f(height * c / slant, radius / slant, height * s / slant);
        gl->glVertex3f(radius * c, base, radius * s);
    }
    gl->glEnd();
    drawDisc(gl, radius, base, false);
}

} // namespace

void drawCube(QOpenGLFunctions_2_1* gl, float size)
{
    const float h = 0.5f * size;
    // Each face: its normal, then its corners counter-clockwise seen from outside.
    static const float faces[6][3][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    gl->glBegin(GL_QUADS);
    for (const auto& face : faces) {
        const Vec3 n(face[0][0], face[0][1], face[0][2]);
        const Vec3 u(face[1][0], face[1][1], face[1][2]);
        const Vec3 v(face[2][0], face[2][1], face[2][2]);
        gl->glNormal3f(n.x, n.y, n.z);
        // In every row u x v = n, which makes this order counter-clockwise from outside. A row
        // with u and v swapped would face inwards.
        for (const Vec3& corner : {n - u - v, n + u - v, n + u + v, n - u + v}) {
            const Vec3 p = corner * h;
            gl->glVertex3f(p.x, p.y, p.z);
        }
    }
    gl->glEnd();
}

void drawArrow(QOpenGLFunctions_2_1* gl, const Matrix4& frame, const Vec3& from, const Vec3& to,
               float width)
{
    const Vec3 d = to - from;
    const float length = d.norm();
    float degrees = 0.0f;
    if (length > 0.0f) {
        degrees = std::acos(d.y / length) * static_cast<float>(180.0 / M_PI);
        if (std::isnan(degrees))
            degrees = 0.0f;
    }
    // The arrow is built along y and turned onto d: about y x d.
    const Vec3 axis = Vec3(d.z, 0.0f, -d.x).normalized();
    // Read from the right: turned at the origin, moved to `from`, then taken into `frame`. An
    // arrow along x has d.y = 0 and turns by 90 degrees.
    const Matrix4 m = frame * Matrix4::translation(from) * Matrix4::rotation(degrees, axis);
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glLoadMatrixf(m.m);
    // Length 10 and width 2 give a shaft from 0 to 8 and a head from 8 to 10, ending at `to`.
    drawCylinder(gl, 0.5f * width, length - width);
    drawCone(gl, width, length - width, width);
    gl->glLoadMatrixf(frame.m);
}

void drawGrid(QOpenGLFunctions_2_1* gl, float spacing)
{
    const float extent = 10.0f * spacing;
    gl->glBegin(GL_LINES);
    for (int i = -10; i <= 10; ++i) {
        gl->glVertex3f(-extent, 0.0f, spacing * i);
        gl->glVertex3f(extent, 0.0f, spacing * i);
    }
    for (int i = -10; i <= 10; ++i) {
        gl->glVertex3f(spacing * i, 0.0f, -extent);
        gl->glVertex3f(spacing * i, 0.0f, extent);
    }
    gl->glEnd();
}

void drawSphereOutline(QOpenGLFunctions_2_1* gl, const Matrix4& frame, const Vec3& centre,
                       float radius)
{
    constexpr int steps = 96;
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glLoadMatrixf((frame * Matrix4::translation(centre)).m);
    for (int plane = 0; plane < 3; ++plane) {
        gl->glBegin(GL_LINE_LOOP);
        // A line loop closes itself, so the first point is not repeated here.
        for (int k = 0; k < steps; ++k) {
            const float a = 2.0f * float(M_PI) * float(k) / float(steps);
            const float u = radius * std::cos(a), v = radius * std::sin(a);
            if (plane == 0)
                gl->glVertex3f(u, v, 0.0f);
            else if (plane == 1)
                gl->glVertex3f(0.0f, u, v);
            else
                gl->glVertex3f(u, 0.0f, v);
        }
        gl->glEnd();
    }
    const float arm = 0.1f * radius;
    gl->glBegin(GL_LINES);
    for (const Vec3& d : {Vec3(arm, 0, 0), Vec3(0, arm, 0), Vec3(0, 0, arm)}) {
        gl->glVertex3f(-d.x, -d.y, -d.z);
        gl->glVertex3f(d.x, d.y, d.z);
    }
    gl->glEnd();
    gl->glLoadMatrixf(frame.m);
}
