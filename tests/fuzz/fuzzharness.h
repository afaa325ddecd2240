#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: a quiet Qt, a private temporary folder, and the checks of what
// the rest of the program relies on after a reader has run.

// Writes the bytes to a file of that name in the target's temporary folder; returns its path.
QString writeInput(const QString& name, const uint8_t* data, size_t size);

// Traps unless the current model is sound: no cycle in the tree, every triangle index below its
// part's vertex count (strip indices may also be the restart value), texture coordinates empty
// or two per vertex, normals empty or one per vertex, and computeInfo() numbering every part.
void checkModel();

// Traps unless the image is within the readers' limits (at most 16384 on a side, 1 GiB).
void checkImage(int width, int height);

// Each target defines this; the harness calls it for every input.
void fuzzOne(const uint8_t* data, size_t size);
