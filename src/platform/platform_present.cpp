// Presentation of the 16-bit frame: conversion to XRGB8888, upload to a streaming texture, and a
// letterboxed draw with vertical sync.
//
// A drawn tick of the session presents twice, once per game window, and a display at 60 Hz cannot wait
// for two vertical syncs within a 22 ms tick: the pacing would drop every third tick. So a tick waits for
// vertical sync once: a frame equal to the one the tick has already shown is not shown again, and when
// the previous tick showed more than one frame, the first frame of this tick goes out without waiting
// (the tick's later frames, the complete picture among them, wait as before). A tick that shows one
// frame, and every step of a fade, still wait for vertical sync each.
#include "platform/frame_math.h"
#include "platform/headless_runner.h"
#include "platform/plat_texture.h"
#include "platform/platform_state.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

unsigned long g_framesPresented = 0;
bool g_presentErrorReported = false; // upload, draw and present failures are reported once in total

constexpr unsigned long kFirstReportedFrame = 1;
constexpr unsigned long kSecondReportedFrame = 300;

// What this tick has shown so far, for the vertical sync rule above.
struct TickPresents {
    uint64_t sample = 0;   // the tick sample the presents below belong to
    int shown = 0;         // frames shown in that tick
    int shownLastTick = 0; // frames shown in the tick before
};
TickPresents g_tickPresents;
std::map<PlatTexture*, std::vector<uint16_t>> g_lastShown; // the 16-bit frame each texture shows, packed

void ReportOnce(const char* call) {
    if (g_presentErrorReported) {
        return;
    }
    std::fprintf(stderr, "platform: %s failed: %s\n", call, SDL_GetError());
    g_presentErrorReported = true;
}

// Whether `pixels` holds the frame the texture already shows; keeps it as the shown frame otherwise.
bool SameAsShown(PlatTexture* texture, const void* pixels, int pitch) {
    std::vector<uint16_t>& shown = g_lastShown[texture];
    const size_t rowBytes = size_t(texture->width) * 2;
    const size_t frameBytes = rowBytes * size_t(texture->height);
    const auto* rows = static_cast<const unsigned char*>(pixels);
    bool same = shown.size() * 2 == frameBytes;
    for (int y = 0; same && y < texture->height; ++y) {
        same = std::memcmp(shown.data() + size_t(y) * size_t(texture->width),
                           rows + std::ptrdiff_t(y) * pitch, rowBytes) == 0;
    }
    if (!same) {
        shown.resize(frameBytes / 2);
        for (int y = 0; y < texture->height; ++y) {
            std::memcpy(shown.data() + size_t(y) * size_t(texture->width), rows + std::ptrdiff_t(y) * pitch,
                        rowBytes);
        }
    }
    return same;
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

int CountNonBlack(const void* pixels, int pitch, int width, int height) {
    int count = 0;
    const auto* row = static_cast<const unsigned char*>(pixels);
    for (int y = 0; y < height; ++y, row += pitch) {
        const auto* src = reinterpret_cast<const uint16_t*>(row);
        count += int(std::count_if(src, src + width, [](uint16_t p) { return p != 0; }));
    }
    return count;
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
    auto* record = new PlatTexture{renderer, nullptr, w, h, std::vector<uint32_t>(size_t(w) * size_t(h), 0)};
    record->texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (record->texture == nullptr) {
        std::fprintf(stderr, "platform: SDL_CreateTexture(%dx%d XRGB8888) failed: %s\n", w, h,
                     SDL_GetError());
        std::fflush(stderr);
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
    g_lastShown.erase(texture);
    delete texture;
}

void plat_present(PlatTexture* texture, const void* pixels, int pitch) {
    if (texture == nullptr || pixels == nullptr) {
        return;
    }
    ++g_framesPresented;
    RunnerPresented(pixels, texture->width, texture->height, pitch);
    if (!RunnerShowsFrames()) {
        return;
    }
    const bool sameTick = RunnerSampleSerial() == g_tickPresents.sample && g_tickPresents.shown > 0;
    if (SameAsShown(texture, pixels, pitch) && sameTick) {
        return; // the window already shows this frame in this tick
    }
    PaceForTick(texture->renderer);
    Convert565Frame(pixels, pitch, texture->width, texture->height, texture->pixels.data());
    if (!SDL_UpdateTexture(texture->texture, nullptr, texture->pixels.data(), texture->width * 4)) {
        ReportOnce("SDL_UpdateTexture");
    }

    int w = kFrameWidth;
    int h = kFrameHeight;
    if (g_mainWindow != nullptr) {
        SDL_GetWindowSize(g_mainWindow, &w, &h);
    }
    const Letterbox box = g_mainWindow != nullptr ? ComputeLetterbox(w, h) : ComputeLetterbox(0, 0);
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
    SDL_SetRenderDrawColor(renderer, 45, 52, 70, 255);
    SDL_RenderRect(renderer, &dst);
    if (!SDL_RenderPresent(renderer)) {
        ReportOnce("SDL_RenderPresent");
    }

    if (g_framesPresented == kFirstReportedFrame || g_framesPresented == kSecondReportedFrame) {
        int outW = 0;
        int outH = 0;
        SDL_GetRenderOutputSize(renderer, &outW, &outH);
        std::fprintf(stderr,
                     "platform: frame %lu presented, %d non-black pixels, window=%dx%d output=%dx%d "
                     "dst=%.0f,%.0f %.0fx%.0f\n",
                     g_framesPresented, CountNonBlack(pixels, pitch, texture->width, texture->height), w, h,
                     outW, outH, double(dst.x), double(dst.y), double(dst.w), double(dst.h));
    }
    std::fflush(stderr);
}

unsigned long plat_frames_presented() {
    return g_framesPresented;
}
