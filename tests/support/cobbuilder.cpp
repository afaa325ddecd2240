/*
 * Assembles a COB file in memory. file() first works out the offset of each table from the counts,
 * then writes the header, the words and the strings in that same order, so the offsets and the
 * writing must change together.
 */
#include "cobbuilder.h"

namespace Cob {

namespace {

// Writes the low byte first on any host: 0x12345678 becomes 78 56 34 12.
void put(QByteArray& out, int32_t word)
{
    const uint32_t w = uint32_t(word);
    const char bytes[4] = {char(w & 0xFF), char((w >> 8) & 0xFF), char((w >> 16) & 0xFF),
                           char(w >> 24)};
    out.append(bytes, 4);
}

} // namespace

QByteArray file(const std::vector<Function>& functions, const QStringList& pieces, int32_t statics,
                const QStringList& sounds)
{
    const bool withSounds = !sounds.isEmpty();
    // Eleven words of 4 bytes, or thirteen with the two sound fields.
    const int32_t header = withSounds ? 52 : 44;
    std::vector<int32_t> code, starts;
    for (const Function& f : functions) {
        // Starts count words from the beginning of the code, while the header's and the names'
        // offsets count bytes from the file's start.
        starts.push_back(int32_t(code.size()));
        code.insert(code.end(), f.code.begin(), f.code.end());
    }
    // One function of 3 words and one piece, without sounds, give 56, 60 and 64 for the indexes
    // and 68 for the strings.
    const int32_t codeIndex = header + int32_t(code.size()) * 4;
    const int32_t nameIndex = codeIndex + int32_t(functions.size()) * 4;
    const int32_t pieceIndex = nameIndex + int32_t(functions.size()) * 4;
    const int32_t soundIndex = pieceIndex + int32_t(pieces.size()) * 4;
    int32_t stringAt = soundIndex + int32_t(sounds.size()) * 4;
    QByteArray strings;
    const auto addString = [&](const QByteArray& s) {
        const int32_t at = stringAt + int32_t(strings.size());
        strings += s + '\0';
        return at;
    };
    std::vector<int32_t> names, pieceNames, soundNames;
    for (const Function& f : functions)
        names.push_back(addString(f.name));
    for (const QString& p : pieces)
        pieceNames.push_back(addString(p.toLatin1()));
    for (const QString& s : sounds)
        soundNames.push_back(addString(s.toLatin1()));

    QByteArray out;
    for (const int32_t w :
         {withSounds ? 6 : 4, int32_t(functions.size()), int32_t(pieces.size()),
          int32_t(code.size()), statics, 0, codeIndex, nameIndex, pieceIndex, header, stringAt})
        put(out, w);
    if (withSounds) {
        put(out, soundIndex);
        put(out, int32_t(sounds.size()));
    }
    for (const std::vector<int32_t>* words : {&code, &starts, &names, &pieceNames, &soundNames})
        for (const int32_t w : *words)
            put(out, w);
    return out + strings;
}

} // namespace Cob
