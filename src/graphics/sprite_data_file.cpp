/*
 * Parses a sprite file into a SpriteSet: an image count, then for each image a palette, a header
 * and run-length packets that unpack to palette indices. The same indices yield two sprites, the
 * shadow first and the solid one after index 1 has been cleared. All images share one scratch
 * buffer, so two files must not be decoded at the same time. After a failure the set keeps the
 * images finished so far.
 */
#include "graphics/sprite_data_file.h"

#include "files/byte_reader.h"
#include "files/printable_text.h"
#include "graphics/pixel_format.h"
#include "graphics/rle_packets.h"

#include <algorithm>
#include <cstdio>

namespace {

// The decoded indices of the image being read: grown to the largest image met plus 4 bytes, never shrunk.
std::vector<uint8_t> g_indexScratch;

// An image's reference point lies at its stored position less the descriptor's adjustment, both numbers of
// data files. Any point further than this from the image puts it outside every window, so the difference is
// clamped here, where the files' numbers meet pixel arithmetic, and no later sum of positions can overflow.
constexpr int64_t kMaxReferenceOffset = 1 << 24;

// The subtraction runs in 64 bits so that it cannot overflow before the clamp: 10 less 30 gives
// -20, while a difference of 20,000,000 comes out as 16,777,216.
int ReferenceOffset(int position, int adjust) {
    return static_cast<int>(
        std::clamp(static_cast<int64_t>(position) - adjust, -kMaxReferenceOffset, kMaxReferenceOffset));
}

// Returns false in both cases so that a caller can report and leave in one statement; a negative
// image means the file as a whole.
bool Fail(const char* name, int image, const char* reason) {
    if (image < 0) {
        std::fprintf(stderr, "act: %s: %s\n", PrintableText(name).c_str(), reason);
    } else {
        std::fprintf(stderr, "act: %s: image %d: %s\n", PrintableText(name).c_str(), image, reason);
    }
    return false;
}

} // namespace

void FreeSpriteSet(SpriteSet& set) {
    for (ImageVectorWithHeader* sprite : set.solid) {
        FreeSprite(sprite);
    }
    for (ImageVectorWithHeader* sprite : set.shadow) {
        FreeSprite(sprite);
    }
    // With the lists emptied, a second call finds no freed pointer.
    set.solid.clear();
    set.shadow.clear();
    set.info.clear();
}

bool DecodeSpriteDataFile(std::span<const uint8_t> bytes, const char* name, int xAdjust, int yAdjust,
                          SpriteSet& set) {
    ByteReader reader(bytes);
    int count = 0;
    if (!reader.Int16(count)) {
        set.solid.assign(1, nullptr);
        return Fail(name, -1, "no image count");
    }
    if (count < 0) {
        set.solid.assign(1, nullptr);
        return Fail(name, -1, "negative image count");
    }
    // solid gets one entry more than there are images, so it ends in a null even for count 0.
    // assign drops old pointers without freeing them and info is only appended to, so the set must
    // arrive empty.
    set.solid.assign(static_cast<size_t>(count) + 1, nullptr);
    set.shadow.assign(static_cast<size_t>(count), nullptr);

    // Declared outside the loop, so entries past an image's paletteCount keep the colours of
    // earlier images, or 0.
    int16_t palette[256] = {};
    for (int image = 0; image < count; ++image) {
        int paletteCount = 0;
        if (!reader.Int16(paletteCount)) {
            return Fail(name, image, "data ends before the image record");
        }
        if (paletteCount < 0 || paletteCount > 256) {
            return Fail(name, image, "palette count out of range (0 to 256)");
        }
        for (int i = 0; i < paletteCount; ++i) {
            int colour = 0;
            if (!reader.Int16(colour)) {
                return Fail(name, image, "data ends inside the palette");
            }
            palette[i] = static_cast<int16_t>(FileColorToPixel(static_cast<uint16_t>(colour)));
        }
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        if (!reader.Int16(x) || !reader.Int16(y) || !reader.Int16(width) || !reader.Int16(height)) {
            return Fail(name, image, "data ends inside the image header");
        }
        if (width < 0 || height < 0 || width > kMaxSpriteSide || height > kMaxSpriteSide) {
            return Fail(name, image, "width or height out of range (0 to 4096)");
        }
        const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
        if (g_indexScratch.size() < pixels + 4) {
            g_indexScratch.resize(pixels + 4);
        }
        // Fetched anew for each image, because growing the buffer may move it.
        uint8_t* indices = g_indexScratch.data();
        // The decoder moves the reader's own cursor, which leaves it at the next image's record.
        const RleResult result = DecodeRlePackets(reader.Data(), reader.Cursor(), indices, pixels);
        if (result == RleResult::Truncated) {
            return Fail(name, image, "pixel packets end before the image is complete");
        }
        // Reported but not fatal: the image is full and the packet was consumed whole, so the next
        // record is still found.
        if (result == RleResult::Overran) {
            Fail(name, image, "a pixel packet runs past the image; cut at its end");
        }
        set.info.push_back(SpriteImageInfo{paletteCount, x, y, width, height});
        const int refX = ReferenceOffset(x, xAdjust);
        const int refY = ReferenceOffset(y, yAdjust);
        set.shadow[static_cast<size_t>(image)] = DecodeShadowSprite(indices, width, height, 1, 0, refX, refY);
        // Has to come after the shadow decoding, because it overwrites index 1 in the buffer both
        // sprites are made from.
        for (size_t k = 0; k < pixels; ++k) {
            if (indices[k] == 1) {
                indices[k] = 0;
            }
        }
        set.solid[static_cast<size_t>(image)] =
            DecodeSolidSprite(indices, width, height, 0, palette, refX, refY);
    }
    return true;
}
