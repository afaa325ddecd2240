#pragma once

#include <QString>

// The text files of GLSL and Lua programs, and the programs in model files, hold 8-bit Latin-1
// text.

// The file's bytes up to its first zero byte, as Latin-1 text, into `text`; false (and `text`
// untouched) when the file cannot be read.
bool readProgramFile(const QString& fileName, QString& text);

// What in `text` Latin-1 cannot hold, for a message: its first such character and the line it
// is on; empty when Latin-1 holds it all.
QString latin1Trouble(const QString& text);

// Writes `text` as Latin-1 bytes, line ends as they are. The file is replaced only once the
// whole text is written, so a failed save leaves the old file whole. False on failure, and for
// a text that Latin-1 cannot hold (latin1Trouble()): nothing is written then.
bool writeProgramFile(const QString& fileName, const QString& text);
