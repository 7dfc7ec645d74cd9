// Presentation of the 16-bit frame: conversion to XRGB8888, upload to a streaming texture, and a
// letterboxed draw with vertical sync.
//
// A drawn tick of the session presents twice, once per game window, and a display at 60 Hz cannot wait
// for two vertical syncs within a 22 ms tick: the pacing would drop every third tick. So a tick waits for
// vertical sync once: a frame equal to the one the tick has already shown is not shown again, and when
// the previous tick showed more than one frame, the first frame of this tick goes out without waiting
// (the tick's later frames, the complete picture among them, wait as before). A tick that shows one
// frame, and every step of a fade, still wait for vertical sync each.
#include "platform/display_options.h"
#include "platform/frame_math.h"
#include "platform/headless_runner.h"
#include "platform/plat_texture.h"
#include "platform/platform_state.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

unsigned long g_framesPresented = 0;
bool g_presentErrorReported = false; // upload, draw and present failures are reported once in total

// What this tick has shown so far, for the vertical sync rule above.
struct TickPresents {
    uint64_t sample = 0;   // the tick sample the presents below belong to
    int shown = 0;         // frames shown in that tick
    int shownLastTick = 0; // frames shown in the tick before
};
TickPresents g_tickPresents;

void ReportOnce(const char* call) {
    if (g_presentErrorReported) {
        return;
    }
    std::fprintf(stderr, "platform: %s failed: %s\n", call, SDL_GetError());
    g_presentErrorReported = true;
}

// The rows of the frame that differ from the one the texture shows, first to last; empty when none do.
struct ChangedRows {
    int first = 0;
    int end = 0; // one past the last changed row
    bool Empty() const { return first == end; }
};

// Reads the frame once: every row that differs from the texture's shown copy is copied into it and
// converted into the staging array, so the staging array always holds the shown frame converted and a
// frame equal to the shown one costs one compare and no copy. Before the first frame every row differs.
ChangedRows TakeChangedRows(PlatTexture* texture, const void* pixels, int pitch) {
    const size_t width = size_t(texture->width);
    const size_t rowBytes = width * 2;
    const bool haveShown = !texture->shown.empty();
    if (!haveShown) {
        texture->shown.resize(width * size_t(texture->height));
    }
    const auto* rows = static_cast<const unsigned char*>(pixels);
    ChangedRows changed{texture->height, texture->height};
    int runStart = -1; // the first row of the run of changed rows being gathered
    // Converted run by run, so the conversion works on whole stretches of rows.
    auto convertRun = [&](int runEnd) {
        Convert565Frame(rows + std::ptrdiff_t(runStart) * pitch, pitch, texture->width, runEnd - runStart,
                        texture->pixels.data() + size_t(runStart) * width);
        runStart = -1;
    };
    for (int y = 0; y < texture->height; ++y) {
        const unsigned char* row = rows + std::ptrdiff_t(y) * pitch;
        uint16_t* shownRow = texture->shown.data() + size_t(y) * width;
        if (haveShown && std::memcmp(shownRow, row, rowBytes) == 0) {
            if (runStart >= 0) {
                convertRun(y);
            }
            continue;
        }
        std::memcpy(shownRow, row, rowBytes);
        if (runStart < 0) {
            runStart = y;
        }
        changed.first = std::min(changed.first, y);
        changed.end = y + 1;
    }
    if (runStart >= 0) {
        convertRun(texture->height);
    }
    return changed;
}

// Counts a frame about to be shown and sets the renderer's vertical sync for it.
void PaceForTick(SDL_Renderer* renderer) {
    const uint64_t sample = RunnerSampleSerial();
    if (sample != g_tickPresents.sample) {
        g_tickPresents.shownLastTick = g_tickPresents.shown;
        g_tickPresents.shown = 0;
        g_tickPresents.sample = sample;
    }
    const bool firstOfSeveral = g_tickPresents.shown == 0 && g_tickPresents.shownLastTick > 1;
    ++g_tickPresents.shown;
    const int vsync = firstOfSeveral ? 0 : RunnerVSync();
    int inUse = 0;
    if (!SDL_GetRenderVSync(renderer, &inUse) || inUse != vsync) {
        SDL_SetRenderVSync(renderer, vsync);
    }
}

} // namespace

PlatTexture* plat_texture_create(PlatWindow* window, int width, int height) {
    SDL_Window* sdlWindow = ToSdlWindow(window);
    SDL_Renderer* renderer = sdlWindow != nullptr ? RendererFor(sdlWindow) : nullptr;
    if (renderer == nullptr) {
        if (sdlWindow == nullptr) {
            std::fprintf(stderr, "platform: SDL_CreateRenderer failed: no window\n");
        }
        return nullptr;
    }
    const int w = std::max(width, 0);
    const int h = std::max(height, 0);
    auto* record =
        new PlatTexture{renderer, nullptr, w, h, std::vector<uint32_t>(size_t(w) * size_t(h), 0), {}};
    record->texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (record->texture != nullptr) {
        SDL_SetTextureScaleMode(record->texture, plat_display_options().NearestFilter()
                                                     ? SDL_SCALEMODE_NEAREST
                                                     : SDL_SCALEMODE_LINEAR);
    } else {
        std::fprintf(stderr, "platform: SDL_CreateTexture(%dx%d XRGB8888) failed: %s\n", w, h,
                     SDL_GetError());
    }
    return record;
}

void plat_texture_destroy(PlatTexture* texture) {
    if (texture == nullptr) {
        return;
    }
    if (texture->texture != nullptr) {
        SDL_DestroyTexture(texture->texture);
    }
    delete texture;
}

void plat_present(PlatTexture* texture, const void* pixels, int pitch) {
    if (texture == nullptr || pixels == nullptr) {
        return;
    }
    ++g_framesPresented;
    RunnerPresented(pixels, texture->width, texture->height, pitch, g_framesPresented);
    if (!RunnerShowsFrames()) {
        return;
    }
    const bool sameTick = RunnerSampleSerial() == g_tickPresents.sample && g_tickPresents.shown > 0;
    const ChangedRows changed = TakeChangedRows(texture, pixels, pitch);
    if (changed.Empty() && sameTick) {
        return; // the window already shows this frame in this tick
    }
    PaceForTick(texture->renderer);
    if (!changed.Empty()) {
        // The texture keeps the rows outside the changed stretch from the frames before.
        const SDL_Rect rows{0, changed.first, texture->width, changed.end - changed.first};
        const uint32_t* from = texture->pixels.data() + size_t(changed.first) * size_t(texture->width);
        if (!SDL_UpdateTexture(texture->texture, &rows, from, texture->width * 4)) {
            ReportOnce("SDL_UpdateTexture");
        }
    }

    int w = kFrameWidth;
    int h = kFrameHeight;
    if (g_mainWindow != nullptr) {
        SDL_GetWindowSize(g_mainWindow, &w, &h);
    }
    const Letterbox box = g_mainWindow != nullptr ? ComputeLetterbox(w, h, plat_display_options().scale)
                                                  : ComputeLetterbox(0, 0);
    const SDL_FRect dst{box.x, box.y, box.width, box.height};

    SDL_Renderer* renderer = texture->renderer;
    int outputW = 0;
    int outputH = 0;
    SDL_GetRenderOutputSize(renderer, &outputW, &outputH);
    // The frame is opaque: only the bars of a letterbox need clearing.
    if (dst.x > 0 || dst.y > 0 || dst.x + dst.w < float(outputW) || dst.y + dst.h < float(outputH)) {
        SDL_SetRenderDrawColor(renderer, 15, 17, 23, 255);
        SDL_RenderClear(renderer);
    }
    if (!SDL_RenderTexture(renderer, texture->texture, nullptr, &dst)) {
        ReportOnce("SDL_RenderTexture");
    }
    // The platform's rule: a one-pixel frame line round the picture, also when no bar shows.
    SDL_SetRenderDrawColor(renderer, 45, 52, 70, 255);
    SDL_RenderRect(renderer, &dst);
    if (!SDL_RenderPresent(renderer)) {
        ReportOnce("SDL_RenderPresent");
    }
}

unsigned long plat_frames_presented() {
    return g_framesPresented;
}
