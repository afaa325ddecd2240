#include "objtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Bytes that QString::trimmed() removes from Latin-1 text: ASCII white space, NEL and the
// no-break space.
bool isLatin1Space(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x85 || c == 0xA0;
}

// Only text of this shape goes through the fast conversions; everything else (signs written
// '+', white space, "inf", hexadecimal, garbage) is left to Qt, so that the results stay
// Qt's own.
bool isPlainNumber(std::string_view token, bool allowFraction)
{
    if (token.empty() || token.front() == '+')
        return false;
    for (const char c : token) {
        const bool digit = c >= '0' && c <= '9';
        const bool fraction = c == '.' || c == 'e' || c == 'E' || c == '+';
        if (!digit && c != '-' && !(allowFraction && fraction))
            return false;
    }
    return true;
}

} // namespace

ObjLineReader::ObjLineReader(std::string_view text)
    : pos(text.data()), end(text.data() + text.size())
{
}

bool ObjLineReader::next()
{
    constexpr size_t lineBuffer = 1024;
    while (pos < end) {
        const size_t available = std::min(size_t(end - pos), lineBuffer - 1);
        const void* newline = std::memchr(pos, '\n', available);
        const size_t length =
            newline ? size_t(static_cast<const char*>(newline) - pos) + 1 : available;
        const char* first = pos;
        const void* nul = std::memchr(first, '\0', length);
        const char* last = nul ? static_cast<const char*>(nul) : first + length;
        pos += length;

        while (first < last && isLatin1Space(static_cast<unsigned char>(*first)))
            ++first;
        while (last > first && isLatin1Space(static_cast<unsigned char>(last[-1])))
            --last;
        current = std::string_view(first, size_t(last - first));
        words.clear();
        for (const char* p = first; p < last;) {
            const char* space = static_cast<const char*>(std::memchr(p, ' ', size_t(last - p)));
            const char* stop = space ? space : last;
            if (stop > p)
                words.emplace_back(p, size_t(stop - p));
            p = stop + 1;
        }
        if (!words.empty())
            return true;
    }
    return false;
}

float objFloat(std::string_view token)
{
    if (isPlainNumber(token, true)) {
        // Qt reads a double and then narrows it, refusing values a float cannot hold.
        double value = 0.0;
        const auto [stop, error] = std::from_chars(token.data(), token.data() + token.size(),
                                                   value, std::chars_format::general);
        const bool whole = error == std::errc() && stop == token.data() + token.size();
        const bool fits = std::fabs(value) <= double(std::numeric_limits<float>::max())
                          && (value == 0.0 || float(value) != 0.0f);
        if (whole && fits)
            return float(value);
    }
    return latin1(token).toFloat();
}

int objInt(std::string_view token)
{
    if (isPlainNumber(token, false)) {
        int value = 0;
        const auto [stop, error] =
            std::from_chars(token.data(), token.data() + token.size(), value, 10);
        if (error == std::errc() && stop == token.data() + token.size())
            return value;
    }
    return latin1(token).toInt(nullptr, 10);
}
