#include "graphics/screen_fade.h"

#include "graphics/pixel_format.h"
#include "graphics/primary_surface.h"

#include <cstring>

void BuildFadeTable(int step, int count, std::vector<uint16_t>& table) {
    table.resize(65536);
    for (uint32_t p = 0; p < 65536; ++p) {
        const int red = PixelRed(p) * step / count;
        const int green = PixelGreen(p) * step / count;
        const int blue = PixelBlue(p) * step / count;
        table[p] = PackPixel(red, green, blue);
    }
}

void PixelCalculations_DirectDrawSurface(int count, int last) {
    if (DirectDrawSurface == nullptr || count <= 0) {
        return;
    }
    std::vector<uint16_t> saved(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    {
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
    for (int step = count; step >= last; --step) {
        BuildFadeTable(step, count, table);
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
