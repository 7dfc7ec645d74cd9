// The record behind PlatTexture: a streaming XRGB8888 texture bound to one window's renderer, the staging
// array the 16-bit frame is converted into before the upload, and the 16-bit frame the texture shows. Shared
// by the platform's presentation and its tests.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

struct PlatTexture {
    SDL_Renderer* renderer; // the window's renderer; owned by the platform layer, not by the texture
    SDL_Texture* texture;   // none when creation failed
    int width;
    int height;
    std::vector<uint32_t> pixels; // width * height words, zero-filled at creation
    std::vector<uint16_t> shown;  // the 16-bit frame last taken in, packed; empty before the first one
};
