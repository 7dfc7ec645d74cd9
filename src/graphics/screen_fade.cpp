/*
 * Darkens the primary surface step by step through a lookup table. The picture is copied once;
 * each step then builds a new table and maps the copy through it onto the surface. Because a step
 * starts from the copy and not from the darkened screen, rounding losses do not add up.
 */
#include "graphics/screen_fade.h"

#include "graphics/pixel_format.h"
#include "graphics/primary_surface.h"

#include <cstring>

namespace {

// The faded field values of one channel: field f holds the 8-bit value f << inv, scaled and put back.
struct ChannelFade {
    int32_t offset;
    uint32_t mask;
    uint32_t faded[256];

    // inv must lie in 0 ... 8 so that mask stays within the 256 entries. With inv 3, field 31
    // stands for 248; at step 1 of 2 that becomes 124, which shifts back to field 15.
    ChannelFade(int32_t offset, int32_t inv, int step, int count) : offset(offset) {
        const int width = 8 - inv;
        mask = (1u << width) - 1;
        for (uint32_t field = 0; field <= mask; ++field) {
            const int value = static_cast<int>((field << inv) & 0xFF) * step / count;
            faded[field] = static_cast<uint32_t>(value >> inv) << offset;
        }
    }
    uint32_t Of(uint32_t pixel) const { return faded[(pixel >> offset) & mask]; }
};

} // namespace

// A channel's 8-bit value depends only on the bits of its field, so the table is put together from three
// small per-channel tables.
void BuildFadeTable(int step, int count, std::vector<uint16_t>& table) {
    table.resize(65536);
    const ChannelFade red(RedOffset1, InvRedOffset, step, count);
    const ChannelFade green(GreenOffset1, InvGreenOffset, step, count);
    const ChannelFade blue(BlueOffset1, InvBlueOffset, step, count);
    for (uint32_t p = 0; p < 65536; ++p) {
        table[p] = static_cast<uint16_t>(red.Of(p) + green.Of(p) + blue.Of(p));
    }
}

void PixelCalculations_DirectDrawSurface(int count, int last) {
    if (DirectDrawSurface == nullptr || count <= 0) {
        return;
    }
    std::vector<uint16_t> saved(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    {
        // The enclosing block ends this lock before the loop below locks the same surface again.
        SurfaceLock lock(DirectDrawSurface, nullptr);
        if (lock.Pixels() == nullptr) {
            return;
        }
        for (int y = 0; y < kScreenHeight; ++y) {
            std::memcpy(&saved[static_cast<size_t>(y) * kScreenWidth], lock.Row(y),
                        kScreenWidth * sizeof(uint16_t));
        }
    }
    std::vector<uint16_t> table;
    // count 4 with last 0 shows five frames, from 4/4 down to 0/4.
    for (int step = count; step >= last; --step) {
        BuildFadeTable(step, count, table);
        // The surface can be lost between two steps, and a lost surface cannot be locked.
        RestoreIfLost(DirectDrawSurface);
        SurfaceLock lock(DirectDrawSurface, nullptr);
        if (lock.Pixels() == nullptr) {
            return;
        }
        for (int y = 0; y < kScreenHeight; ++y) {
            uint16_t* out = lock.Row(y);
            const uint16_t* in = &saved[static_cast<size_t>(y) * kScreenWidth];
            for (int x = 0; x < kScreenWidth; ++x) {
                out[x] = table[in[x]];
            }
        }
    }
}
