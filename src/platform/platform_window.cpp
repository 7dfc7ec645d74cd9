// The windows of the platform layer. The SDL window pointer itself is the opaque PlatWindow handle.
#include "platform/display_options.h"
#include "platform/platform_state.h"

namespace {

constexpr int kCentred = int(0x80000001u);
constexpr uint32_t kBorderless = 1;
constexpr uint32_t kResizable = 2;
constexpr uint32_t kFullscreen = 4;

int SdlPosition(int v) {
    return v == kCentred ? int(SDL_WINDOWPOS_CENTERED) : v;
}

bool g_toggleRequested = false;
bool g_mainWindowWasWindowed = false; // the main window has been shown in window mode at least once
SDL_Rect g_windowedPlace{};           // where the main window was before it went full screen

// The size of the main window in window mode: the player's --window-size, else what the caller asked.
void WindowedSize(int* width, int* height) {
    const DisplayOptions& options = plat_display_options();
    if (options.windowWidth > 0 && options.windowHeight > 0) {
        *width = options.windowWidth;
        *height = options.windowHeight;
    }
}

} // namespace

void RequestFullscreenToggle() {
    g_toggleRequested = true;
}

// Full screen covers the display with a borderless window at its origin, as the game's full-screen
// window is made, and asks the window manager for its full-screen state too; without a window manager
// (a bare X server) the covering window is all there is. The windowed place and size are kept to come
// back to.
void ApplyFullscreenToggle() {
    if (!g_toggleRequested) {
        return;
    }
    g_toggleRequested = false;
    if (g_mainWindow == nullptr) {
        return;
    }
    const bool full = !g_fullscreen;
    if (full) {
        if (g_mainWindowWasWindowed) {
            SDL_GetWindowPosition(g_mainWindow, &g_windowedPlace.x, &g_windowedPlace.y);
            SDL_GetWindowSize(g_mainWindow, &g_windowedPlace.w, &g_windowedPlace.h);
        }
        SDL_Rect display{};
        SDL_GetDisplayBounds(SDL_GetDisplayForWindow(g_mainWindow), &display);
        SDL_SetWindowBordered(g_mainWindow, false);
        SDL_SetWindowResizable(g_mainWindow, false);
        SDL_SetWindowPosition(g_mainWindow, display.x, display.y);
        SDL_SetWindowSize(g_mainWindow, display.w, display.h);
        SDL_SetWindowFullscreen(g_mainWindow, true);
    } else {
        SDL_SetWindowFullscreen(g_mainWindow, false);
        if (!g_mainWindowWasWindowed) {
            g_windowedPlace = {int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), kFrameWidth,
                               kFrameHeight};
            WindowedSize(&g_windowedPlace.w, &g_windowedPlace.h);
        }
        SDL_SetWindowBordered(g_mainWindow, true);
        SDL_SetWindowResizable(g_mainWindow, true);
        SDL_SetWindowSize(g_mainWindow, g_windowedPlace.w, g_windowedPlace.h);
        SDL_SetWindowPosition(g_mainWindow, g_windowedPlace.x, g_windowedPlace.y);
        g_mainWindowWasWindowed = true;
    }
    g_fullscreen = full;
    SDL_SetWindowMouseGrab(g_mainWindow, full);
    SDL_SetWindowKeyboardGrab(g_mainWindow, full);
}

PlatWindow* plat_window_create(const char* title, int x, int y, int width, int height, uint32_t flags) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    plat_init();
    SDL_WindowFlags sdlFlags = 0;
    if (flags & kBorderless) {
        sdlFlags |= SDL_WINDOW_BORDERLESS;
    }
    if (flags & kResizable) {
        sdlFlags |= SDL_WINDOW_RESIZABLE;
    }
    if (flags & kFullscreen) {
        sdlFlags |= SDL_WINDOW_FULLSCREEN;
    }
    // The game's window in window mode can be resized by the player; the picture keeps its proportions.
    const bool mainWindowed = g_mainWindow == nullptr && (flags & kFullscreen) == 0;
    if (mainWindowed) {
        sdlFlags |= SDL_WINDOW_RESIZABLE;
        WindowedSize(&width, &height);
    }
    SDL_Window* window = SDL_CreateWindow(title != nullptr ? title : "Window", width, height, sdlFlags);
    if (window == nullptr) {
        return nullptr;
    }
    SDL_SetWindowPosition(window, SdlPosition(x), SdlPosition(y));
    if (g_mainWindow == nullptr) {
        g_mainWindow = window;
        g_fullscreen = (flags & kFullscreen) != 0;
        g_mainWindowWasWindowed = mainWindowed;
        g_toggleRequested = false;
    }
    return reinterpret_cast<PlatWindow*>(window);
}

void plat_window_destroy(PlatWindow* window) {
    SDL_Window* sdlWindow = ToSdlWindow(window);
    if (sdlWindow == nullptr) {
        return;
    }
    auto renderer = g_renderers.find(sdlWindow);
    if (renderer != g_renderers.end()) {
        SDL_DestroyRenderer(renderer->second);
        g_renderers.erase(renderer);
    }
    SDL_DestroyWindow(sdlWindow);
    if (sdlWindow == g_mainWindow) {
        g_mainWindow = nullptr;
        g_fullscreen = false;
    }
}

void plat_window_show(PlatWindow* window) {
    SDL_ShowWindow(ToSdlWindow(window));
}

void plat_window_hide(PlatWindow* window) {
    SDL_HideWindow(ToSdlWindow(window));
}

void plat_window_raise(PlatWindow* window) {
    SDL_RaiseWindow(ToSdlWindow(window));
}

void plat_window_minimize(PlatWindow* window) {
    SDL_MinimizeWindow(ToSdlWindow(window));
}

void plat_window_restore(PlatWindow* window) {
    SDL_RestoreWindow(ToSdlWindow(window));
}

void plat_window_set_grab(PlatWindow* window, bool grab) {
    SDL_SetWindowMouseGrab(ToSdlWindow(window), grab);
    SDL_SetWindowKeyboardGrab(ToSdlWindow(window), grab);
}

// The main window in window mode keeps the player's --window-size when one was given.
void plat_window_set_size(PlatWindow* window, int width, int height) {
    if (ToSdlWindow(window) == g_mainWindow && !g_fullscreen) {
        WindowedSize(&width, &height);
    }
    SDL_SetWindowSize(ToSdlWindow(window), width, height);
}

// SDL sets its full-screen flag only once the window manager has confirmed the change, which may be after
// the display mode is set (or never, on an X server without a window manager); the main window created
// full-screen counts as full-screen from the start.
bool plat_window_is_fullscreen(PlatWindow* window) {
    if (window == nullptr) {
        return false;
    }
    if (ToSdlWindow(window) == g_mainWindow && g_fullscreen) {
        return true;
    }
    return (SDL_GetWindowFlags(ToSdlWindow(window)) & SDL_WINDOW_FULLSCREEN) != 0;
}

const char* plat_window_title(PlatWindow* window) {
    return SDL_GetWindowTitle(ToSdlWindow(window));
}

bool plat_display_size(int* w, int* h) {
    plat_init();
    const SDL_DisplayMode* mode = SDL_GetCurrentDisplayMode(SDL_GetPrimaryDisplay());
    if (mode == nullptr) {
        return false;
    }
    if (w != nullptr) {
        *w = mode->w;
    }
    if (h != nullptr) {
        *h = mode->h;
    }
    return true;
}
