#include "raycast.h"

#include "mesh.h"
#include "triangles.h"

#include <algorithm>
#include <vector>

bool rayTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& origin,
                 const Vec3& direction, Vec3& hit)
{
    const Vec3 centroid = (a + b + c) * 0.33333334f;
    const float r2 = std::max(
        {(centroid - c).squaredNorm(), (centroid - b).squaredNorm(), (centroid - a).squaredNorm()});
    // Every point of the triangle lies within the sphere about the centroid through its
    // farthest corner: a ray that passes farther from the centroid misses.
    const Vec3 w = centroid - origin;
    if (direction.cross(w).squaredNorm() > r2 * direction.squaredNorm())
        return false;

    const Vec3 n = (b - a).cross(c - a);
    const float den = direction.dot(n);
    const float num = (a - origin).dot(n);
    if (!(den * num > 0.0f))
        return false;
    const Vec3 p = origin + direction * (num / den);
    hit = p;
    return ((p - a).cross(b - a)).dot((c - a).cross(b - a)) >= 0.0f
        && ((p - b).cross(c - b)).dot((a - b).cross(c - b)) >= 0.0f
        && ((p - c).cross(a - c)).dot((b - c).cross(a - c)) >= 0.0f;
}

Matrix4 inverseMatrix(const Matrix4& a, int iterations)
{
    float rowNorm = 0.0f, columnNorm = 0.0f;
    for (int i = 0; i < 4; ++i) {
        float row = 0.0f, column = 0.0f;
        for (int j = 0; j < 4; ++j) {
            row += std::abs(a.at(i, j));
            column += std::abs(a.at(j, i));
        }
        rowNorm = std::max(rowNorm, row);
        columnNorm = std::max(columnNorm, column);
    }
    const float scale = rowNorm * columnNorm;
    Matrix4 x;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            x.at(i, j) = a.at(j, i) / scale;

    for (int step = 0; step < iterations; ++step) {
        Matrix4 r = a * x;
        bool converged = true;
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                float& e = r.at(i, j);
                e = (i == j ? 1.0f : 0.0f) - e;
                converged = converged && e == 0.0f;
            }
        }
        Matrix4 correction = r;
        for (int i = 0; i < 4; ++i)
            correction.at(i, i) += 1.0f;
        x = x * correction;
        if (converged)
            break;
    }
    return x;
}

namespace {

// The nearest hit so far, in the frame of the part whose search holds it.
struct Hit
{
    int id = -1;
    Vec3 point;
};

// Takes `candidate` when it is strictly nearer along `direction`; ties keep what was found
// first.
void keepNearer(Hit& best, const Hit& candidate, const Vec3& direction)
{
    if (candidate.id < 0)
        return;
    if (best.id < 0 || direction.dot(best.point) > direction.dot(candidate.point))
        best = candidate;
}

// The part's own triangles, with the origin in the part's frame.
Hit ownHit(const Mesh& part, const Vec3& origin, const Vec3& direction)
{
    Hit best;
    const std::vector<Vec3>& v = part.vertex;
    const size_t count = v.size();
    auto test = [&](uint32_t a, uint32_t b, uint32_t c) {
        if (a >= count || b >= count || c >= count)
            return;
        Vec3 h;
        if (!rayTriangle(v[a], v[b], v[c], origin, direction, h))
            return;
        if (best.id < 0 || direction.dot(best.point) > direction.dot(h))
            best.point = h;
        best.id = part.ID;
    };
    forEachTriangle(part.type, part.index, Winding::Listed, test);
    return best;
}

// One chain of siblings being searched: `origin` is in the frame of the chain's parent, `chain`
// the nearest hit among the finished siblings (that frame), `own` the current part's hit so far
// (its own frame).
struct Level
{
    Mesh* part;
    Vec3 origin;
    Hit chain;
    Hit own;
    bool childrenSearched;
};

Level enter(Mesh* part, const Vec3& origin, const Vec3& direction)
{
    return {part, origin, {}, ownHit(*part, origin - part->pos, direction), false};
}

} // namespace

// A part's own triangles come first, then its children's subtrees (in its frame), then its
// following siblings (in its parent's frame); a candidate replaces the best only when it is
// strictly nearer. Walked with a stack of its own: parts form chains of any length and depth.
int Mesh::rayHit(const Vec3& origin, const Vec3& direction, Vec3& hit)
{
    std::vector<Level> stack;
    stack.push_back(enter(this, origin, direction));
    for (;;) {
        Level& top = stack.back();
        if (!top.childrenSearched && top.part->child) {
            top.childrenSearched = true;
            const Vec3 inner = top.origin - top.part->pos;
            stack.push_back(enter(top.part->child, inner, direction));
            continue;
        }
        Hit candidate = top.own;
        if (candidate.id >= 0)
            candidate.point += top.part->pos;
        keepNearer(top.chain, candidate, direction);
        if (Mesh* sibling = top.part->next) {
            const Hit chain = top.chain;
            top = enter(sibling, top.origin, direction);
            top.chain = chain;
            continue;
        }
        const Hit found = top.chain;
        stack.pop_back();
        if (stack.empty()) {
            if (found.id >= 0)
                hit = found.point;
            return found.id;
        }
        keepNearer(stack.back().own, found, direction);
    }
}
