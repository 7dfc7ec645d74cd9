// Run-encoded 16-bit sprites: the record every sprite is drawn from, and the two decoders that build one
// from an image's palette indices (the solid picture and its shadow). Built by the sprite loader, walked by
// the render layers.
#pragma once

#include <cstdint>

// One sprite, allocated as one block: this header, then the table of row pointers, then the rows.
// A row is a sequence of segments {int16 skip, int16 count, count pixels}. A segment with count 0 ends the
// row and is present only when the row ends in unpainted pixels; a row whose last run reaches the right
// edge has no closing segment, so readers stop at the right edge or at a count of 0.
struct ImageVectorWithHeader {
    int32_t x;      // reference point, from the left edge of the stored rows
    int32_t y;      // reference point, from the top of the first stored row
    int32_t width;  // pixels per row
    int32_t height; // stored rows; 0 for a sprite with nothing to paint
    int16_t** rows;
};

// Calls run(column, row, pixels, count) for every painted run of the sprite, in row order; column and row
// are from the top-left of the stored rows (the reference point is at (x, y) there). For tools and tests:
// the drawing code walks the rows itself to clip them.
template <typename Run>
void ForEachSpriteRun(const ImageVectorWithHeader& sprite, Run run) {
    for (int r = 0; r < sprite.height; ++r) {
        const int16_t* segment = sprite.rows[r];
        int column = 0;
        while (column < sprite.width) {
            column += segment[0];
            const int count = segment[1];
            if (count == 0) {
                break;
            }
            run(column, r, segment + 2, count);
            column += count;
            segment += 2 + count;
        }
    }
}

// Releases a sprite made by one of the decoders below; null is allowed.
void FreeSprite(ImageVectorWithHeader* sprite);

// The solid sprite of an image: every index other than transparentIndex is painted with its palette
// pixel. Fully transparent rows at the top and the bottom are not stored (y drops with the top ones), so
// the sprite drawn at the same reference point lands exactly where the untrimmed image would.
// Returns null only when memory runs out.
ImageVectorWithHeader* DecodeSolidSprite(const uint8_t* indices, int width, int height, int transparentIndex,
                                         const int16_t* palette, int x, int y);

// The shadow sprite of an image: every index equal to shadowIndex is painted with fillPixel; rows are
// trimmed as for the solid sprite.
ImageVectorWithHeader* DecodeShadowSprite(const uint8_t* indices, int width, int height, int shadowIndex,
                                          int fillPixel, int x, int y);
