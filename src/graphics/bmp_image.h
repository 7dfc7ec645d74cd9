// 8-bit palettised BMP images: the reader, the palette's 16-bit colour map, and 16-bit images built from
// palette indices. Used by the dialogue window (the talk-box picture), character creation and the content
// tool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// One palette colour.
struct RgbColor {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// A read BMP. The record, its palette, its colour map and its pixels are one allocation, released as a
// whole by BitmapRecordDeleter.
struct BitmapRecord {
    int32_t width;
    int32_t height;
    RgbColor* palette;  // 256 entries; those the file does not give are black
    int16_t* colourMap; // 256 display pixels, one per palette entry
    uint8_t* pixels;    // width x height palette indices, top row first, no row padding
};

struct BitmapRecordDeleter {
    void operator()(BitmapRecord* record) const;
};
using BitmapHandle = std::unique_ptr<BitmapRecord, BitmapRecordDeleter>;

// The largest width or height accepted; the game's pictures are at most 640 x 480.
constexpr int32_t kMaxBitmapSide = 4096;

class UnpackedFileBitmap {
public:
    // Opens NAME through the resource lookup and reads it. Returns null for a missing or bad file; a bad
    // file also writes "bmp: NAME: reason" to standard error. Called by whoever shows a BMP picture.
    static BitmapHandle ParseBmpFile(const char* name);

    // Reads a BMP held in memory; NAME is only used in the diagnostic. Same results as ParseBmpFile.
    static BitmapHandle ParseBmpBytes(std::span<const uint8_t> bytes, const char* name);

    // Converts palette[0..255] into display pixels in map[0..255]: always the whole table, whatever count
    // says (the count is how many entries the file gave, kept for the callers' sake).
    static void Calculate2ByteColorMap(const RgbColor* palette, int16_t* map, int count);
};

// A new width x height array of display pixels, pixel k = map[indices[k]].
std::unique_ptr<int16_t[]> Create16BitImageFromPalette(const uint8_t* indices, int width, int height,
                                                       const int16_t* map);
