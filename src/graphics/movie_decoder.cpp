/*
 * Decodes a movie held in memory, one frame per call, into a single frame buffer. The constructor
 * reads the frame count; DecodeNextFrame then updates the palette and lets ApplyPackets paint over
 * the previous picture. Palette, frame and read position carry over between calls, so frames can
 * only be decoded in order. The first failure is kept in error and stops further decoding.
 */
#include "graphics/movie_decoder.h"

#include "files/byte_reader.h"

#include <cstring>
#include <utility>

MovieDecoder::MovieDecoder(std::vector<uint8_t> bytes, MoviePixelFromRgb pixelFromRgb)
    : data(std::move(bytes)), pixelFromRgb(pixelFromRgb), palette(kPaletteSize, 0), frame(kPixels, 0) {
    if (!ReadInt16(frameCount)) {
        Fail("no frame count (the file is shorter than 2 bytes)");
        frameCount = 0;
    } else if (frameCount <= 0) {
        Fail("frame count " + std::to_string(frameCount) + " is not above 0");
    }
}

bool MovieDecoder::Fail(std::string reason) {
    if (error.empty()) {
        error = std::move(reason);
    }
    return false;
}

// The read position and value change only on success. The result is signed, so 0xFFFF arrives as
// -1 and callers have to test for negative counts.
bool MovieDecoder::ReadInt16(int& value) {
    uint16_t raw = 0;
    if (!ReadU16At(data, readPos, raw)) {
        return false;
    }
    value = static_cast<int16_t>(raw);
    readPos += 2;
    return true;
}

// False means either the end of the movie or a failure, so the caller has to ask Failed() to tell
// them apart. A failed frame may already have changed the palette and part of the picture.
bool MovieDecoder::DecodeNextFrame() {
    if (Failed() || framesDecoded >= frameCount) {
        return false;
    }
    const std::string where = "frame " + std::to_string(framesDecoded) + ": ";
    const size_t frameStart = readPos;
    stats = MovieFrameStats{};
    int paletteCount = 0;
    if (!ReadInt16(paletteCount)) {
        return Fail(where + "the data end before the palette count");
    }
    if (paletteCount < 0 || paletteCount > kPaletteSize) {
        return Fail(where + "palette count " + std::to_string(paletteCount) + " is outside 0 to 256");
    }
    if (data.size() - readPos < static_cast<size_t>(paletteCount) * 3) {
        return Fail(where + "the data end inside the palette");
    }
    // Only the first paletteCount entries are replaced; the rest keep their colours from earlier
    // frames, and a count of 0 keeps them all. The frame stores finished pixels, so a new colour
    // does not alter what is already painted.
    for (int i = 0; i < paletteCount; ++i) {
        const uint8_t* rgb = &data[readPos + static_cast<size_t>(i) * 3];
        palette[i] = pixelFromRgb(rgb[0], rgb[1], rgb[2]);
    }
    readPos += static_cast<size_t>(paletteCount) * 3;
    stats.paletteCount = paletteCount;
    if (!ApplyPackets()) {
        // The messages from ApplyPackets carry no frame number, so it is put in front here,
        // counted from 0.
        error.insert(0, where);
        return false;
    }
    stats.bytes = static_cast<int>(readPos - frameStart);
    ++framesDecoded;
    return true;
}

bool MovieDecoder::ApplyPackets() {
    const size_t size = data.size();
    int position = 0;
    // Each packet is checked against the space left, so position ends exactly at kPixels and the
    // next frame's data start at readPos.
    while (position < kPixels) {
        if (readPos >= size) {
            return Fail("the data end at frame position " + std::to_string(position));
        }
        const int control = data[readPos++];
        if (control == 0) {
            if (size - readPos < 2) {
                return Fail("the data end inside a skip packet");
            }
            uint16_t count = 0;
            ReadU16At(data, readPos, count);
            readPos += 2;
            if (count > kPixels - position) {
                return Fail("a skip packet runs past the frame");
            }
            // Skipped pixels keep what the previous frame left there.
            position += count;
            ++stats.skipPackets;
            stats.skipPixels += count;
        } else if (control <= 128) {
            if (control > kPixels - position) {
                return Fail("a literal packet runs past the frame");
            }
            if (size - readPos < static_cast<size_t>(control)) {
                return Fail("the data end inside a literal packet");
            }
            // A control byte of 5 is followed by 5 palette indices, one per pixel.
            const uint8_t* indices = &data[readPos];
            uint16_t* out = &frame[position];
            for (int i = 0; i < control; ++i) {
                out[i] = palette[indices[i]];
            }
            readPos += control;
            position += control;
            ++stats.literalPackets;
            stats.literalPixels += control;
        } else {
            // Control bytes 129 to 255 give runs of 1 to 127 pixels: 200 repeats the one index
            // that follows 72 times.
            const int count = control - 128;
            if (count > kPixels - position) {
                return Fail("a run packet runs past the frame");
            }
            if (readPos >= size) {
                return Fail("the data end inside a run packet");
            }
            const uint16_t pixel = palette[data[readPos++]];
            uint16_t* out = &frame[position];
            for (int i = 0; i < count; ++i) {
                out[i] = pixel;
            }
            position += count;
            ++stats.runPackets;
            stats.runPixels += count;
        }
    }
    return true;
}
