#pragma once

#include <QByteArray>
#include <QString>

// Reads the whole of a regular file (links followed) into `bytes`. Anything else is refused
// without being opened: a name inside a model file may point at a pipe, a device or /dev/stdin,
// which would never end or never answer. False when refused or unreadable.
bool readRegularFile(const QString& fileName, QByteArray& bytes);
