#pragma once

class Mesh;

// The transform commands: each changes the position and the vertices of `top` and of every part
// below it (not `top`'s following siblings), so the subtree turns about the origin of `top`'s
// parent. Reflections reverse every visited part's winding so that its faces keep pointing
// outwards; every visited part's normals are recomputed. A null `top` changes nothing.
enum class Axis
{
    X,
    Y,
    Z
};

void mirrorParts(Mesh* top, Axis axis);
// Exchanges two coordinates.
void flipParts(Mesh* top, Axis first, Axis second);
// Multiplies every coordinate by `factor`; a negative factor is a reflection.
void scaleParts(Mesh* top, float factor);
