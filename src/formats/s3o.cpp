// Not built yet: replaced by the implementation of this family of operations.
#include "../mesh/mesh.h"
Outcome Mesh::loadS3O(const QString&) { return Outcome::failed(tr("not supported yet")); }
Outcome Mesh::saveS3O(const QString&) { return Outcome::failed(tr("not supported yet")); }
