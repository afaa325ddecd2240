#pragma once

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>

// Reads a true-colour TGA file: image type 2 (uncompressed) or 10 (run-length packets, which may
// run on across rows), no image ID, no colour map, origin (0, 0), 24 or 32 bits per pixel. A 32-bit
// file gives a 32-bit ARGB image, a 24-bit file a 24-bit RGB one. Rows are stored from the bottom
// of the picture up unless the descriptor's top-origin bit is set.
//
// A file that cannot be opened (or is not a regular file) gives a 1 x 1 placeholder image without a
// message; a file of any other kind, one cut short, or one whose picture would take more than 1 GiB
// gives the placeholder with a debug line saying why. A file whose width or height is 0 gives a
// null image.
QImage loadTGA(const QString& fileName);

// The same for the bytes of a whole file.
QImage decodeTGA(const uint8_t* data, size_t size);
