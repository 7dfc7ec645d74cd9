/*
 * Copies a movie frame to the primary surface in doubled rows, clipping the target first and
 * locking only what remains, so surface rows count from the lock's top while source offsets count
 * from the unclipped corner.
 */
#include "graphics/movie_drawing.h"

#include "graphics/primary_surface.h"

#include <algorithm>
#include <cstring>

void DirectDrawClass::DrawMovie(int x, int y, const uint16_t* pixels, int width, int height,
                                unsigned char /*mode*/) {
    if (DirectDrawSurface == nullptr || pixels == nullptr) {
        return;
    }
    RestoreIfLost(DirectDrawSurface);
    // Clip the doubled rectangle to the surface; the source keeps its own stride of width pixels.
    const int left = std::max(x, 0);
    const int right = std::min(x + width, kScreenWidth);
    const int top = std::max(2 * y, 0);
    const int bottom = std::min(2 * y + 2 * height, kScreenHeight);
    if (left >= right || top >= bottom) {
        return;
    }
    RECT rect{left, top, right, bottom};
    SurfaceLock lock(DirectDrawSurface, &rect);
    if (lock.Pixels() == nullptr) {
        return;
    }
    const size_t rowBytes = static_cast<size_t>(right - left) * sizeof(uint16_t);
    for (int screenRow = top; screenRow < bottom; ++screenRow) {
        // Undoes the doubling: with y = 40, screen rows 80 and 81 both give source row 0, and row
        // 399 gives 159.
        const int sourceRow = (screenRow - 2 * y) / 2;
        const uint16_t* source = pixels + static_cast<size_t>(sourceRow) * width + (left - x);
        std::memcpy(lock.Row(screenRow - top), source, rowBytes);
    }
}
