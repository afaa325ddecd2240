/*
 * Builds simple shapes, each as one new part that the caller owns. The makers that take a
 * resolution return null when it is below 1 or the counts exceed the limit, then pass makePart() a
 * function that fills the arrays. Round shapes repeat the first vertex of each ring at its end, so
 * the texture coordinate can run from 0 to 1 without jumping back. Their normals come straight
 * from the angles; the cube leaves its own to computeNormals().
 */
#include "primitives.h"

#include "mesh.h"

#include <cmath>
#include <memory>
#include <new>

namespace {

constexpr double pi = 3.14159265358979323846;

// Six significant digits at most: "cube" with 2.5 gives "cube(2.5)".
QString shapeName(const char* shape, float parameter)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(shape), QString::number(parameter, 'g', 6));
}

// Takes 64-bit counts because products of int resolutions, such as 100000 x 100000, would overflow
// before they could be compared.
bool fits(unsigned long long vertices, unsigned long long indices)
{
    return vertices <= maxPrimitiveCount && indices <= maxPrimitiveCount;
}

// Runs `build` on a new part named `name`; null when memory runs out on the way.
template <class Build>
std::unique_ptr<Mesh> makePart(const QString& name, Build&& build)
{
    try {
        auto part = std::make_unique<Mesh>();
        part->name = name;
        build(*part);
        return part;
    } catch (const std::bad_alloc&) {
        // The half-filled part is already deleted here, as the unique_ptr went out of scope with
        // the try block. Other exceptions pass through to the caller.
        return nullptr;
    }
}

// Pushes one position, one normal and two texture floats together, which keeps the three arrays in
// step.
void addVertex(Mesh& m, const Vec3& position, const Vec3& normal, float u, float v)
{
    m.vertex.push_back(position);
    m.normal.push_back(normal);
    m.tcoord.push_back(u);
    m.tcoord.push_back(v);
}

void addTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c)
{
    m.index.insert(m.index.end(), {a, b, c});
}

// The triangles of a (rows + 1) x (columns + 1) grid of vertices, two per cell.
void addGrid(Mesh& m, uint32_t rows, uint32_t columns)
{
    m.index.reserve(6 * size_t(rows) * columns);
    for (uint32_t i = 0; i < rows; ++i) {
        // p is the first vertex of row i and q the first of row i + 1. With 2 columns, row 0 has p
        // = 0 and q = 3, and its first cell gives the triangles 0 3 1 and 3 4 1.
        const uint32_t p = i * (columns + 1), q = p + columns + 1;
        for (uint32_t j = 0; j < columns; ++j) {
            addTriangle(m, p + j, q + j, p + j + 1);
            addTriangle(m, q + j, q + j + 1, p + j + 1);
        }
    }
}

// The angle 2 pi k / n, in double precision and then as the float the shapes use.
float turnAngle(int k, int n)
{
    // The leading 2.0 keeps the whole product in double, so k / n is not an integer division. For
    // k = n the result is 2 pi rounded to float, so a closing vertex meets the first one only to
    // within rounding.
    return static_cast<float>(2.0 * pi * k / n);
}

// A ring of n + 1 vertices at height y, radius r, normals pointing sideways.
void addRing(Mesh& m, float r, float y, int n, float v)
{
    // The bound is inclusive: vertex n stands where vertex 0 does but has u = 1 instead of 0.
    for (int k = 0; k <= n; ++k) {
        const float t = turnAngle(k, n);
        addVertex(m, Vec3(r * std::cos(t), y, r * std::sin(t)),
                  Vec3(std::cos(t), 0.0f, std::sin(t)), static_cast<float>(double(k) / n), v);
    }
}

} // namespace

std::unique_ptr<Mesh> makeCube(float size)
{
    return makePart(shapeName("cube", size), [size](Mesh& m) {
        const float h = 0.5f * size;
        // Corners 0 to 3 are the top face and corner k + 4 lies straight below corner k. The
        // triangles run counter-clockwise seen from outside, and computeNormals() depends on that
        // order. The eight corners are shared between faces, and `tcoord` stays empty.
        m.vertex = {{-h, h, h},  {h, h, h},  {h, h, -h},  {-h, h, -h},
                    {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}};
        m.index = {0, 1, 2, 0, 2, 3, 4, 7, 6, 5, 4, 6, 0, 4, 1, 1, 4, 5,
                   2, 6, 3, 3, 6, 7, 0, 3, 4, 3, 7, 4, 1, 5, 2, 2, 5, 6};
        m.computeNormals();
    });
}

std::unique_ptr<Mesh> makeSphere(float radius, int horizontal, int vertical)
{
    const unsigned long long h = horizontal, v = vertical;
    // A negative resolution has become a huge unsigned number above, so the signed values are
    // tested first. For 4 by 2 the counts are 5 * 3 = 15 vertices and 6 * 4 * 2 = 48 indices.
    if (horizontal < 1 || vertical < 1 || !fits((h + 1) * (v + 1), 6 * h * v))
        return nullptr;
    return makePart(shapeName("sphere", radius), [=](Mesh& m) {
        m.vertex.reserve((h + 1) * (v + 1));
        for (int i = 0; i <= vertical; ++i) {
            // Latitude runs from -pi/2 at the bottom to pi/2 at the top. All vertices of the first
            // and last rows crowd at a pole, so one of the two triangles in each cell there has
            // practically no area.
            const auto a = static_cast<float>(pi * i / vertical - pi / 2);
            for (int j = 0; j <= horizontal; ++j) {
                const float b = turnAngle(j, horizontal);
                // A unit vector, so it serves as the normal and, times the radius, as the
                // position.
                const Vec3 n(std::cos(b) * std::cos(a), std::sin(a), std::sin(b) * std::cos(a));
                addVertex(m, n * radius, n, static_cast<float>(double(j) / horizontal),
                          static_cast<float>(double(i) / vertical));
            }
        }
        addGrid(m, uint32_t(vertical), uint32_t(horizontal));
    });
}

std::unique_ptr<Mesh> makeTorus(float bigRadius, float smallRadius, int bigResolution,
                                int smallResolution)
{
    const unsigned long long n = bigResolution, m = smallResolution;
    if (bigResolution < 1 || smallResolution < 1 || !fits((n + 1) * (m + 1), 6 * n * m))
        return nullptr;
    return makePart(shapeName("torus", bigRadius), [=](Mesh& part) {
        part.vertex.reserve((n + 1) * (m + 1));
        for (int i = 0; i <= smallResolution; ++i) {
            const auto a = static_cast<float>(2.0 * pi * i / smallResolution - pi);
            // The distance from the y axis. With radii 3 and 1 it starts at 2 on the inner side (a
            // = -pi), reaches 4 at a = 0 and returns to 2.
            const float u = bigRadius + smallRadius * std::cos(a);
            for (int j = 0; j <= bigResolution; ++j) {
                const float b = turnAngle(j, bigResolution);
                addVertex(part, Vec3(u * std::cos(b), smallRadius * std::sin(a), u * std::sin(b)),
                          Vec3(std::cos(a) * std::cos(b), std::sin(a), std::cos(a) * std::sin(b)),
                          static_cast<float>(double(j) / bigResolution),
                          static_cast<float>(double(i) / smallResolution));
            }
        }
        // Steps around the tube are the rows and steps around the y axis the columns, matching the
        // nesting of the loops above.
        addGrid(part, uint32_t(smallResolution), uint32_t(bigResolution));
    });
}

std::unique_ptr<Mesh> makeCylinder(float radius, float height, int segments, bool capped)
{
    const unsigned long long n = segments;
    // Two rings of n + 1 vertices, plus two centres when capped; 6 indices per segment for the
    // side and 3 more for each cap.
    if (segments < 1 || !fits(2 * n + (capped ? 4 : 2), (capped ? 12 : 6) * n))
        return nullptr;
    return makePart(shapeName("cylinder", radius), [=](Mesh& m) {
        const float d = 0.5f * height;
        const auto s = uint32_t(segments);
        addRing(m, radius, d, segments, 0.0f);
        addRing(m, radius, -d, segments, 1.0f);
        // The top ring is 0 to s and the bottom ring s + 1 to 2s + 1, so k + 1 + s lies below k.
        // With 8 segments the rings are 0 to 8 and 9 to 17.
        for (uint32_t k = 0; k < s; ++k) {
            addTriangle(m, k, k + 1, k + 1 + s);
            addTriangle(m, k + 1 + s, k + 1, k + s + 2);
        }
        if (!capped)
            return;
        // The centres must be added right after the rings, as the caps address them as 2s + 2 and
        // 2s + 3 (18 and 19 for 8 segments). The caps reuse the ring vertices, whose normals point
        // sideways.
        addVertex(m, Vec3(0.0f, d, 0.0f), Vec3(0.0f, 1.0f, 0.0f), 0.0f, 0.0f);
        addVertex(m, Vec3(0.0f, -d, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 0.0f, 1.0f);
        for (uint32_t k = 0; k < s; ++k)
            addTriangle(m, 2 * s + 2, k + 1, k);
        // The ring is walked the opposite way to the top cap, so that this cap faces down.
        for (uint32_t k = 0; k < s; ++k)
            addTriangle(m, 2 * s + 3, s + k + 1, s + k + 2);
    });
}

std::unique_ptr<Mesh> makeCone(float radius, float height, int segments, bool capped)
{
    const unsigned long long n = segments;
    if (segments < 1 || !fits(n + (capped ? 3 : 2), (capped ? 6 : 3) * n))
        return nullptr;
    return makePart(shapeName("cone", radius), [=](Mesh& m) {
        const float d = 0.5f * height;
        const auto s = uint32_t(segments);
        // The tip has to be vertex 0, which puts the ring at 1 to s + 1 and the base centre at s +
        // 2: for 8 segments, 1 to 9 and 10.
        addVertex(m, Vec3(0.0f, d, 0.0f), Vec3(0.0f, 1.0f, 0.0f), 0.0f, 0.0f);
        addRing(m, radius, -d, segments, 1.0f);
        for (uint32_t k = 0; k < s; ++k)
            addTriangle(m, 0, k + 2, k + 1);
        if (!capped)
            return;
        addVertex(m, Vec3(0.0f, -d, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 0.0f, 1.0f);
        // Starts at 1 because vertex 0 is the tip; k + 1 reaches s + 1, the ring's closing vertex.
        for (uint32_t k = 1; k <= s; ++k)
            addTriangle(m, s + 2, k, k + 1);
    });
}

std::unique_ptr<Mesh> makeEmpty()
{
    // Nothing is filled in, so apart from its name the part keeps its construction defaults.
    return makePart(QStringLiteral("empty"), [](Mesh&) {});
}
