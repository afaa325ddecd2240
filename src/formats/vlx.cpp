// Not built yet: replaced by the implementation of this family of operations.
#include "../mesh/mesh.h"
Outcome Mesh::loadVLX(const QString&) { return Outcome::failed(tr("not supported yet")); }
Outcome Mesh::saveVLX(const QString&) { return Outcome::failed(tr("not supported yet")); }
Outcome Mesh::readVLX(QIODevice*) { return Outcome::failed(tr("not supported yet")); }
Outcome Mesh::writeVLX(QIODevice*) { return Outcome::failed(tr("not supported yet")); }
