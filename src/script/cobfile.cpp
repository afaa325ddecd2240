/*
 * Turns the bytes of a compiled unit script into a CobFile, stopping with a translated message at
 * the first check that fails. The header gives the counts and the places of the offset tables, and
 * the name tables lead on to the names. Starts and names of functions are paired by their position
 * in the tables. Lengths are worked out only after every start is known to lie within the code, so
 * none comes out negative. The code words are copied last, without looking at the opcodes.
 */
#include "cobfile.h"

#include "formats/bytereader.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace {

// Eleven words of 4 bytes, and thirteen when the two words about sounds follow.
constexpr size_t HEADER_SIZE = 44;
constexpr size_t HEADER_SIZE_WITH_SOUNDS = 52;
// Larger counts are refused before any table is sized by them: 4096 entries take 16384 bytes.
constexpr int32_t MAX_FUNCTIONS = 4096;
constexpr int32_t MAX_PIECES = 4096;
constexpr int32_t MAX_STATICS = 65536;
constexpr int32_t MAX_SOUNDS = 4096;
constexpr int32_t EXTRA_ZERO_WORDS = 4;

QString message(const char* text, const QString& fileName)
{
    return QCoreApplication::translate("CobFile", text).arg(fileName);
}

// The words of a table of `count` entries at `offset`, when it lies inside the file.
bool readTable(const ByteReader& file, int32_t offset, int32_t count, std::vector<int32_t>& words)
{
    // A negative offset would become a huge size_t in the conversion below, so it is refused
    // first.
    if (offset < 0)
        return false;
    ByteReader table = file.sub(size_t(offset), size_t(count) * 4);
    if (table.failed())
        return false;
    words.resize(size_t(count));
    for (int32_t& word : words)
        word = table.i32();
    return true;
}

// The NUL-terminated Latin-1 string at `offset`, when it ends inside the file.
bool readName(const uint8_t* data, size_t size, int32_t offset, QString& name)
{
    if (offset < 0 || size_t(offset) >= size)
        return false;
    const uint8_t* start = data + offset;
    // The search ends with the file, so a name without its NUL fails. A NUL right at `offset`
    // gives an empty name, which is accepted.
    const void* end = std::memchr(start, 0, size - size_t(offset));
    if (!end)
        return false;
    name = QString::fromLatin1(reinterpret_cast<const char*>(start),
                               qsizetype(static_cast<const uint8_t*>(end) - start));
    return true;
}

// Keeps the order of `offsets`, which readCob() relies on. One bad name fails the whole list and
// leaves `names` partly filled.
bool readNames(const uint8_t* data, size_t size, const std::vector<int32_t>& offsets,
               QStringList& names)
{
    names.clear();
    names.reserve(qsizetype(offsets.size()));
    for (const int32_t offset : offsets) {
        QString name;
        if (!readName(data, size, offset, name))
            return false;
        names << name;
    }
    return true;
}

// Each function reaches to the next start above its own, the last to the code's end. Of
// functions sharing a start, the last in the file has the code and the others none, as the
// game counts them (from one start to the next in the file's order).
void setLengths(CobFile& cob)
{
    std::vector<std::pair<int32_t, size_t>> starts; // start, function
    starts.reserve(cob.functions.size());
    for (size_t i = 0; i < cob.functions.size(); ++i)
        starts.emplace_back(cob.functions[i].start, i);
    // Pairs sort by start, then by place in the file, so among functions sharing a start the last
    // in the file comes last and gets the code. Starts 0, 10, 10 with 25 code words give lengths
    // 10, 0 and 15.
    std::sort(starts.begin(), starts.end());
    for (size_t k = 0; k < starts.size(); ++k) {
        CobFile::Function& f = cob.functions[starts[k].second];
        const bool shared = k + 1 < starts.size() && starts[k + 1].first == f.start;
        const int32_t end = k + 1 < starts.size() ? starts[k + 1].first : cob.codeWords;
        f.length = shared ? 0 : end - f.start;
    }
}

} // namespace

// Of several functions with the same name, the first in the file is found.
int CobFile::functionNamed(const QString& name) const
{
    for (size_t i = 0; i < functions.size(); ++i)
        if (functions[i].name == name)
            return int(i);
    return -1;
}

bool readCob(const uint8_t* data, size_t size, const QString& fileName, CobFile& cob,
             QString& error)
{
    ByteReader file(data, size);
    if (size < HEADER_SIZE) {
        error = message(QT_TRANSLATE_NOOP("CobFile", "%1 is too short for a compiled unit script."),
                        fileName);
        return false;
    }
    // The words are read in file order, so the two unused ones must be read as well, or those
    // after them would shift.
    cob.version = file.i32();
    const int32_t functionCount = file.i32(), pieceCount = file.i32();
    cob.codeWords = file.i32();
    cob.staticCount = file.i32();
    file.i32(); // always 0
    const int32_t codeIndexAt = file.i32(), nameIndexAt = file.i32(), pieceIndexAt = file.i32();
    const int32_t codeAt = file.i32();
    file.i32(); // the first name's offset
    const bool hasSounds = cob.version == 6;
    // The size is tested again before the sound words are read: a version 6 file of 48 bytes
    // passes the first test and fails here.
    if ((cob.version != 4 && !hasSounds) || (hasSounds && size < HEADER_SIZE_WITH_SOUNDS)) {
        error = message(
            QT_TRANSLATE_NOOP("CobFile", "%1 is not a compiled unit script of a known version."),
            fileName);
        return false;
    }
    // Version 4 has no sound words, so both values stay 0 and its sound list has no entries.
    const int32_t soundIndexAt = hasSounds ? file.i32() : 0;
    const int32_t soundCount = hasSounds ? file.i32() : 0;
    if (functionCount <= 0 || functionCount > MAX_FUNCTIONS || pieceCount < 0
        || pieceCount > MAX_PIECES || cob.staticCount < 0 || cob.staticCount > MAX_STATICS
        || soundCount < 0 || soundCount > MAX_SOUNDS) {
        error =
            message(QT_TRANSLATE_NOOP("CobFile", "%1: the unit script's counts are out of range."),
                    fileName);
        return false;
    }
    const size_t headerSize = hasSounds ? HEADER_SIZE_WITH_SOUNDS : HEADER_SIZE;
    if (codeAt < 0 || codeAt % 4 != 0 || size_t(codeAt) < headerSize || cob.codeWords < 0
        || size_t(cob.codeWords) > (size - size_t(codeAt)) / 4) {
        error = message(
            QT_TRANSLATE_NOOP("CobFile", "%1: the unit script's code lies outside the file."),
            fileName);
        return false;
    }
    std::vector<int32_t> starts, nameOffsets, pieceOffsets, soundOffsets;
    if (!readTable(file, codeIndexAt, functionCount, starts)
        || !readTable(file, nameIndexAt, functionCount, nameOffsets)
        || !readTable(file, pieceIndexAt, pieceCount, pieceOffsets)
        || !readTable(file, soundIndexAt, soundCount, soundOffsets)) {
        error = message(
            QT_TRANSLATE_NOOP("CobFile", "%1: a table of the unit script lies outside the file."),
            fileName);
        return false;
    }
    QStringList names;
    if (!readNames(data, size, nameOffsets, names)
        || !readNames(data, size, pieceOffsets, cob.pieces)
        || !readNames(data, size, soundOffsets, cob.sounds)) {
        error = message(
            QT_TRANSLATE_NOOP("CobFile", "%1: a name of the unit script lies outside the file."),
            fileName);
        return false;
    }
    cob.functions.resize(size_t(functionCount));
    for (size_t i = 0; i < cob.functions.size(); ++i) {
        // A start equal to codeWords is allowed and gives a function of length 0.
        if (starts[i] < 0 || starts[i] > cob.codeWords) {
            error = message(
                QT_TRANSLATE_NOOP("CobFile",
                                  "%1: a function of the unit script starts outside its code."),
                fileName);
            return false;
        }
        cob.functions[i].name = names[qsizetype(i)];
        cob.functions[i].start = starts[i];
    }
    setLengths(cob);
    for (QString& piece : cob.pieces)
        piece = piece.toLower();
    ByteReader code = file.sub(size_t(codeAt), size - size_t(codeAt));
    // If 30 bytes follow the code's start, they make 7 whole words and the last 2 bytes are
    // dropped. The vector then has 11 entries: the loop fills 0 to 6, and 7 to 10 stay zero.
    cob.code.assign(code.size() / 4 + EXTRA_ZERO_WORDS, 0);
    for (size_t i = 0; i + EXTRA_ZERO_WORDS < cob.code.size(); ++i)
        cob.code[i] = code.i32();
    return true;
}
