// Not built yet: replaced by the implementation of this family of operations.
#include "mesh.h"
Mesh* Mesh::mergeTree() { return new Mesh; }
int Mesh::getParentID(int) { return -2; }
Mesh* Mesh::mergeParts(QList<Mesh*> parts) { return parts.isEmpty() ? nullptr : parts.first(); }
