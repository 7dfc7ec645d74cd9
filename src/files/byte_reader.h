// Reading little-endian numbers from bytes of a file: the byte order of every binary format of the game.
// Every parser reads through these, so no read goes past the data it was given; the writers are in
// files/little_endian.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The number at bytes[at...]; false (value untouched) when fewer bytes than it needs are left there.
inline bool ReadU16At(std::span<const uint8_t> bytes, size_t at, uint16_t& value) {
    if (at > bytes.size() || bytes.size() - at < 2) {
        return false;
    }
    value = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
    return true;
}

inline bool ReadU32At(std::span<const uint8_t> bytes, size_t at, uint32_t& value) {
    uint16_t low = 0;
    uint16_t high = 0;
    if (!ReadU16At(bytes, at, low) || !ReadU16At(bytes, at + 2, high)) {
        return false;
    }
    value = static_cast<uint32_t>(low) | static_cast<uint32_t>(high) << 16;
    return true;
}

// A cursor over the bytes of a file. Each read either takes the whole value and moves on, or returns false
// and leaves the cursor and the value as they were.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Whether count more bytes follow the cursor.
    bool Has(size_t count) const { return bytes_.size() - pos_ >= count; }
    size_t Remaining() const { return bytes_.size() - pos_; }
    size_t Position() const { return pos_; }

    bool Skip(size_t count) {
        if (!Has(count)) {
            return false;
        }
        pos_ += count;
        return true;
    }
    bool U16(uint16_t& value) { return ReadU16At(bytes_, pos_, value) && Skip(2); }
    bool U32(uint32_t& value) { return ReadU32At(bytes_, pos_, value) && Skip(4); }
    // A signed 16-bit number, widened.
    bool Int16(int& value) {
        uint16_t raw = 0;
        if (!U16(raw)) {
            return false;
        }
        value = static_cast<int16_t>(raw);
        return true;
    }
    bool Int32(int32_t& value) {
        uint32_t raw = 0;
        if (!U32(raw)) {
            return false;
        }
        value = static_cast<int32_t>(raw);
        return true;
    }
    // The next count bytes as a span into the data.
    bool Bytes(size_t count, std::span<const uint8_t>& out) {
        if (!Has(count)) {
            return false;
        }
        out = bytes_.subspan(pos_, count);
        pos_ += count;
        return true;
    }

    // The whole data and the cursor, for decoders that move through the bytes themselves (run-length
    // packets); they keep the cursor within the data.
    std::span<const uint8_t> Data() const { return bytes_; }
    size_t& Cursor() { return pos_; }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};
