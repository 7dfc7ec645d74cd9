// The run-length packets of the sprite data files. A control byte k <= 128 is followed by k literal bytes
// (k = 0 is an empty packet); k > 128 is followed by one byte that stands for k - 128 copies of itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

enum class RleResult {
    Complete,  // exactly count bytes produced
    Overran,   // a packet ran past count; it was cut at the end
    Truncated, // the data ended first; the bytes not produced are left as they were
};

// Decodes packets from data[pos...] until count bytes are in out, and moves pos past the packets read
// (a cut packet is still consumed whole). Called by the sprite loader for each image.
RleResult DecodeRlePackets(std::span<const uint8_t> data, size_t& pos, uint8_t* out, size_t count);

// Encodes bytes as packets: runs of three or more equal bytes as repeats, the rest as literals. Used by
// the sprite compiler and by tests building sprite files.
void EncodeRlePackets(std::span<const uint8_t> bytes, std::vector<uint8_t>& out);
