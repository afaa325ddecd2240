#pragma once

#include <QByteArray>
#include <QString>

class Mesh;

// The model as one JSON object: the file, every part in depth-first pre-order, and totals.
QByteArray modelInfoJson(const QString& fileName, Mesh* root);
