#pragma once

#include <memory>

class Mesh;

// The shapes of the "Create" commands, y up, centred on the part's origin, every triangle
// winding counter-clockwise seen from outside (for positive sizes; negative or zero sizes give
// inside-out or flat shapes). Each returns a new part, named after its shape
// and its first parameter, or null when the shape would pass maxPrimitiveCount vertices or index
// entries, has a resolution below 1, or does not fit in memory.
constexpr unsigned long long maxPrimitiveCount = 16777216;

std::unique_ptr<Mesh> makeCube(float size);
std::unique_ptr<Mesh> makeSphere(float radius, int horizontal, int vertical);
std::unique_ptr<Mesh> makeCylinder(float radius, float height, int segments, bool capped);
std::unique_ptr<Mesh> makeCone(float radius, float height, int segments, bool capped);
std::unique_ptr<Mesh> makeTorus(float bigRadius, float smallRadius, int bigResolution,
                                int smallResolution);
std::unique_ptr<Mesh> makeEmpty();
