// The binary sprite data file named by an ACT descriptor: an int16 image count, then per image an int16
// palette count P (0 keeps the previous image's palette; entries from P upward keep earlier values), P
// 5-6-5 colours, int16 x, y, width, height, and run-length packets giving width x height palette indices
// (0 transparent, 1 shadow, others colours). Each image becomes a solid and a shadow sprite.
#pragma once

#include "graphics/sprite_image.h"

#include <cstdint>
#include <span>
#include <vector>

// An image record's header as the file gives it, before trimming and adjustments.
struct SpriteImageInfo {
    int paletteCount;
    int x, y, width, height;
};

// The sprites of one sprite data file. solid has one entry more than shadow, a final null; images that
// could not be read are null in both.
struct SpriteSet {
    std::vector<ImageVectorWithHeader*> solid;
    std::vector<ImageVectorWithHeader*> shadow;
    std::vector<SpriteImageInfo> info; // one per image read

    int ImageCount() const { return static_cast<int>(shadow.size()); }
};

// Frees every sprite of the set and empties it.
void FreeSpriteSet(SpriteSet& set);

// Decodes a sprite data file held in memory into set (which must be empty), with the descriptor's
// adjustments subtracted from every reference point. A count or size out of range, or data ending early,
// ends the load with one "act: NAME: reason" line on standard error; the images read until then are kept.
// Returns false when the load ended that way. Called by the sprite cache, the content tool and the fuzzer.
bool DecodeSpriteDataFile(std::span<const uint8_t> bytes, const char* name, int xAdjust, int yAdjust,
                          SpriteSet& set);

// The largest width or height of an image accepted from a sprite data file.
constexpr int kMaxSpriteSide = 4096;
