#pragma once

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>

// The largest width or height of a DDS texture the decoder accepts.
constexpr int DDS_MAX_SIZE = 16384;

// Decodes level 0 of a DDS file into a 32-bit ARGB image as the picture looks (top row first).
// Accepted: DXT1 (with its three-colour mode and transparent black), DXT3, DXT5, and the
// uncompressed 24- and 32-bit layouts described by the pixel-format masks. Widths and heights
// that are not multiples of 4 are fine. Further mipmap levels are ignored.
//
// A null image when the file is refused: not a regular file, no "DDS " magic or a short header, a
// width or height of 0 or above DDS_MAX_SIZE, level-0 data that does not fit in the file, or a
// FourCC or pixel layout other than those above.
QImage readDDS(const QString& fileName);

// The same for the bytes of a whole file.
QImage decodeDDS(const uint8_t* data, size_t size);
