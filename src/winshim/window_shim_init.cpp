// Start-up of the window shim and the handle table it keeps.
#include "winshim/direct_sound.h"
#include "winshim/window_shim_state.h"

uint8_t ARGV_PLAY_IN_FULLSCREEN = 1;

HWND g_nextHwnd = kFirstHwnd;
std::map<HWND, PlatWindow*> g_hwndToWindow;
std::map<HWND, std::string> g_windowTitles;
std::map<HWND, LONG> g_windowStyles;
std::map<HWND, intptr_t> g_windowUserData;
std::deque<MSG> g_messageQueue;
bool g_quitPosted = false;
std::map<HICON, std::string> g_icons;
bool g_shimInitialized = false;

void WinShimInit() {
    if (g_shimInitialized) {
        return;
    }
    plat_init();
    WinShimDSoundInit();
    g_shimInitialized = true;
}

void WinShimShutdown() {
    for (auto& [handle, window] : g_hwndToWindow) {
        plat_window_destroy(window);
    }
    g_hwndToWindow.clear();
    // The titles go with their windows, so FindWindowA cannot find a window that no longer exists.
    g_windowTitles.clear();
    plat_shutdown();
    g_shimInitialized = false;
}

PlatWindow* WinShimWindow(HWND window) {
    auto found = g_hwndToWindow.find(window);
    return found != g_hwndToWindow.end() ? found->second : nullptr;
}

HWND WinShimFirstWindow() {
    return g_hwndToWindow.empty() ? 0 : g_hwndToWindow.begin()->first;
}
