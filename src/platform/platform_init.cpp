// Start-up and shut-down of the platform layer.
#include "platform/gamepad_input.h"
#include "platform/platform_state.h"

// The program has its own main; this file only tells SDL that it is ready.
#define SDL_MAIN_HANDLED
#include <SDL3/SDL_main.h>

#include <cstdio>
#include <cstdlib>

bool g_initialized = false;
SDL_Window* g_mainWindow = nullptr;
bool g_fullscreen = false;
std::map<SDL_Window*, SDL_Renderer*> g_renderers;
std::map<PlatCursor, SDL_Cursor*> g_cursors;
PressLatch g_pressLatch;

namespace {

// Under Wine the accelerated renderers misbehave; the software one is reliable.
void PreferSoftwareRendererUnderWine() {
    SDL_SharedObject* ntdll = SDL_LoadObject("ntdll.dll");
    if (ntdll == nullptr) {
        return;
    }
    if (SDL_LoadFunction(ntdll, "wine_get_version") != nullptr) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    SDL_UnloadObject(ntdll);
}

// Without any display to talk to, SDL's own choice fails and the program would abort; the offscreen driver
// lets it run (and report its errors on the console) instead. An explicit driver choice is respected and
// needs no warning: SDL_VIDEO_DRIVER in the environment, or the hint --headless sets.
void FallBackToOffscreenWithoutDisplay() {
    const char* driver = SDL_GetHint(SDL_HINT_VIDEO_DRIVER);
    if ((driver != nullptr && *driver != '\0') || std::getenv("DISPLAY") != nullptr ||
        std::getenv("WAYLAND_DISPLAY") != nullptr) {
        return;
    }
    std::printf("WARNING: no display found (DISPLAY and WAYLAND_DISPLAY are unset), using the offscreen "
                "video driver\n");
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
}

} // namespace

void plat_init() {
    if (g_initialized) {
        return;
    }
    SDL_SetMainReady();
    PreferSoftwareRendererUnderWine();
    FallBackToOffscreenWithoutDisplay();
    if (!SDL_Init(SDL_INIT_VIDEO)) {
        std::printf("FATAL: SDL_Init(VIDEO) failed: %s\n", SDL_GetError());
        std::fflush(stdout);
        std::abort();
    }
    OpenAudioOutput();
    OpenGamepads();
    SDL_HideCursor();
    g_pressLatch.Clear();
    SDL_AddEventWatch(WatchEvent, nullptr);
    g_initialized = true;
}

void plat_shutdown() {
    if (!g_initialized) {
        return;
    }
    CloseAudioOutput();
    CloseGamepads();
    SDL_RemoveEventWatch(WatchEvent, nullptr);
    for (auto& [window, renderer] : g_renderers) {
        SDL_DestroyRenderer(renderer);
    }
    g_renderers.clear();
    for (auto& [kind, cursor] : g_cursors) {
        SDL_DestroyCursor(cursor);
    }
    g_cursors.clear();
    if (g_mainWindow != nullptr) {
        SDL_DestroyWindow(g_mainWindow);
        g_mainWindow = nullptr;
        g_fullscreen = false;
    }
    SDL_Quit();
    g_initialized = false;
}

bool plat_is_initialized() {
    return g_initialized;
}

const char* plat_last_error() {
    return SDL_GetError();
}

bool plat_has_touch_overlay() {
    return false;
}
