#include "movie_quantise.h"

#include <libimagequant.h>

#include <memory>

namespace {

struct LiqDeleter {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_histogram* p) const { liq_histogram_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};
template <typename T>
using LiqPtr = std::unique_ptr<T, LiqDeleter>;

void MapToFixedPalette(FramePicture& picture, const std::vector<uint8_t>& palette) {
    // Nearest colours are remembered per 15-bit colour; frames repeat few colours.
    std::vector<int> cache(1 << 15, -1);
    const size_t count = static_cast<size_t>(picture.width) * picture.height;
    std::vector<uint8_t> indices(count);
    for (size_t p = 0; p < count; ++p) {
        const uint8_t* c = &picture.rgba[p * 4];
        const int key = ((c[0] >> 3) << 10) | ((c[1] >> 3) << 5) | (c[2] >> 3);
        if (cache[key] < 0) {
            int best = 0;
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

} // namespace

bool IndexTrueColourFrames(std::span<FramePicture> frames, const std::vector<uint8_t>& fixedPalette,
                           std::string* error) {
    if (!fixedPalette.empty()) {
        for (FramePicture& frame : frames) {
            if (!frame.indexed) {
                MapToFixedPalette(frame, fixedPalette);
            }
        }
        return true;
    }
    LiqPtr<liq_attr> attr(liq_attr_create());
    LiqPtr<liq_histogram> histogram(liq_histogram_create(attr.get()));
    liq_set_max_colors(attr.get(), 256);
    std::vector<LiqPtr<liq_image>> images(frames.size());
    bool any = false;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].indexed) {
            continue;
        }
        // Every pixel counts as opaque: movies have no transparency.
        for (size_t a = 3; a < frames[i].rgba.size(); a += 4) {
            frames[i].rgba[a] = 0xFF;
        }
        images[i].reset(
            liq_image_create_rgba(attr.get(), frames[i].rgba.data(), frames[i].width, frames[i].height, 0));
        if (!images[i] || liq_histogram_add_image(histogram.get(), attr.get(), images[i].get()) != LIQ_OK) {
            *error = "libimagequant cannot take frame " + std::to_string(i);
            return false;
        }
        any = true;
    }
    if (!any) {
        return true;
    }
    liq_result* raw = nullptr;
    if (liq_histogram_quantize(histogram.get(), attr.get(), &raw) != LIQ_OK) {
        *error = "libimagequant cannot quantise the frames";
        return false;
    }
    LiqPtr<liq_result> result(raw);
    // No dithering: dithered noise differs from frame to frame and would defeat the delta frames.
    liq_set_dithering_level(result.get(), 0.0f);
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!images[i]) {
            continue;
        }
        std::vector<uint8_t> indices(static_cast<size_t>(frames[i].width) * frames[i].height);
        if (liq_write_remapped_image(result.get(), images[i].get(), indices.data(), indices.size()) !=
            LIQ_OK) {
            *error = "libimagequant cannot remap frame " + std::to_string(i);
            return false;
        }
        // The palette is read after each remapping, which may refine it; the encoder stores what changes.
        const liq_palette* palette = liq_get_palette(result.get());
        frames[i].palette.assign(256 * 3, 0);
        for (unsigned c = 0; c < palette->count && c < 256; ++c) {
            frames[i].palette[c * 3] = palette->entries[c].r;
            frames[i].palette[c * 3 + 1] = palette->entries[c].g;
            frames[i].palette[c * 3 + 2] = palette->entries[c].b;
        }
        frames[i].indices = std::move(indices);
        frames[i].indexed = true;
    }
    return true;
}
