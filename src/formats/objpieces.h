#pragma once

#include "../mesh/vec3.h"

#include <QHash>
#include <QString>

class Mesh;

// The convention of the community's OBJ <-> S3O tools for a unit's piece tree in the object
// names of an OBJ file:
//   o NAME,ox=X,oy=Y,oz=Z,p=PARENT[,KEY=VALUE...]
// ox, oy, oz: the piece's offset from its parent; p: the parent's name, empty for the root.
// The root's line may add t1=, t2= (texture names), h= (height), r= (radius) and mx=, my=,
// mz= (midpoint); e=N marks an emit point (a piece without faces). Lengths are in S3O file
// units, twice the model's, and the vertices are in model space.
namespace ObjPieces {

struct Piece
{
    QString name;
    Vec3 offset; // in file units
    QString parent;
    QHash<QString, QString> fields; // every KEY=VALUE after NAME
};

// Reads an object name; false when it is not a piece line, or one of its fields does not parse
// (a number that is no number, an item without '=').
bool parse(const QString& objectName, Piece& piece);

// The object name of a piece; `extra` is appended as it is (",KEY=VALUE..."). Commas in the
// names would end them early: they become '_'.
QString line(const QString& name, const Vec3& offset, const QString& parent,
             const QString& extra = QString());
// A number as the shortest text that reads back as the same float.
QString number(float value);
// `name` as it can stand in a piece line.
QString safeName(QString name);

// Turns the chain of parts an OBJ file read into the piece tree its object names describe,
// when every part's name is a piece line and every parent is one of the pieces (no cycle):
// names, offsets, parents, the vertices made local to their pieces, both in model units; the
// root's texture names and unit size. False, with the model untouched, otherwise.
bool restore(Mesh& model);

} // namespace ObjPieces
