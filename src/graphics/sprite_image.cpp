/*
 * Turns a rectangle of palette indices into a run-encoded sprite held in one allocation. The solid
 * and the shadow decoder differ only in the paint rule they hand to a shared routine, which trims
 * unpainted rows, measures the encoded size, allocates, and then encodes again into the block. The
 * caller owns the result and gives it back through FreeSprite.
 */
#include "graphics/sprite_image.h"

#include <cstddef>
#include <new>

namespace {

// What a decoder paints: either the palette colour of every index but one, or one fill pixel for one index.
struct PaintRule {
    // True paints only the pixels equal to index, with fill; false paints all the others, through
    // palette.
    bool shadow;
    int index;
    // Read only when shadow is false, so the shadow rule can leave it null.
    const int16_t* palette;
    int16_t fill;

    bool Painted(uint8_t value) const { return shadow ? value == index : value != index; }
    int16_t Pixel(uint8_t value) const { return shadow ? fill : palette[value]; }
};

// Encodes one row into out (when not null) and returns the number of int16 words it takes.
size_t EncodeRow(const uint8_t* row, int width, const PaintRule& rule, int16_t* out) {
    // With index 0 transparent, the row 0 0 7 7 0 becomes {2, 2, pixel, pixel} {1, 0}, which is 6
    // words. The count is the same with or without out, and the sizing pass relies on that.
    size_t words = 0;
    int pos = 0;
    while (pos < width) {
        int skip = 0;
        while (pos + skip < width && !rule.Painted(row[pos + skip])) {
            ++skip;
        }
        // Only unpainted pixels remain, so a closing segment is written. A row painted up to its
        // right edge leaves the outer loop instead and gets none.
        if (pos + skip == width) {
            if (out != nullptr) {
                out[words] = static_cast<int16_t>(skip);
                out[words + 1] = 0;
            }
            return words + 2;
        }
        pos += skip;
        int count = 0;
        while (pos + count < width && rule.Painted(row[pos + count])) {
            ++count;
        }
        if (out != nullptr) {
            out[words] = static_cast<int16_t>(skip);
            out[words + 1] = static_cast<int16_t>(count);
            for (int i = 0; i < count; ++i) {
                out[words + 2 + static_cast<size_t>(i)] = rule.Pixel(row[pos + i]);
            }
        }
        words += 2 + static_cast<size_t>(count);
        pos += count;
    }
    return words;
}

ImageVectorWithHeader* Decode(const uint8_t* indices, int width, int height, const PaintRule& rule, int x,
                              int y) {
    // An empty image makes total 0, so no index is read and nothing is divided by width; the
    // result is still a sprite, with no rows.
    if (width <= 0 || height <= 0) {
        width = width > 0 ? width : 0;
        height = 0;
    }
    const size_t total = static_cast<size_t>(width) * static_cast<size_t>(height);
    size_t leading = 0;
    while (leading < total && !rule.Painted(indices[leading])) {
        ++leading;
    }
    // Stopping at total - leading keeps this at 0 when nothing is painted.
    size_t trailing = 0;
    while (trailing < total - leading && !rule.Painted(indices[total - 1 - trailing])) {
        ++trailing;
    }
    int topRows = 0;
    int keptRows = 0;
    // Only whole rows are trimmed. For 4 x 5 pixels painted first at 9 and last at 13, leading is
    // 9 and trailing 6, so 2 rows go at the top, 1 at the bottom, and 2 are kept.
    if (leading < total) {
        topRows = static_cast<int>(leading / static_cast<size_t>(width));
        const int bottomRows = static_cast<int>(trailing / static_cast<size_t>(width));
        keptRows = height - topRows - bottomRows;
    }
    const uint8_t* first = indices + static_cast<size_t>(topRows) * static_cast<size_t>(width);

    size_t words = 0;
    for (int r = 0; r < keptRows; ++r) {
        words += EncodeRow(first + static_cast<size_t>(r) * static_cast<size_t>(width), width, rule, nullptr);
    }
    // The pointer table comes straight after the header, where it is aligned for pointers; the
    // int16 rows behind it need less alignment.
    const size_t tableBytes = static_cast<size_t>(keptRows) * sizeof(int16_t*);
    void* block =
        ::operator new(sizeof(ImageVectorWithHeader) + tableBytes + words * sizeof(int16_t), std::nothrow);
    if (block == nullptr) {
        return nullptr;
    }
    auto* sprite = new (block) ImageVectorWithHeader{};
    sprite->x = x;
    sprite->y = y - topRows;
    sprite->width = width;
    sprite->height = keptRows;
    auto* bytes = static_cast<unsigned char*>(block);
    sprite->rows =
        keptRows > 0 ? reinterpret_cast<int16_t**>(bytes + sizeof(ImageVectorWithHeader)) : nullptr;
    auto* data = reinterpret_cast<int16_t*>(bytes + sizeof(ImageVectorWithHeader) + tableBytes);
    // Must encode the same rows with the same rule as the sizing pass, or the data would not fit
    // the block.
    for (int r = 0; r < keptRows; ++r) {
        sprite->rows[r] = data;
        data += EncodeRow(first + static_cast<size_t>(r) * static_cast<size_t>(width), width, rule, data);
    }
    return sprite;
}

} // namespace

void FreeSprite(ImageVectorWithHeader* sprite) {
    if (sprite != nullptr) {
        // The sprite was placed in raw memory from ::operator new, so it is destroyed and released
        // in two steps; the row table and the rows go with the block.
        sprite->~ImageVectorWithHeader();
        ::operator delete(static_cast<void*>(sprite));
    }
}

ImageVectorWithHeader* DecodeSolidSprite(const uint8_t* indices, int width, int height, int transparentIndex,
                                         const int16_t* palette, int x, int y) {
    return Decode(indices, width, height, PaintRule{false, transparentIndex, palette, 0}, x, y);
}

ImageVectorWithHeader* DecodeShadowSprite(const uint8_t* indices, int width, int height, int shadowIndex,
                                          int fillPixel, int x, int y) {
    return Decode(indices, width, height,
                  PaintRule{true, shadowIndex, nullptr, static_cast<int16_t>(fillPixel)}, x, y);
}
