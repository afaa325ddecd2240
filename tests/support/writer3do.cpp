/*
 * Builds 3DO files in memory as one growing byte array, plus a palette to go with them. A chain
 * reserves a zeroed record per sibling, then fills each in turn. Filling appends the piece's data,
 * patches the resulting offsets into the record and recurses into the children. Positions are kept
 * as offsets, not pointers, so they survive the array growing.
 */
#include "writer3do.h"

namespace {

QByteArray word(int32_t value)
{
    QByteArray out(4, '\0');
    for (int k = 0; k < 4; ++k)
        out[k] = char((uint32_t(value) >> (8 * k)) & 0xFF);
    return out;
}

} // namespace

Piece triangle(const QByteArray& name, std::vector<Piece> children)
{
    return {name, {}, {{0, 0, 0}, {ONE, 0, 0}, {0, ONE, 0}}, {{0, 1, 2}}, std::move(children), {}};
}

// Needs at least one piece, since it returns the first record's offset. A repeated name leaves
// recordOf pointing at the record reserved last.
uint32_t Writer3DO::chain(const std::vector<Piece>& pieces)
{
    std::vector<uint32_t> records;
    for (const Piece& piece : pieces) {
        // All siblings are reserved before any is filled, because filling appends data that would
        // otherwise separate them.
        records.push_back(append(QByteArray(52, '\0')));
        recordOf[piece.name] = records.back();
    }
    for (size_t k = 0; k < pieces.size(); ++k) {
        fill(records[k], pieces[k]);
        // The last sibling's link stays 0, which ends the chain.
        if (k + 1 < pieces.size())
            put32(records[k] + 44, records[k + 1]);
    }
    return records.front();
}

void Writer3DO::put32(uint32_t at, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        bytes[at + k] = char((value >> (8 * k)) & 0xFF);
}

uint32_t Writer3DO::append(const QByteArray& data)
{
    const uint32_t at = uint32_t(bytes.size());
    bytes += data;
    return at;
}

void Writer3DO::fill(uint32_t record, const Piece& piece)
{
    put32(record + 4, uint32_t(piece.vertices.size()));
    put32(record + 8, uint32_t(piece.primitives.size()));
    put32(record + 12, uint32_t(piece.selectionPrimitive));
    for (int k = 0; k < 3; ++k)
        put32(record + 16 + 4 * k, uint32_t(piece.pos[k]));
    put32(record + 28, append(piece.name + '\0'));
    QByteArray vertices;
    for (const auto& v : piece.vertices)
        vertices += word(v[0]) + word(v[1]) + word(v[2]);
    put32(record + 36, append(vertices));
    QByteArray primitives;
    for (size_t k = 0; k < piece.primitives.size(); ++k) {
        const std::vector<int>& numbers = piece.primitives[k];
        const Cover cover = k < piece.covers.size() ? piece.covers[k] : Cover();
        QByteArray entries;
        // Keeps the low two bytes, so 65537 would be stored as 1.
        for (int n : numbers)
            entries += word(n).left(2);
        const uint32_t name = cover.texture ? append(*cover.texture + '\0') : 0;
        // Each primitive takes 32 bytes: five words and 12 zero bytes.
        primitives += word(cover.colour) + word(int32_t(numbers.size())) + word(0)
            + word(int32_t(append(entries))) + word(int32_t(name)) + QByteArray(12, '\0');
    }
    put32(record + 40, append(primitives));
    if (!piece.children.empty())
        put32(record + 48, chain(piece.children));
}

QByteArray gamePalette()
{
    QByteArray entries;
    for (int k = 0; k < 256; ++k) {
        const char entry[4] = {char(k), char(2 * k), char(3 * k), '\0'};
        entries += QByteArray(entry, 4);
    }
    return entries;
}

// Red is not masked, so k must be 0 to 255. For k = 200 the result is 0xFFC89058: green 400 wraps
// to 144, blue 600 to 88.
uint32_t gamePaletteEntry(int k)
{
    return 0xFF000000u | uint32_t(k) << 16 | uint32_t((2 * k) & 0xFF) << 8
        | uint32_t((3 * k) & 0xFF);
}

QByteArray file3do(const Piece& root)
{
    Writer3DO writer;
    writer.chain({root});
    return writer.bytes;
}
