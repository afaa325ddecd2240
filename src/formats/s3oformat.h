#pragma once

#include <cstddef>

// The S3O file layout, shared by its reader and its writer so that everything the writer
// accepts reads back whole.
namespace S3o {

constexpr size_t headerSize = 52;
constexpr size_t pieceSize = 52;
constexpr size_t vertexSize = 32; // position, normal, texture coordinates
constexpr size_t magicSize = 12;
constexpr char magic[magicSize] = "Spring unit";
constexpr size_t radiusField = 16; // radius, height, midpoint x, y, z: floats
// Then the offset of the root piece.
// Positions and sizes in the file are twice the model's.
constexpr float scale = 2.0f;
// The most levels of pieces from the root piece down, read without recursion.
constexpr int maxLevels = 1000;

} // namespace S3o
