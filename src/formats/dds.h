#pragma once

#include <QImage>
#include <QString>

// Decodes level 0 of a DDS file (DXT1, DXT3, DXT5, or uncompressed 24/32-bit) into a 32-bit
// ARGB image as the picture looks. A null image when the file is refused.
QImage readDDS(const QString& fileName);
