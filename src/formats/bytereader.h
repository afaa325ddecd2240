#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// A bounds-checked little-endian view over bytes in memory, with a position. Every read checks
// "needed > remaining()" so that a huge count cannot wrap past the end. A failed read returns 0
// (or false) and sets the reader's `failed` flag; the position does not move.
class ByteReader
{
public:
    ByteReader() = default;
    ByteReader(const uint8_t* data, size_t size) : bytes(data), length(size) {}
    ByteReader(const char* data, size_t size)
        : bytes(reinterpret_cast<const uint8_t*>(data)), length(size)
    {}

    size_t size() const { return length; }
    size_t position() const { return at; }
    size_t remaining() const { return length - at; }
    bool failed() const { return failure; }
    const uint8_t* data() const { return bytes; }
    const uint8_t* current() const { return bytes + at; }

    // Moves to an offset inside the view (the end included); false when it lies beyond.
    bool seek(size_t offset)
    {
        if (offset > length)
            return fail();
        at = offset;
        return true;
    }
    bool skip(size_t count)
    {
        if (count > remaining())
            return fail();
        at += count;
        return true;
    }
    // A view of `count` bytes from `offset`, checked against this view; empty and failed when
    // it does not fit.
    ByteReader sub(size_t offset, size_t count) const
    {
        if (offset > length || count > length - offset) {
            ByteReader none;
            none.failure = true;
            return none;
        }
        return ByteReader(bytes + offset, count);
    }
    bool has(size_t count) const { return count <= remaining(); }

    uint8_t u8()
    {
        if (!has(1))
            return fail(), 0;
        return bytes[at++];
    }
    uint16_t u16()
    {
        if (!has(2))
            return fail(), 0;
        const uint16_t v = uint16_t(bytes[at] | bytes[at + 1] << 8);
        at += 2;
        return v;
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32()
    {
        if (!has(4))
            return fail(), 0;
        const uint32_t v = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8
            | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
        at += 4;
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32()
    {
        const uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // Copies `count` bytes out; false (nothing copied) when fewer remain.
    bool read(void* out, size_t count)
    {
        if (!has(count))
            return fail();
        std::memcpy(out, bytes + at, count);
        at += count;
        return true;
    }

private:
    bool fail()
    {
        failure = true;
        return false;
    }

    const uint8_t* bytes = nullptr;
    size_t length = 0;
    size_t at = 0;
    bool failure = false;
};
