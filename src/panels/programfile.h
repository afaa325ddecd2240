#pragma once

#include <QString>

// The text files of the editors (GLSL and Lua programs) hold 8-bit Latin-1 text.

// The file's bytes up to its first zero byte, as Latin-1 text, into `text`; false (and `text`
// untouched) when the file cannot be read.
bool readProgramFile(const QString& fileName, QString& text);

// Writes `text` as Latin-1 bytes, line ends as they are. The file is replaced only once the
// whole text is written, so a failed save leaves the old file whole. False on failure.
bool writeProgramFile(const QString& fileName, const QString& text);
