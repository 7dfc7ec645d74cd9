// Decoding of movie files: run-length-encoded 640x160 palette frames, each a delta of the one before.
//
// File layout (little-endian): int16 frame count, then per frame an int16 palette count P (0..256), P
// palette changes of three bytes (red, green, blue) for entries 0..P-1, and pixel packets until the frame
// position reaches 102,400. A packet's control byte c is 0 (uint16 skip count follows), 1..128 (c literal
// indices follow) or 129..255 (one index follows, repeated c - 128 times).
//
// The decoder keeps the frame as display pixels, so a palette change only affects pixels decoded after it;
// pixels a frame skips keep the colours they were drawn with. Every count, packet and byte is checked
// against the frame and the data: a bad movie stops with a reason and nothing is written outside the frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Converts an 8-bit colour to the pixel stored in the frame; the game passes the display's conversion.
using MoviePixelFromRgb = uint16_t (*)(int red, int green, int blue);

// Packet statistics of one decoded frame, for the content tool and the tests.
struct MovieFrameStats {
    int paletteCount = 0;
    int skipPackets = 0;
    int skipPixels = 0;
    int literalPackets = 0;
    int literalPixels = 0;
    int runPackets = 0;
    int runPixels = 0;
    int bytes = 0; // bytes of the frame in the file, palette included
};

class MovieDecoder {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 160;
    static constexpr int kPixels = kWidth * kHeight;
    static constexpr int kPaletteSize = 256;

    // Takes the whole movie file and reads its frame count; check Failed() before decoding. Frame and
    // palette start black.
    MovieDecoder(std::vector<uint8_t> bytes, MoviePixelFromRgb pixelFromRgb);

    // Decodes the next frame into Frame(). Returns false when no frame is left or the data are bad;
    // Failed() and Error() then tell which. Called once per movie tick, and by the content tool.
    bool DecodeNextFrame();

    int FrameCount() const { return frameCount; }
    int FramesDecoded() const { return framesDecoded; }
    bool Failed() const { return !error.empty(); }
    // Why the movie stopped early ("frame 3: packet runs past the frame"), empty while it is sound.
    const std::string& Error() const { return error; }

    const uint16_t* Frame() const { return frame.data(); }
    const uint16_t* Palette() const { return palette.data(); }
    const MovieFrameStats& LastFrameStats() const { return stats; }

private:
    bool Fail(std::string reason);
    bool ReadInt16(int& value);
    bool ApplyPackets();

    std::vector<uint8_t> data;
    MoviePixelFromRgb pixelFromRgb;
    size_t readPos = 0;
    int frameCount = 0;
    int framesDecoded = 0;
    std::string error;
    std::vector<uint16_t> palette;
    std::vector<uint16_t> frame;
    MovieFrameStats stats;
};
