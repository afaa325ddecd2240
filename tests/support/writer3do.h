#pragma once

#include <QByteArray>
#include <QHash>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// 3DO files laid out by the tests, piece by piece.

constexpr int32_t ONE = 65536; // 1.0 in 16.16 fixed point

// What covers a primitive: its colour index, and the texture name it points at (none: offset 0).
struct Cover
{
    int32_t colour = 0;
    std::optional<QByteArray> texture;
};

struct Piece
{
    QByteArray name;
    std::array<int32_t, 3> pos{};
    std::vector<std::array<int32_t, 3>> vertices;
    std::vector<std::vector<int>> primitives; // vertex numbers, stored as 16-bit words
    std::vector<Piece> children;              // the first child and its siblings
    std::vector<Cover> covers;                // of the first primitives; colour 0 for the others
    int32_t selectionPrimitive = -1;
};

// Three vertices and one triangle.
Piece triangle(const QByteArray& name, std::vector<Piece> children = {});

// Lays out a 3DO file: a chain's records back to back, each followed by its data and then by
// its children's chain.
class Writer3DO
{
public:
    explicit Writer3DO(int padding = 0) : bytes(padding, '\0') {}

    QByteArray bytes;
    QHash<QByteArray, uint32_t> recordOf; // piece name -> offset of its record

    uint32_t chain(const std::vector<Piece>& pieces);
    void put32(uint32_t at, uint32_t value);

private:
    uint32_t append(const QByteArray& data);
    void fill(uint32_t record, const Piece& piece);
};

QByteArray file3do(const Piece& root);

// A palette.pal (red, green, blue and an unused byte per entry) whose entry k is (k, 2k, 3k),
// each modulo 256; and that colour.
QByteArray gamePalette();
uint32_t gamePaletteEntry(int k);
