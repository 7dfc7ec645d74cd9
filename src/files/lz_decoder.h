// The compressed-entry format: an LZ77 variant with flag bytes. The stream is a sequence of groups, each one
// flag byte and eight items, bit 0 describing the first item. A clear bit is one literal byte; a set bit is a
// little-endian 16-bit reference v copying (v >> 12) + 2 bytes (2-17) from distance v & 0x0FFF (0-4095)
// behind. Decoded bytes live in an 8192-byte ring. A well-formed entry never holds a reference of distance 0,
// one reaching before its first byte or one shorter in distance than in length; this decoder still gives them
// a fixed meaning (the ring starts all zero and references copy byte by byte, the usual LZ meaning), so a bad
// entry decodes the same bytes on every pass.
#pragma once

#include <cstdint>
#include <cstring>

constexpr int32_t kLzRingSize = 8192;
constexpr uint32_t kLzRingMask = kLzRingSize - 1;
constexpr int32_t kLzMaxDistance = 4095;
constexpr int32_t kLzMinLength = 2;
constexpr int32_t kLzMaxLength = 17;
constexpr int32_t kLzGroupItems = 8;
constexpr int32_t kLzMaxGroupBytes = 1 + kLzGroupItems * 2;         // compressed
constexpr int32_t kLzMaxGroupOutput = kLzGroupItems * kLzMaxLength; // decoded: 136

struct LzRing {
    // Past the ring's end lies slack that a reference may over-copy into, so that a short copy is one
    // fixed-size move; bytes there are never read as decoded bytes.
    static constexpr int32_t kSlack = 32;
    uint8_t bytes[kLzRingSize + kSlack];

    LzRing() { Clear(); }
    void Clear() { std::memset(bytes, 0, sizeof bytes); }
};

namespace lz_detail {

// Reads compressed bytes that are known to be there, for groups that lie wholly in the buffer.
struct PointerReader {
    const uint8_t* next;
    int Next() { return *next++; }
};

// Inlined into its caller, so that a pointer reader's position stays in a register rather than being
// reloaded after every byte stored into the ring.
template <class Reader>
[[gnu::always_inline]] inline uint32_t DecodeItems(Reader& reader, uint8_t* ring, uint32_t count) {
    int flags = reader.Next();
    if (flags < 0) {
        flags = 0xFFFF;
    }
    for (int item = 0; item < kLzGroupItems; ++item, flags >>= 1) {
        if ((flags & 1) == 0) {
            int literal = reader.Next();
            ring[count & kLzRingMask] = literal < 0 ? 0xFF : static_cast<uint8_t>(literal);
            ++count;
            continue;
        }
        int low = reader.Next();
        int high = low < 0 ? -1 : reader.Next();
        uint32_t value = static_cast<uint32_t>(low < 0 ? 0 : low) | static_cast<uint32_t>(high < 0 ? 0 : high)
                                                                        << 8;
        uint32_t distance = value & 0x0FFF;
        uint32_t length = (value >> 12) + kLzMinLength;
        uint32_t to = count & kLzRingMask;
        uint32_t from = (count - distance) & kLzRingMask;
        if (distance >= length && from + length <= kLzRingSize && to + length <= kLzRingSize) {
            // The first length bytes are right; the rest of the move lands on bytes decoded 8192 - 16 or
            // more bytes ago (or in the slack), which no reference reaches and no reader still needs.
            uint8_t piece[kLzMaxLength]; // loaded whole before the store, as the two ranges may overlap
            std::memcpy(piece, ring + from, kLzMaxLength);
            std::memcpy(ring + to, piece, kLzMaxLength);
        } else {
            for (uint32_t i = 0; i < length; ++i) {
                ring[(to + i) & kLzRingMask] = ring[(from + i) & kLzRingMask];
            }
        }
        count += length;
    }
    return count;
}

} // namespace lz_detail

// Called by the compressed-entry stream (files/entry_streams.h) whenever it needs more content, and by the
// fuzz target and benchmarks. Decodes one group into ring at decodedCount and returns the new decoded count,
// never above contentSize:
// the last group may describe more than the entry holds, and the excess is dropped. Source gives the
// compressed bytes: Next() the next one or -1 when they are exhausted, Peek(available) the bytes it holds
// contiguously and Consume(n) to skip n of them. Missing compressed bytes read as a flag byte of all
// references, literals of 0xFF and reference bytes of 0.
template <class Source>
int32_t DecodeLzGroup(Source& source, LzRing& ring, int32_t decodedCount, int32_t contentSize) {
    int32_t available = 0;
    const uint8_t* contiguous = source.Peek(available);
    uint32_t count;
    if (available >= kLzMaxGroupBytes) {
        lz_detail::PointerReader reader{contiguous};
        count = lz_detail::DecodeItems(reader, ring.bytes, static_cast<uint32_t>(decodedCount));
        source.Consume(static_cast<int32_t>(reader.next - contiguous));
    } else {
        count = lz_detail::DecodeItems(source, ring.bytes, static_cast<uint32_t>(decodedCount));
    }
    return count > static_cast<uint32_t>(contentSize) ? contentSize : static_cast<int32_t>(count);
}
