// The frame trace of the headless runner: the 64-bit FNV-1a hash of each presented 16-bit frame, and
// the copy of the frame presented last that replay shots are written from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint64_t kFnv1aOffsetBasis = 0xcbf29ce484222325ull;
constexpr uint64_t kFnv1aPrime = 0x100000001b3ull;

// 64-bit FNV-1a over `size` bytes, continuing from `state`.
uint64_t Fnv1a64(const uint8_t* data, size_t size, uint64_t state = kFnv1aOffsetBasis);

// The frame presented last, packed (no row padding), with its FNV-1a hash over the little-endian bytes of
// its pixels, rows in order. The hash keeps its running state after every row, so a frame whose leading
// rows equal the previous frame's is hashed from its first changed row on: hashing costs little when the
// picture changes in a few rows or not at all.
class PresentedFrame {
public:
    // Called by plat_present with the frame it shows: `height` rows of `width` pixels, `pitch` bytes apart.
    void Update(const void* pixels, int width, int height, int pitch);

    // The hash of the frame given last (the hash of no bytes before the first frame).
    uint64_t Hash();

    bool Empty() const { return pixels.empty(); }
    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<uint16_t>& Pixels() const { return pixels; }

private:
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;
    std::vector<uint64_t> rowStates; // the hash state after each row
    int firstStaleRow = 0;           // rows from here on have no valid state
};

// One line of the trace file: "<tick> <frame> <hash>" with the hash as 16 lower-case hex digits.
std::string FormatTraceLine(int64_t tick, uint64_t frame, uint64_t hash);
