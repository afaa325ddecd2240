#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

class Mesh;

// Helpers of the reader tests.

// Writes `bytes` to `name` in `folder` and returns the file's path.
QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes);

// The first thing in the model that a reader must never leave behind (an index naming no
// vertex, normals or texture coordinates not matching the vertices), or an empty string.
QString modelProblem(Mesh* root);

int countParts(Mesh* root);

// A 24-bit TGA file of `picture`, rows stored bottom first.
QByteArray tgaFile(const QImage& picture);

// The corpus files, in every folder, whose names match one of `patterns`; sorted.
QStringList corpusFiles(const QStringList& patterns);
