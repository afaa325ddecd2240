#pragma once

#include <QString>

class QFileDevice;

// The message for a file that could not be opened or read: names the file and the system's reason.
QString cannotReadMessage(const QFileDevice& file);
