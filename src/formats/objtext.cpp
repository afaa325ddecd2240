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

ObjLineReader::ObjLineReader(const char* text, size_t size, bool moreText)
    : start(text), pos(text), end(text + size), more(moreText),
      anyNul(size > 0 && std::memchr(text, 0, size))
{}

bool ObjLineReader::nextLine()
{
    while (pos < end) {
        const size_t available = std::min(size_t(end - pos), LINE_BUFFER - 1);
        const void* newline = std::memchr(pos, '\n', available);
        if (!newline && more && available < LINE_BUFFER - 1)
            return false; // the line may go on in the next window
        const char* stop = newline ? static_cast<const char*>(newline) + 1 : pos + available;
        const char* first = pos;
        pos = stop;
        while (first < stop && isLatin1Space(static_cast<unsigned char>(*first)))
            ++first;
        // Up to the first NUL, trimmed at the end.
        const void* nul = anyNul ? std::memchr(first, 0, size_t(stop - first)) : nullptr;
        const char* last = nul ? static_cast<const char*>(nul) : stop;
        while (last > first && isLatin1Space(static_cast<unsigned char>(last[-1])))
            --last;
        if (last > first) {
            current = std::string_view(first, size_t(last - first));
            return true;
        }
    }
    return false;
}

void ObjLineReader::split()
{
    splitTokens(current, words);
}

void splitTokens(std::string_view line, std::vector<std::string_view>& words)
{
    words.clear();
    const char* word = line.data();
    const char* last = word + line.size();
    for (const char* p = word; p < last; ++p) {
        if (*p == ' ') {
            if (p > word)
                words.emplace_back(word, size_t(p - word));
            word = p + 1;
        }
    }
    if (last > word)
        words.emplace_back(word, size_t(last - word));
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
    const double scaled = std::fabs(double(value) * 1e6);
    if (!(scaled < 9e18))
        return std::to_chars(out, out + 64, double(value), std::chars_format::fixed, 6).ptr;
    // Adding and taking away 2^52 rounds to the nearest integer, ties to even, as the processor
    // rounds every sum; from 2^52 on a double is a whole number already.
    constexpr double wholeFrom = 4503599627370496.0;
    const double rounded = scaled < wholeFrom ? (scaled + wholeFrom) - wholeFrom : scaled;
    const uint64_t n = uint64_t(rounded);
    if (std::signbit(value))
        *out++ = '-';
    out = std::to_chars(out, out + 24, n / 1000000).ptr;
    *out++ = '.';
    // The six decimals, two at a time.
    static constexpr char pairs[] = "00010203040506070809101112131415161718192021222324"
                                    "25262728293031323334353637383940414243444546474849"
                                    "50515253545556575859606162636465666768697071727374"
                                    "75767778798081828384858687888990919293949596979899";
    const auto decimals = uint32_t(n % 1000000);
    for (const uint32_t pair : {decimals / 10000, decimals / 100 % 100, decimals % 100}) {
        *out++ = pairs[2 * pair];
        *out++ = pairs[2 * pair + 1];
    }
    return out;
}
