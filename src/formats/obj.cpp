// Not built yet: replaced by the implementation of this family of operations.
#include "../mesh/mesh.h"
Outcome Mesh::loadOBJ(const QString&) { return Outcome::failed(tr("not supported yet")); }
Outcome Mesh::saveOBJ(const QString&) { return Outcome::failed(tr("not supported yet")); }
