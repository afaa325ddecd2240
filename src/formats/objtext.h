#pragma once

#include <QString>

#include <string_view>
#include <vector>

// The line rule of OBJ and MTL files, over a file held in memory. A line is read as by a
// 1024-byte line buffer: at most 1023 bytes come at a time (the rest of a longer line is the
// next line), cut at the first NUL, trimmed of Latin-1 white space at both ends and split at
// the space character only (a tab stays inside its token); lines without tokens are skipped.
// The tokens point into the buffer, which must outlive the reader.
class ObjLineReader
{
public:
    explicit ObjLineReader(std::string_view text);

    // Moves to the next line that has tokens; false at the end of the text.
    bool next();
    const std::vector<std::string_view>& tokens() const { return words; }
    // The trimmed line, for diagnostics.
    std::string_view line() const { return current; }

private:
    const char* pos;
    const char* end;
    std::string_view current;
    std::vector<std::string_view> words;
};

// A token as 8-bit text.
inline QString latin1(std::string_view token)
{
    return QString::fromLatin1(token.data(), qsizetype(token.size()));
}

// The token read as a float exactly as QString::toFloat() reads it (0 when it is no number),
// without making a QString for plain decimal numbers.
float objFloat(std::string_view token);
// The token read as a base-10 int exactly as QString::toInt() reads it (0 when it is no number
// or out of range), without making a QString for plain numbers.
int objInt(std::string_view token);
