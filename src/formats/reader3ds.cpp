// Not built yet: replaced by the implementation of this family of operations.
#include "../mesh/mesh.h"
Outcome Mesh::load3DS(const QString&, float) { return Outcome::failed(tr("not supported yet")); }
