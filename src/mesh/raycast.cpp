// Not built yet: replaced by the implementation of this family of operations.
#include "mesh.h"
int Mesh::rayHit(const Vec3&, const Vec3&, Vec3&) { return -1; }
