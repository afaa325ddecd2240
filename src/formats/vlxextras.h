#pragma once

#include <QByteArray>

class ByteReader;
class Mesh;

// What a model holds beyond the VLX records, kept after them where readers of the records
// alone never look (they stop at the end of the tree): the unit's declared size, the files the
// texture slots came from, and the normals a part holds that recomputing would not give back
// (those a model file brought). A model without any of them gets nothing after its records, so
// its file stays what it always was.
//
// Layout: the 8 bytes "VLXEXTRA", then blocks of a 4-byte tag, a 32-bit length and that many
// bytes. A reader skips a block it does not know. Parts are numbered in pre-order from 0.
//   "UNIT" radius, height, midpoint x y z (floats)
//   "TEXS" per slot: part, slot (uint32), state (uint8: 0 changed since its file, 1 the file's
//          picture, 2 the file gave no picture), name length (uint32), name (UTF-8)
//   "NRML" per part: part, count (uint32, the part's vertex count), count normals (3 floats)
namespace VlxExtras {

// The bytes to write after the records of the model from `first`; empty when it has no extras.
QByteArray encode(Mesh& first);
// Applies the extras that follow the records in `in` to the model read from them (its normals
// computed). Bytes that are not extras are left alone as older readers leave them. False, with
// nothing applied, when the extras are damaged.
bool read(Mesh& first, ByteReader in);

} // namespace VlxExtras
