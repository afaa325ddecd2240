#pragma once

#include <cstdint>

// Limits of the VLX record layout, shared by its reader and its writer so that everything the
// writer accepts reads back whole.
namespace Vlx {

constexpr int maxNameLength = 255;       // uint8 length
constexpr int maxCount = 32767;          // int16 vertex and index counts
constexpr int maxWideCount = 0x7FFFFFFF; // int32 counts of the wide form
constexpr int maxTextures = 127;         // int8, negated
constexpr int maxDepth = 1000;           // children below the first part, read without recursion
constexpr int maxTextureSide = 16384;    // width and height of a texture record
// zlib never expands data by more than this factor, so a stream of C bytes claiming more
// than this many times C cannot be honest.
constexpr uint64_t maxInflateRatio = 1032;
// What the textures of one file may take as 32-bit pixels, all together: a small file can
// describe huge pictures, and the reader refuses them before making their pixels.
constexpr uint64_t maxTextureBytes = uint64_t(1) << 30;

// The start of a file in the wide form, whose vertex, reserved and index counts are 32-bit and
// whose indices are 32-bit, for parts of more than 32,767 vertices or indices. To a reader of
// the narrow form it is a nameless first part with a negative vertex count: it stops there.
constexpr uint8_t wideMark[15] = {0, 'V', 'L', 'X', '3', '2', 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};

constexpr uint8_t animationTag = 2;
constexpr uint8_t compressedDepth = 32;

} // namespace Vlx
