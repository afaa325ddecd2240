#pragma once

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

// The line rule of OBJ and MTL files. A line is read as by a 1024-byte line buffer: at most
// 1023 bytes come at a time (the rest of a longer line is the next line), cut at the first NUL,
// trimmed of Latin-1 white space at both ends and split at the space character only (a tab
// stays inside its token); lines without tokens are skipped. The text is read in place and
// never beyond its `size` bytes; the tokens point into it. A text may be one window of a
// longer one: with `more`, a line that could go on beyond the window is not given, and
// consumed() says where the next window must start.
class ObjLineReader
{
public:
    ObjLineReader(const char* text, size_t size, bool more = false);

    // Moves to the next line that has tokens; false at the end of the text.
    bool next()
    {
        if (!nextLine())
            return false;
        split();
        return true;
    }
    // Moves to the next line that has tokens without splitting it: line() is set, tokens() is
    // not until split().
    bool nextLine();
    void split();
    const std::vector<std::string_view>& tokens() const { return words; }
    // The trimmed line, for diagnostics.
    std::string_view line() const { return current; }
    // The bytes read so far: the lines given, and the empty ones after them.
    size_t consumed() const { return size_t(pos - start); }

private:
    const char* start;
    const char* pos;
    const char* end;
    bool more;
    bool anyNul; // lines are cut at a NUL only in a text that has one
    std::string_view current;
    std::vector<std::string_view> words;
};

// The tokens of a trimmed line, as ObjLineReader::split() makes them.
void splitTokens(std::string_view line, std::vector<std::string_view>& words);

// A token as 8-bit text.
inline QString latin1(std::string_view token)
{
    return QString::fromLatin1(token.data(), qsizetype(token.size()));
}

// QString::toFloat() and QString::toInt() of the token as 8-bit text.
float qtFloat(std::string_view token);
int qtInt(std::string_view token);

namespace objdetail {

// Reads a run of decimal digits into `value`; false when there were more than `room`. `p`
// ends after the digits.
inline bool readDigits(const char*& p, const char* end, int room, uint64_t& value, int& count)
{
    const char* first = p;
    for (; p < end && unsigned(*p - '0') <= 9; ++p)
        value = value * 10 + unsigned(*p - '0');
    count = int(p - first);
    return count <= room;
}

// Reads the common form "-123.456" (at most 15 digits in all, at least one) at `p` into
// `value`: the digits and the power of ten are exact doubles, so one division rounds
// correctly, as Qt's reading does before it narrows to float. False when the text at `p` does
// not start with that form; `p` ends after what was read.
inline bool readPlainDecimal(const char*& p, const char* end, float& value)
{
    static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = p < end && *p == '-';
    p += negative;
    uint64_t digits = 0;
    int whole = 0, decimals = 0;
    if (!readDigits(p, end, 15, digits, whole))
        return false;
    if (p < end && *p == '.' && !readDigits(++p, end, 15 - whole, digits, decimals))
        return false;
    if (whole + decimals == 0)
        return false;
    const double magnitude = double(digits) / powers[decimals];
    value = float(negative ? -magnitude : magnitude);
    return true;
}

} // namespace objdetail

// The token read as a float exactly as QString::toFloat() reads it (0 when it is no number).
// The common form "-123.456" is read without making a QString; everything else (exponents,
// signs written '+', white space, "inf", garbage) is left to Qt.
inline float objFloat(std::string_view token)
{
    const char* p = token.data();
    const char* end = p + token.size();
    float value;
    if (objdetail::readPlainDecimal(p, end, value) && p == end)
        return value;
    return qtFloat(token);
}

// The token read as a base-10 int exactly as QString::toInt() reads it (0 when it is no number
// or out of range); up to 9 digits, which always fit, without making a QString.
inline int objInt(std::string_view token)
{
    const char* p = token.data();
    const char* end = p + token.size();
    const bool negative = p < end && *p == '-';
    p += negative;
    uint64_t value = 0;
    int count = 0;
    if (objdetail::readDigits(p, end, 9, value, count) && p == end && count > 0)
        return negative ? -int(value) : int(value);
    return qtInt(token);
}
// Writes the value as printf's "%.6f" writes it (fixed notation, six decimals) and returns the
// end; `out` needs room for 64 characters.
char* objFixed(char* out, float value);
