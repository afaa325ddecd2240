#pragma once

#include <QByteArray>
#include <QString>

class Mesh;

// The model as one JSON object: the file, every part in depth-first pre-order (with the box its
// texture coordinates span and the sizes of its textures, where it has them), and totals.
// With `scriptState`, each part also has its "script" object: the index a unit script gave it,
// its script flags, explosion time and the state of each axis.
QByteArray modelInfoJson(const QString& fileName, Mesh* root, bool scriptState = false);
