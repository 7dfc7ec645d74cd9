// The one renderer of each window, made when the window's first texture is.
//
// On a machine without a graphics processor, Mesa emulates OpenGL on the processor (llvmpipe, softpipe,
// swrast). Drawing one 640x480 texture through that emulation costs several times what SDL's own software
// renderer needs to copy it to the window, which at the start menu is most of the program's processor
// time; so when SDL picks OpenGL and OpenGL turns out to be emulated, the window gets the software renderer
// instead. SDL_RENDER_DRIVER (or a hint set before) still chooses the renderer outright.
#include "platform/headless_runner.h"
#include "platform/platform_state.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned kGlRenderer = 0x1F01; // GL_RENDERER
using GetGlString = const unsigned char* (*)(unsigned);

// The OpenGL renderer string of the renderer's context, current right after SDL made it; null for a
// renderer that does not draw through OpenGL.
const char* OpenGlRendererString(SDL_Renderer* renderer) {
    const char* name = SDL_GetRendererName(renderer);
    if (name == nullptr || (std::strcmp(name, "opengl") != 0 && std::strcmp(name, "opengles2") != 0)) {
        return nullptr;
    }
    auto getString = reinterpret_cast<GetGlString>(SDL_GL_GetProcAddress("glGetString"));
    return getString != nullptr ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
}

bool EmulatedOpenGl(const char* glRenderer) {
    for (const char* emulator : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (std::strstr(glRenderer, emulator) != nullptr) {
            return true;
        }
    }
    return false;
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, nullptr);
    if (renderer == nullptr || (chosen != nullptr && *chosen != '\0')) {
        return renderer;
    }
    const char* glRenderer = OpenGlRendererString(renderer);
    if (glRenderer == nullptr || !EmulatedOpenGl(glRenderer)) {
        return renderer;
    }
    std::fprintf(stderr,
                 "platform: OpenGL is emulated on the processor (%s); using SDL's software renderer\n",
                 glRenderer);
    SDL_DestroyRenderer(renderer);
    // The window's framebuffer in plain memory, not in an OpenGL texture again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, SDL_SOFTWARE_RENDERER);
    return renderer != nullptr ? renderer : SDL_CreateRenderer(window, nullptr);
}

} // namespace

SDL_Renderer* RendererFor(SDL_Window* window) {
    auto found = g_renderers.find(window);
    if (found != g_renderers.end()) {
        return found->second;
    }
    SDL_Renderer* renderer = CreateRenderer(window);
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
