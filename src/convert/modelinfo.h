#pragma once

#include "mesh/vec3.h"

#include <QByteArray>
#include <QString>

#include <functional>

class Mesh;

// The model as one JSON object: the file, every part in depth-first pre-order (with the box its
// texture coordinates span and the sizes of its textures, where it has them), and totals.
// With `scriptState`, each part also has its "script" object: the index a unit script gave it,
// its script flags, explosion time and the state of each axis.
// `extra`, when given, appends more fields to the object of the part at that pre-order position
// (each field starting with ", ").
using PartFields = std::function<void(QByteArray& out, int position)>;
QByteArray modelInfoJson(const QString& fileName, Mesh* root, bool scriptState = false,
                         const PartFields& extra = {});

// Writes the JSON text and a line end on standard output.
void printInfo(QByteArray json);

// A number as JSON writes it: the shortest text that reads back the same float; null for
// infinities and not-a-number.
void appendJsonNumber(QByteArray& out, float value);
// A vector as a JSON array of its three numbers.
void appendJsonVec3(QByteArray& out, const Vec3& v);
