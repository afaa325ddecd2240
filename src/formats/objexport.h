#pragma once

#include "../mesh/outcome.h"

#include <QString>

class Mesh;

struct ObjExportOptions
{
    // Object names in the convention of the community's OBJ <-> S3O tools (ObjPieces), the
    // positions in their file units, so that the piece tree and its pivots come back.
    bool pieces = false;
};

// Writes the model from `root` as an OBJ file with its MTL file and pictures beside it
// (Mesh::saveOBJ() is this with the default options).
Outcome writeOBJ(Mesh& root, const QString& fileName, const ObjExportOptions& options);
