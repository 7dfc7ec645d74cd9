/*
 * Turns RGBA frames into one-byte indices with a 256-colour palette, by one of two routes chosen
 * by whether the fixed palette is empty. With a fixed palette, Count has nothing to do and Index
 * searches for the nearest colours itself. Without one, Count adds each frame to a libimagequant
 * histogram, the first Index call that needs it makes one result from that histogram, and every
 * later call remaps through the same result. All frames must therefore be counted before the first
 * is indexed: a colour counted later no longer changes the result.
 */
#include "movie_quantise.h"

#include <libimagequant.h>

namespace {

struct ImageDeleter {
    void operator()(liq_image* p) const { liq_image_destroy(p); }
};
using ImagePtr = std::unique_ptr<liq_image, ImageDeleter>;

// The palette must hold at least 768 bytes, since the search reads all 256 entries without looking
// at its size.
void MapToFixedPalette(FramePicture& picture, const std::vector<uint8_t>& palette) {
    // Nearest colours are remembered per 15-bit colour; frames repeat few colours.
    std::vector<int> cache(1 << 15, -1);
    const size_t count = static_cast<size_t>(picture.width) * picture.height;
    std::vector<uint8_t> indices(count);
    for (size_t p = 0; p < count; ++p) {
        const uint8_t* c = &picture.rgba[p * 4];
        // Five bits per channel give keys from 0 to 32767. The colours (8, 0, 0) and (15, 0, 0)
        // both have key 1024, so the entry found for whichever comes first in the frame serves
        // both.
        const int key = ((c[0] >> 3) << 10) | ((c[1] >> 3) << 5) | (c[2] >> 3);
        if (cache[key] < 0) {
            int best = 0;
            // Larger than any real distance (at most 3 * 255 * 255 = 195075), so entry 0 is always
            // taken first; on a tie the lower index stays.
            int bestDistance = 1 << 30;
            for (int i = 0; i < 256; ++i) {
                const int dr = c[0] - palette[i * 3];
                const int dg = c[1] - palette[i * 3 + 1];
                const int db = c[2] - palette[i * 3 + 2];
                const int distance = dr * dr + dg * dg + db * db;
                if (distance < bestDistance) {
                    best = i;
                    bestDistance = distance;
                }
            }
            cache[key] = best;
        }
        indices[p] = static_cast<uint8_t>(cache[key]);
    }
    picture.indices = std::move(indices);
    picture.palette = palette;
    picture.rgba.clear();
    picture.indexed = true;
}

// The frame as a libimagequant image over its own pixels, every pixel opaque: movies have no transparency.
ImagePtr OpaqueImage(liq_attr* attr, FramePicture& frame) {
    for (size_t a = 3; a < frame.rgba.size(); a += 4) {
        frame.rgba[a] = 0xFF;
    }
    // libimagequant reads the pixels from frame.rgba itself, so that buffer must stay in place
    // while the image is in use. The last argument, a gamma of 0, selects the library's default.
    return ImagePtr(liq_image_create_rgba(attr, frame.rgba.data(), frame.width, frame.height, 0));
}

} // namespace

void SceneQuantiser::LiqDeleter::operator()(liq_attr* p) const {
    liq_attr_destroy(p);
}
void SceneQuantiser::LiqDeleter::operator()(liq_histogram* p) const {
    liq_histogram_destroy(p);
}
void SceneQuantiser::LiqDeleter::operator()(liq_result* p) const {
    liq_result_destroy(p);
}

SceneQuantiser::SceneQuantiser(const std::vector<uint8_t>& fixedPalette) : fixedPalette_(fixedPalette) {
    // With a fixed palette the libimagequant handles stay null; Count and Index both return before
    // they would use them.
    if (fixedPalette_.empty()) {
        attr_.reset(liq_attr_create());
        histogram_.reset(liq_histogram_create(attr_.get()));
        liq_set_max_colors(attr_.get(), 256);
    }
}

SceneQuantiser::~SceneQuantiser() = default;

bool SceneQuantiser::Count(FramePicture& frame, size_t index, std::string* error) {
    if (frame.indexed || !fixedPalette_.empty()) {
        return true;
    }
    // The histogram keeps the colours it counted, not the image.
    ImagePtr image = OpaqueImage(attr_.get(), frame);
    if (!image || liq_histogram_add_image(histogram_.get(), attr_.get(), image.get()) != LIQ_OK) {
        *error = "libimagequant cannot take frame " + std::to_string(index);
        return false;
    }
    counted_ = true;
    return true;
}

bool SceneQuantiser::Quantise(std::string* error) {
    liq_result* raw = nullptr;
    if (liq_histogram_quantize(histogram_.get(), attr_.get(), &raw) != LIQ_OK) {
        *error = "libimagequant cannot quantise the frames";
        return false;
    }
    // A result that is not null also tells Index that the shared palette has been made.
    result_.reset(raw);
    // No dithering: dithered noise differs from frame to frame and would defeat the delta frames.
    liq_set_dithering_level(result_.get(), 0.0f);
    return true;
}

bool SceneQuantiser::Index(FramePicture& frame, size_t index, std::string* error) {
    if (frame.indexed) {
        return true;
    }
    if (!fixedPalette_.empty()) {
        MapToFixedPalette(frame, fixedPalette_);
        return true;
    }
    if (!counted_) {
        *error = "frame " + std::to_string(index) + " was not counted before it was indexed";
        return false;
    }
    if (!result_ && !Quantise(error)) {
        return false;
    }
    ImagePtr image = OpaqueImage(attr_.get(), frame);
    // The indices go into a buffer of their own, so a failed remapping leaves the frame in true
    // colour and not marked as indexed.
    std::vector<uint8_t> indices(static_cast<size_t>(frame.width) * frame.height);
    if (!image ||
        liq_write_remapped_image(result_.get(), image.get(), indices.data(), indices.size()) != LIQ_OK) {
        *error = "libimagequant cannot remap frame " + std::to_string(index);
        return false;
    }
    // The palette is read after each remapping, which may refine it; the encoder stores what changes.
    const liq_palette* palette = liq_get_palette(result_.get());
    // The palette is always 768 bytes: if libimagequant needs only 40 colours, entries 40 to 255
    // stay black.
    frame.palette.assign(256 * 3, 0);
    for (unsigned c = 0; c < palette->count && c < 256; ++c) {
        frame.palette[c * 3] = palette->entries[c].r;
        frame.palette[c * 3 + 1] = palette->entries[c].g;
        frame.palette[c * 3 + 2] = palette->entries[c].b;
    }
    frame.indices = std::move(indices);
    frame.rgba.clear();
    frame.indexed = true;
    return true;
}
