#include "objplainlines.h"

#include "objtext.h"

#include <algorithm>
#include <cstring>

namespace {

// The plain numbers of a v, vt or f line, read straight from the line, each digit once. A
// number that is not plain makes the line one of the other kind, read token by token.
class PlainLine
{
public:
    explicit PlainLine(std::string_view line) : p(line.data()), end(line.data() + line.size()) {}

    bool number(float& value)
    {
        skipSpaces();
        return objdetail::readPlainDecimal(p, end, value) && tokenEnds();
    }

    // A face corner "p", "p/t", "p//n" or "p/t/n" with positive numbers (0 for no t); the normal
    // field is not read.
    bool corner(uint32_t& position, uint32_t& texcoord)
    {
        skipSpaces();
        if (!positive(position))
            return false;
        texcoord = 0;
        if (p < end && *p == '/') {
            ++p;
            if (p < end && *p != '/' && *p != ' ' && !positive(texcoord))
                return false;
            if (p < end && *p == '/')
                while (p < end && *p != ' ')
                    ++p;
        }
        return tokenEnds();
    }

    bool atEnd()
    {
        skipSpaces();
        return p == end;
    }

private:
    void skipSpaces()
    {
        while (p < end && *p == ' ')
            ++p;
    }
    bool tokenEnds() const { return p == end || *p == ' '; }
    bool positive(uint32_t& value)
    {
        uint64_t digits = 0;
        int count = 0;
        if (!objdetail::readDigits(p, end, 9, digits, count) || count == 0 || digits == 0)
            return false;
        value = uint32_t(digits);
        return true;
    }

    const char* p;
    const char* end;
};

} // namespace

// The most words that one line's records take: a line has 1023 bytes at most, so a face has
// 511 corners at most.
constexpr size_t MOST_WORDS_OF_A_LINE = 1 + 2 * 512;

void PlainLines::reserve(size_t count)
{
    if (count <= room)
        return;
    std::unique_ptr<uint32_t[]> larger(new uint32_t[count]);
    std::copy(begin(), end(), larger.get());
    words = std::move(larger);
    room = count;
}

void PlainLines::read(const char* text, size_t size, bool more)
{
    used = 0;
    anyPlain = false;
    ObjLineReader lines(text, size, more);
    while (lines.nextLine()) {
        if (room - used < MOST_WORDS_OF_A_LINE)
            reserve(2 * room + MOST_WORDS_OF_A_LINE);
        uint32_t* out = words.get() + used;
        const std::string_view line = lines.line();
        if (plain(line, out)) {
            anyPlain = true;
            continue;
        }
        out[0] = OTHER;
        out[1] = uint32_t(line.data() - text);
        out[2] = uint32_t(line.size());
        out[3] = uint32_t(lines.consumed());
        used += 4;
    }
    consumed = lines.consumed();
}

namespace {

uint32_t bitsOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

// Records a plain v, vt or f line at `out`; false (nothing recorded) for any other line.
bool PlainLines::plain(std::string_view line, uint32_t* out)
{
    if (line.size() < 2 || line[1] != ' ') {
        if (line.size() < 3 || line[0] != 'v' || line[1] != 't' || line[2] != ' ')
            return false;
        PlainLine numbers(line.substr(3));
        float u, v;
        if (!numbers.number(u) || !numbers.number(v))
            return false;
        out[0] = TEXCOORD;
        out[1] = bitsOf(u);
        out[2] = bitsOf(v);
        used += 3;
        return true;
    }
    PlainLine numbers(line.substr(2));
    if (line[0] == 'v') {
        float x, y, z;
        if (!numbers.number(x) || !numbers.number(y) || !numbers.number(z))
            return false;
        out[0] = POSITION;
        out[1] = bitsOf(x);
        out[2] = bitsOf(y);
        out[3] = bitsOf(z);
        used += 4;
        return true;
    }
    if (line[0] != 'f')
        return false;
    uint32_t corners = 0;
    while (!numbers.atEnd()) {
        if (!numbers.corner(out[1 + 2 * corners], out[2 + 2 * corners]))
            return false;
        ++corners;
    }
    out[0] = FACE | corners << 2;
    used += 1 + 2 * size_t(corners);
    return true;
}
