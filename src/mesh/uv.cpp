// Not built yet: replaced by the implementation of this family of operations.
#include "mesh.h"
void Mesh::basicUV() {}
void Mesh::sphericalUV() {}
void Mesh::autoUV() {}
