#pragma once

#include "vec3.h"

class Mesh;

// What a game takes a unit's size for: the sphere about `midpoint` it hits, culls and selects
// the unit with, and the unit's height, in model units (the model's space, from its origin).
struct UnitBounds
{
    float radius = 0.0f;
    float height = 0.0f;
    Vec3 midpoint;
    bool operator==(const UnitBounds& o) const
    {
        return radius == o.radius && height == o.height && midpoint == o.midpoint;
    }
};

// The bounds of the model from `first` (its descendants and following siblings, top-level
// parts placed from the origin): the midpoint is the centre of the bounding box in model
// space, the radius the distance from it to the farthest vertex (every vertex lies inside the
// sphere), the height the top of the box. All zero without a vertex; vertices that are not
// finite numbers are left out.
UnitBounds computeUnitBounds(const Mesh* first);
