// Not built yet: replaced by the implementation of this family of operations.
#include "../mesh/mesh.h"
Outcome Mesh::load3DO(const QString&) { return Outcome::failed(tr("not supported yet")); }
Outcome Mesh::read3DOPiece(QIODevice*) { return Outcome::failed(tr("not supported yet")); }
