// Encoding of movie files from palette frames (the layout is described in graphics/movie_decoder.h).
// Used by the content tool's "movie build" and by tests that need movies.
//
// The encoder tracks the colours the player's screen holds, so a frame stores only what changes: the
// palette entries up to the last one whose colour changed, and packets chosen to be small: a skip for
// pixels that already show their colour, a run for repeated indices, literals otherwise.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class MovieEncoder {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 160;
    static constexpr int kPixels = kWidth * kHeight;
    static constexpr int kMaxFrames = 32767; // the frame count is an int16

    MovieEncoder();

    // Appends a frame: palette is 256 colours of three bytes (red, green, blue), indices holds 640x160
    // palette indices, row by row. Returns false, adding nothing, when the sizes are wrong or the movie
    // already holds kMaxFrames frames.
    bool AddFrame(std::span<const uint8_t> palette, std::span<const uint8_t> indices);

    int FrameCount() const { return frameCount; }

    // The whole movie file for the frames added so far (when TakeFrameBytes was never called).
    std::vector<uint8_t> Bytes() const;

    // For writing a movie while it is encoded, so that memory does not grow with its length: the file's
    // header for frameCount frames, then after each AddFrame what it added, which TakeFrameBytes hands
    // out and the encoder forgets.
    static std::vector<uint8_t> Header(int frameCount);
    std::vector<uint8_t> TakeFrameBytes();

private:
    void EncodePackets(std::span<const uint8_t> indices, const uint32_t* target);

    std::vector<uint8_t> body;
    int frameCount = 0;
    std::vector<uint32_t> screen;       // colour (0xRRGGBB) each pixel shows after the frames so far
    std::vector<uint32_t> paletteShown; // the decoder's palette after the frames so far
};
