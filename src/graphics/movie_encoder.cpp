/*
 * Turns palette frames into movie data by tracking what the decoder will show. AddFrame resolves
 * indices to colours, writes the palette part, and has EncodePackets compare the new colours with
 * screen. Since colours are compared, not indices, a palette change sends the affected pixels
 * again, while a new index of the same colour can be skipped. Frames must therefore be added in
 * playing order.
 */
#include "graphics/movie_encoder.h"

#include <algorithm>

namespace {

// A skip costs three bytes and breaks a literal into two, so shorter unchanged stretches inside changed
// pixels are cheaper written again; a run costs two bytes, worth splitting a literal for from three on.
constexpr int kMinSkipInsideData = 4;
constexpr int kMinRunInsideLiteral = 3;
constexpr int kMaxLiteral = 128;
// The control byte is 128 plus the length, so 127 gives 255, the largest byte.
constexpr int kMaxRun = 127;
// An entirely unchanged frame takes two skips, 65535 and 36865 pixels.
constexpr int kMaxSkip = 65535;

void PutInt16(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

} // namespace

MovieEncoder::MovieEncoder() : screen(kPixels, 0), paletteShown(256, 0) {}

bool MovieEncoder::AddFrame(std::span<const uint8_t> palette, std::span<const uint8_t> indices) {
    if (palette.size() != 256 * 3 || indices.size() != kPixels || frameCount >= kMaxFrames) {
        return false;
    }
    uint32_t colours[256];
    int paletteCount = 0;
    for (int i = 0; i < 256; ++i) {
        colours[i] = (palette[i * 3] << 16) | (palette[i * 3 + 1] << 8) | palette[i * 3 + 2];
        if (colours[i] != paletteShown[i]) {
            // The file stores entries from 0 without gaps, so if only entry 5 changed, the count
            // is 6 and 18 bytes follow.
            paletteCount = i + 1;
        }
    }
    PutInt16(body, paletteCount);
    body.insert(body.end(), palette.begin(), palette.begin() + paletteCount * 3);
    std::copy(colours, colours + paletteCount, paletteShown.begin());

    std::vector<uint32_t> target(kPixels);
    for (int p = 0; p < kPixels; ++p) {
        target[p] = colours[indices[p]];
    }
    EncodePackets(indices, target.data());
    // Replaced only after encoding, which needs the previous frame's colours to find unchanged
    // pixels.
    screen = std::move(target);
    ++frameCount;
    return true;
}

void MovieEncoder::EncodePackets(std::span<const uint8_t> indices, const uint32_t* target) {
    auto unchangedFrom = [&](int p, int limit) {
        int q = p;
        while (q < kPixels && q - p < limit && screen[q] == target[q]) {
            ++q;
        }
        return q - p;
    };
    auto runFrom = [&](int p, int limit) {
        int q = p + 1;
        while (q < kPixels && q - p < limit && indices[q] == indices[p]) {
            ++q;
        }
        return q - p;
    };

    int p = 0;
    while (p < kPixels) {
        const int unchanged = unchangedFrom(p, kMaxSkip);
        // A short unchanged stretch is skipped only when nothing but the frame's end follows it.
        if (unchanged >= kMinSkipInsideData || (unchanged > 0 && p + unchanged == kPixels)) {
            body.push_back(0);
            PutInt16(body, unchanged);
            p += unchanged;
            continue;
        }
        const int run = runFrom(p, kMaxRun);
        // Two equal pixels take two bytes as a run but three as a literal of their own.
        if (run >= 2) {
            body.push_back(static_cast<uint8_t>(128 + run));
            body.push_back(indices[p]);
            p += run;
            continue;
        }
        // The pixel at p goes in untested, so every literal holds at least one pixel and the outer
        // loop advances.
        int end = p + 1;
        while (end < kPixels && end - p < kMaxLiteral) {
            if (unchangedFrom(end, kMinSkipInsideData) >= kMinSkipInsideData ||
                runFrom(end, kMinRunInsideLiteral) >= kMinRunInsideLiteral) {
                break;
            }
            ++end;
        }
        body.push_back(static_cast<uint8_t>(end - p));
        body.insert(body.end(), indices.begin() + p, indices.begin() + end);
        p = end;
    }
}

std::vector<uint8_t> MovieEncoder::Header(int frameCount) {
    std::vector<uint8_t> out;
    PutInt16(out, frameCount);
    return out;
}

std::vector<uint8_t> MovieEncoder::Bytes() const {
    std::vector<uint8_t> out;
    out.reserve(body.size() + 2);
    PutInt16(out, frameCount);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> MovieEncoder::TakeFrameBytes() {
    std::vector<uint8_t> out;
    // Only the bytes leave; screen, paletteShown and frameCount stay, so the next frame is still
    // encoded against this one.
    out.swap(body);
    return out;
}
