// Presentation of the 16-bit frame: conversion to XRGB8888, upload to a streaming texture, and a
// letterboxed draw with vertical sync.
#include "platform/frame_math.h"
#include "platform/headless_runner.h"
#include "platform/plat_texture.h"
#include "platform/platform_state.h"

#include <algorithm>
#include <cstdio>

namespace {

unsigned long g_framesPresented = 0;
bool g_presentErrorReported = false; // upload, draw and present failures are reported once in total

constexpr unsigned long kFirstReportedFrame = 1;
constexpr unsigned long kSecondReportedFrame = 300;

SDL_Renderer* RendererFor(SDL_Window* window) {
    auto found = g_renderers.find(window);
    if (found != g_renderers.end()) {
        return found->second;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, nullptr);
    if (renderer == nullptr) {
        std::fprintf(stderr, "platform: SDL_CreateRenderer failed: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderVSync(renderer, RunnerVSync());
    SDL_SetRenderLogicalPresentation(renderer, 0, 0, SDL_LOGICAL_PRESENTATION_DISABLED);
    g_renderers[window] = renderer;
    int w = 0;
    int h = 0;
    int outW = 0;
    int outH = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetRenderOutputSize(renderer, &outW, &outH);
    const char* video = SDL_GetCurrentVideoDriver();
    const char* name = SDL_GetRendererName(renderer);
    std::fprintf(stderr,
                 "platform: video=%s renderer=%s window=%dx%d output=%dx%d density=%.2f fullscreen=%d\n",
                 video != nullptr ? video : "none", name != nullptr ? name : "none", w, h, outW, outH,
                 double(SDL_GetWindowPixelDensity(window)),
                 (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0 ? 1 : 0);
    std::fflush(stderr);
    return renderer;
}

void ReportOnce(const char* call) {
    if (g_presentErrorReported) {
        return;
    }
    std::fprintf(stderr, "platform: %s failed: %s\n", call, SDL_GetError());
    g_presentErrorReported = true;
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
    delete texture;
}

void plat_present(PlatTexture* texture, const void* pixels, int pitch) {
    if (texture == nullptr || pixels == nullptr) {
        return;
    }
    ++g_framesPresented;
    RunnerPresented(pixels, texture->width, texture->height, pitch);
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
    SDL_SetRenderDrawColor(renderer, 15, 17, 23, 255);
    SDL_RenderClear(renderer);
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
