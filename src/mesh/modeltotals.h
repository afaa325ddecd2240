#pragma once

#include <QList>
#include <QSize>

#include <cstddef>

class Mesh;

// What a model or a part holds, as the editor shows it.
struct ModelTotals
{
    int parts = 0;
    size_t vertices = 0;
    size_t triangles = 0;
    // Each texture once (a shared one is counted once), in the order the parts name them.
    QList<QSize> textureSizes;
};

// The whole tree under `root`, its siblings included.
ModelTotals modelTotals(const Mesh& root);
// The whole triangles of the part's index list (see forEachTriangle).
size_t triangleCount(const Mesh& part);
