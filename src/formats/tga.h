#pragma once

#include <QImage>
#include <QString>

// Reads an uncompressed 24- or 32-bit TGA file. A file that is missing, unreadable or of any
// other kind gives a 1 x 1 placeholder image (with a debug line saying why, except when the
// file cannot be opened).
QImage loadTGA(const QString& fileName);
