/*
 * Turns packets into bytes and back. The decoder advances a cursor owned by the caller, so several
 * images can be read one after another from one buffer, and it stops on the output count, not on
 * an end marker. The encoder looks for runs and leaves the bytes between them pending until a run
 * or the end of the input flushes them as literals.
 */
#include "graphics/rle_packets.h"

#include <algorithm>
#include <cstring>

RleResult DecodeRlePackets(std::span<const uint8_t> data, size_t& pos, uint8_t* out, size_t count) {
    size_t produced = 0;
    bool overran = false;
    while (produced < count) {
        if (pos >= data.size()) {
            return RleResult::Truncated;
        }
        const unsigned control = data[pos++];
        if (control <= 128) {
            // With control 5, 4 bytes of data left and 3 still wanted, 3 are copied, pos moves by
            // 4 and the result is Truncated.
            const size_t available = std::min<size_t>(control, data.size() - pos);
            const size_t kept = std::min(available, count - produced);
            std::memcpy(out + produced, data.data() + pos, kept);
            produced += kept;
            pos += available;
            if (available < control) {
                return RleResult::Truncated;
            }
            if (kept < control) {
                overran = true;
            }
        } else {
            if (pos >= data.size()) {
                return RleResult::Truncated;
            }
            const uint8_t value = data[pos++];
            const size_t repeat = control - 128;
            const size_t kept = std::min(repeat, count - produced);
            std::memset(out + produced, value, kept);
            produced += kept;
            if (kept < repeat) {
                overran = true;
            }
        }
    }
    return overran ? RleResult::Overran : RleResult::Complete;
}

void EncodeRlePackets(std::span<const uint8_t> bytes, std::vector<uint8_t>& out) {
    size_t i = 0;
    size_t literalStart = 0;
    auto flushLiterals = [&](size_t end) {
        while (literalStart < end) {
            const size_t n = std::min<size_t>(128, end - literalStart);
            out.push_back(static_cast<uint8_t>(n));
            out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(literalStart),
                       bytes.begin() + static_cast<std::ptrdiff_t>(literalStart + n));
            literalStart += n;
        }
    };
    while (i < bytes.size()) {
        size_t run = 1;
        // The cap of 127 keeps 128 + run within one byte; 130 equal bytes become repeats of 127
        // and 3.
        while (i + run < bytes.size() && run < 127 && bytes[i + run] == bytes[i]) {
            ++run;
        }
        if (run >= 3) {
            flushLiterals(i);
            out.push_back(static_cast<uint8_t>(128 + run));
            out.push_back(bytes[i]);
            i += run;
            literalStart = i;
        } else {
            // Shorter runs leave literalStart where it is, so they join the next literal packet.
            i += run;
        }
    }
    flushLiterals(bytes.size());
}
