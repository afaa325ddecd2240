#pragma once

#include "mesh/mesh.h"
#include "mesh/outcome.h"

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: a quiet Qt, a private temporary folder, a cap on what one input
// may make the program allocate, and the checks of what the rest of the program relies on after a
// reader has run. A broken rule traps, so libFuzzer keeps the input.

// Traps unless the condition holds.
void require(bool condition);

// Writes the bytes to a file of that name in the target's temporary folder; returns its path.
// The folder holds a small picture of each kind as t.png, t.bmp, t.jpg, t.tga and t.dds, and
// so do its subfolders objects3d (where game models go) and unittextures.
QString writeInput(const QString& name, const uint8_t* data, size_t size);

// Traps unless the model (the current one by default) is sound: no cycle in the tree, every
// triangle index below its part's vertex count (strip indices may also be the restart value),
// texture coordinates empty or two per vertex, normals empty or one per vertex, and computeInfo()
// numbering every part. A failed read must leave the model empty, and anything short of success
// must say why.
void checkModel(const Outcome& outcome, Mesh* root = Mesh::instance());

// Traps unless the image is within the readers' limits: at most 1 GiB of pixels.
void checkImage(const QImage& image);

// Traps unless the two images are equal (both null counts as equal).
void checkSameImage(const QImage& a, const QImage& b);

// Each target defines this; the harness calls it for every input.
void fuzzOne(const uint8_t* data, size_t size);
