#pragma once

#include <QImage>
#include <QList>

class Mesh;

// Texture layouts: where the parts' texture coordinates put their triangles in a picture.

// Packs the texture coordinates of `parts` (the whole model, in depth-first pre-order) into one
// square grid over the unit square, so that every part can use its own area of one shared
// texture: with m the smallest number whose square is at least the number of parts, part k
// fills the cell in column k mod m and row k div m, (u, v) becoming (u + k mod m, v + k div m) / m.
void tileUV(const QList<Mesh*>& parts);

// A white picture of `width` x `height` with the edges of the part's triangles drawn in black
// where its texture coordinates put them: (u, v) is the picture point (width u, height v), the
// top row at v = 0, so the lines fall on the part's edges when the picture is its texture. A
// strip draws one line per pair of neighbouring indices. Indices naming no texture coordinate
// (the strip restart value among them) draw nothing; so does a part without coordinates.
QImage drawUVLayout(const Mesh& part, int width, int height);
// The same with the triangles of several parts drawn over each other: the parts that share one
// texture, each in its own cell once tiled.
QImage drawUVLayout(const QList<const Mesh*>& parts, int width, int height);
