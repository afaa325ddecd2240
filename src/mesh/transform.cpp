/*
 * Mirrors, flips and scales a subtree by applying one coordinate change to every `pos` and vertex
 * in it. Since each `pos` is relative to the parent, changing both moves the whole subtree
 * consistently: mirrored in x, a part at 2 with a vertex at 1 goes from 3 to -2 + -1 = -3.
 */
#include "transform.h"

#include "mesh.h"

#include <deque>
#include <utility>

namespace {

float& coordinate(Vec3& v, Axis axis)
{
    return axis == Axis::X ? v.x : axis == Axis::Y ? v.y : v.z;
}

// Visits `top` and its descendants breadth-first.
template <class Change>
void transformSubtree(Mesh* top, bool reflects, Change&& change)
{
    std::deque<Mesh*> pending;
    if (top)
        pending.push_back(top);
    while (!pending.empty()) {
        Mesh* part = pending.front();
        pending.pop_front();
        for (Mesh* c = part->child; c; c = c->next)
            pending.push_back(c);
        change(part->pos);
        for (Vec3& v : part->vertex)
            change(v);
        if (reflects)
            part->invertOrientation();
        // Comes last, once the vertices and the winding are final.
        part->computeNormals();
    }
}

} // namespace

void mirrorParts(Mesh* top, Axis axis)
{
    transformSubtree(top, true, [axis](Vec3& v) { coordinate(v, axis) = -coordinate(v, axis); });
}

void flipParts(Mesh* top, Axis first, Axis second)
{
    transformSubtree(top, true, [first, second](Vec3& v) {
        std::swap(coordinate(v, first), coordinate(v, second));
    });
}

void scaleParts(Mesh* top, float factor)
{
    // A negative factor negates all three axes, which turns the shape inside out; a positive one
    // keeps the winding.
    transformSubtree(top, factor < 0.0f, [factor](Vec3& v) { v *= factor; });
}
