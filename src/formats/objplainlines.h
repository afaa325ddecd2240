#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

// The lines of a stretch of an OBJ file as records, read on their own so that the stretches of
// a file can be read side by side. The common lines, "v", "vt" and "f" with plain numbers (no
// exponents, no '+', face numbers positive and of nine digits at most), are read here with the
// results of objFloat() and objInt(); every other line is recorded by its place in the text,
// for the reader to act on in turn. The records of a line are a head word, whose low two bits
// say its kind, and the words after it:
// - POSITION: x, y, z as the bits of floats;
// - TEXCOORD: u, v as the bits of floats;
// - FACE: (head >> 2) corners of two words each, the position's number and the texture
//   coordinates' (0 for none) as written: 1 is the first; whether they exist is known only once
//   the stretches before are in;
// - OTHER: where the trimmed line starts in the stretch, its length, and the bytes of the
//   stretch read once it is.
class PlainLines
{
public:
    enum Kind : uint32_t
    {
        POSITION,
        TEXCOORD,
        FACE,
        OTHER
    };

    // Reads the lines of the `size` bytes at `text` as ObjLineReader reads them (with `more`
    // too). The records of the stretch before are dropped; their memory is used again.
    void read(const char* text, size_t size, bool more);
    // Makes room for `words` words of records (growing it costs a copy of those read so far).
    void reserve(size_t words);

    const uint32_t* begin() const { return words.get(); }
    const uint32_t* end() const { return words.get() + used; }
    size_t consumed = 0; // bytes read, as ObjLineReader::consumed() says
    bool anyPlain = false;

private:
    bool plain(std::string_view line, uint32_t* out);

    // Not cleared when taken: only the words written are read.
    std::unique_ptr<uint32_t[]> words;
    size_t used = 0;
    size_t room = 0;
};
