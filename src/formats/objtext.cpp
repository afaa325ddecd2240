#include "objtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t LINE_BUFFER = 1024;

// Bytes that QString::trimmed() removes from Latin-1 text: ASCII white space, NEL and the
// no-break space.
bool isLatin1Space(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x85 || c == 0xA0;
}

} // namespace

bool ObjLineReader::next()
{
    for (;;) {
        if (pos >= end)
            return false;
        const size_t available = std::min(size_t(end - pos), LINE_BUFFER - 1);
        const void* newline = std::memchr(pos, '\n', available);
        const char* stop = newline ? static_cast<const char*>(newline) + 1 : pos + available;
        const char* first = pos;
        pos = stop;
        while (first < stop && isLatin1Space(static_cast<unsigned char>(*first)))
            ++first;
        // Split up to the first NUL, then trim the end: white space after the last token
        // other than spaces only shortens the last tokens.
        words.clear();
        const char* word = first;
        const char* p = first;
        for (; p < stop && *p; ++p) {
            if (*p == ' ') {
                if (p > word)
                    words.emplace_back(word, size_t(p - word));
                word = p + 1;
            }
        }
        if (p > word)
            words.emplace_back(word, size_t(p - word));
        const char* last = p;
        while (last > first && isLatin1Space(static_cast<unsigned char>(last[-1])))
            --last;
        while (!words.empty() && words.back().data() >= last)
            words.pop_back();
        if (!words.empty()) {
            std::string_view& tail = words.back();
            tail = tail.substr(0, std::min(tail.size(), size_t(last - tail.data())));
            current = std::string_view(first, size_t(last - first));
            return true;
        }
    }
}

float qtFloat(std::string_view token)
{
    return latin1(token).toFloat();
}

int qtInt(std::string_view token)
{
    return latin1(token).toInt(nullptr, 10);
}

char* objFixed(char* out, float value)
{
    // A float times 10^6 is exact in a double (24 + 20 bits), so rounding it to an integer
    // the way printf rounds (to nearest, ties to even) gives printf's digits.
    const double scaled = double(value) * 1e6;
    if (!(std::fabs(scaled) < 9e18))
        return std::to_chars(out, out + 64, double(value), std::chars_format::fixed, 6).ptr;
    uint64_t n = uint64_t(std::fabs(std::nearbyint(scaled)));
    char digits[24];
    int count = 0;
    for (; n > 0 || count < 7; n /= 10)
        digits[count++] = char('0' + n % 10);
    if (std::signbit(value))
        *out++ = '-';
    while (count > 6)
        *out++ = digits[--count];
    *out++ = '.';
    while (count > 0)
        *out++ = digits[--count];
    return out;
}
