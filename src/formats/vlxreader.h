#pragma once

#include "../mesh/outcome.h"

#include <QString>

#include <cstddef>
#include <cstdint>

class Mesh;

// Reads the VLX records held in `data` into `first` (a fresh part or the cleared root), creating
// its children and following siblings, and computes the normals of every part read. Never reads
// outside the `size` bytes. Empty data leaves `first` unchanged. Data that ends in the middle of
// a record, or goes bad (a negative count, an index naming no vertex, an unreadable texture,
// parts nested too deep), stops the reading there: the parts keep what was read before it and
// the outcome is partial, its message naming `source` (a file name, or empty for other data).
Outcome readVlxRecords(Mesh& first, const uint8_t* data, size_t size, const QString& source);
