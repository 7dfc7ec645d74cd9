#include "graphics/game_window.h"

#include "graphics/primary_surface.h"

#include <algorithm>

GameWindow::GameWindow(int left, int top, int width, int height)
    : RenderArrays(width, height), left(left), top(top) {}

void GameWindow::PrepareRenderArrays() {
    PrepareNextRenderBuffer();
}

void GameWindow::RenderClippedRectangle(int x, int y, const int16_t* pixels, short width, short height,
                                        int depth) {
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const int from = std::max(x, 0);
    const int to = std::min(x + width, Width());
    if (from >= to) {
        return;
    }
    const int firstRow = std::max(y, 0);
    const int endRow = std::min(y + height, Height());
    for (int row = firstRow; row < endRow; ++row) {
        const int16_t* line = pixels + static_cast<ptrdiff_t>(row - y) * width;
        ManageRenderLayers(row, from, to, line + (from - x), depth);
    }
}

void GameWindow::RenderClippedSprite(int x, int y, const ImageVectorWithHeader* sprite, int depth) {
    if (sprite == nullptr || sprite->height <= 0) {
        return;
    }
    // Kept in locals: the sprite and the window's size cannot change while it is drawn.
    const int spriteWidth = sprite->width;
    int16_t* const* const spriteRows = sprite->rows;
    const int windowWidth = Width();
    // In 64 bits: a position and a reference point may each be near the ends of the 32-bit range.
    const int64_t left = static_cast<int64_t>(x) - sprite->x;
    const int64_t top = static_cast<int64_t>(y) - sprite->y;
    // The scene draws every sprite of the buckets around its camera, most of them beside the window; no
    // run of a row reaches past the sprite's width, so such a sprite needs no walk of its rows.
    if (left >= windowWidth || left + spriteWidth <= 0 || top >= Height() || top + sprite->height <= 0) {
        return;
    }
    const int spriteLeft = static_cast<int>(left);
    const int spriteTop = static_cast<int>(top);
    const int firstRow = std::max(0, -spriteTop);
    const int endRow = std::min(sprite->height, Height() - spriteTop);
    for (int r = firstRow; r < endRow; ++r) {
        const int row = spriteTop + r;
        const int16_t* segment = spriteRows[r];
        int column = 0; // within the sprite's row
        while (column < spriteWidth) {
            const int skip = segment[0];
            const int count = segment[1];
            column += skip;
            const int start = spriteLeft + column;
            if (count == 0 || start >= windowWidth) {
                break;
            }
            const int16_t* pixels = segment + 2;
            const int from = std::max(start, 0);
            const int to = std::min(start + count, windowWidth);
            if (from < to) {
                ManageRenderLayers(row, from, to, pixels + (from - start), depth);
            }
            column += count;
            segment += 2 + count;
        }
    }
}

void GameWindow::RenderWithDirectDrawSurface() {
    if (RestoreIfLost(DirectDrawSurface)) {
        PauseState = 2;
    }
    {
        RECT rect{left, top, left + Width(), top + Height()};
        SurfaceLock lock(DirectDrawSurface, &rect);
        if (lock.Pixels() != nullptr) {
            ComposeRows(lock.Pixels(), lock.Pitch(), PauseState > 0);
        }
        if (PauseState > 0) {
            --PauseState;
        }
    }
}
