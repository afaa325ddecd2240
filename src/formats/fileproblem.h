#pragma once

#include <QString>

class QFileDevice;

// The message for a file that could not be opened or read: names the file and the system's reason.
QString cannotReadMessage(const QFileDevice& file);
QString cannotReadMessage(const QString& fileName, const QString& reason);
// The one message of every writer for a file it could not write, or refused to: names the file
// and the reason.
QString cannotWriteMessage(const QString& fileName, const QString& reason);
