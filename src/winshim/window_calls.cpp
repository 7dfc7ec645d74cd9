// The window calls: creation with the window-mode rules, show commands, styles and user data, lookup by
// title, and the display metrics.
#include "winshim/last_error.h"
#include "winshim/window_shim_state.h"

#include <optional>
#include <string>

namespace {

// The class name and title of the latest CreateWindowExA call: DirectDrawCreate reuses them for its own
// window when the game has made none. Either may have been none.
std::optional<std::string> g_lastClassName;
std::optional<std::string> g_lastTitle;

// These bits are combined into WindowGeometry::flags and handed to plat_window_create, so they
// must agree with what the platform layer expects.
constexpr uint32_t kPlatBorderless = 1;
constexpr uint32_t kPlatResizable = 2;
constexpr uint32_t kPlatFullscreen = 4;
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
constexpr DWORD kErrorAccessDenied = 5;

// 0 and the Win32 default position 0x80000000 (low 31 bits clear) both mean "centred".
int ShimPosition(int v) {
    // Other negative positions are kept: -5 is 0xFFFFFFFB, whose low 31 bits are not zero.
    return (uint32_t(v) & 0x7FFFFFFFu) == 0 ? kPlatCentred : v;
}

} // namespace

// The requested size counts only in fullscreen; a windowed request for 800x600 still yields
// 640x480. Fullscreen with width 800 and height 0 yields 800x480, since each side falls back
// separately. A fullscreen popup without a thick frame gets flags 4 | 1 = 5.
WindowGeometry WindowGeometryFor(DWORD style, int x, int y, int width, int height, bool fullscreen) {
    WindowGeometry geometry{ShimPosition(x), ShimPosition(y), kDefaultWidth, kDefaultHeight, 0};
    if (fullscreen) {
        geometry.width = width > 0 ? width : kDefaultWidth;
        geometry.height = height > 0 ? height : kDefaultHeight;
        geometry.flags |= kPlatFullscreen;
        if (style & WS_POPUP) {
            geometry.flags |= kPlatBorderless;
        }
    }
    if (style & WS_THICKFRAME) {
        geometry.flags |= kPlatResizable;
    }
    return geometry;
}

namespace {

std::optional<std::string> CopyOf(const char* text) {
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

const char* TextOf(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

} // namespace

// The pointer refers to the stored string, so it must not be kept across another CreateWindowExA
// call. It is null when the latest call passed no class name.
const char* WinShimLastWindowClassName() {
    return TextOf(g_lastClassName);
}

const char* WinShimLastWindowTitle() {
    return TextOf(g_lastTitle);
}

HWND CreateWindowExA(DWORD /*exStyle*/, const char* className, const char* title, DWORD style, int x, int y,
                     int width, int height, HWND /*parent*/, HMENU /*menu*/, HINSTANCE /*instance*/,
                     void* /*param*/) {
    // Recorded before the window is attempted, so both texts are kept even when creation fails.
    g_lastClassName = CopyOf(className);
    g_lastTitle = CopyOf(title);
    WinShimInit();

    const bool fullscreen = ARGV_PLAY_IN_FULLSCREEN != 0;
    const WindowGeometry geometry = WindowGeometryFor(style, x, y, width, height, fullscreen);
    const char* shownTitle = title != nullptr ? title : "Window";
    PlatWindow* window = plat_window_create(shownTitle, geometry.x, geometry.y, geometry.width,
                                            geometry.height, geometry.flags);
    if (window == nullptr) {
        g_lastError = kErrorAccessDenied;
        return 0;
    }
    plat_window_set_grab(window, fullscreen);
    if (fullscreen) {
        plat_cursor_show(false);
    }
    // A number is used up only after the window exists. The maps filled here share it as their
    // key; user data has no entry until SetWindowLongA stores one.
    const HWND handle = g_nextHwnd++;
    g_hwndToWindow[handle] = window;
    g_windowTitles[handle] = shownTitle;
    g_windowStyles[handle] = LONG(style);
    return handle;
}

// Returns 1 for a known window whatever the command, including commands the switch ignores; the
// result does not tell whether the window was visible before.
BOOL ShowWindow(HWND handle, int command) {
    PlatWindow* window = WinShimWindow(handle);
    if (window == nullptr) {
        return 0;
    }
    switch (command) {
    case SW_HIDE:
        plat_window_hide(window);
        break;
    case SW_SHOW:
        plat_window_show(window);
        plat_window_raise(window);
        // Showing applies the grab and the hidden cursor again, matching what creation did for the
        // current mode.
        plat_window_set_grab(window, ARGV_PLAY_IN_FULLSCREEN != 0);
        if (ARGV_PLAY_IN_FULLSCREEN != 0) {
            plat_cursor_show(false);
        }
        break;
    case SW_MINIMIZE:
        plat_window_minimize(window);
        break;
    case SW_RESTORE:
        plat_window_restore(window);
        break;
    default:
        break;
    }
    return 1;
}

// Destroys the window rather than minimizing it. The entries in all four maps go with it, so no
// lookup can return the destroyed window's pointer or its old title.
BOOL CloseWindow(HWND handle) {
    PlatWindow* window = WinShimWindow(handle);
    if (window == nullptr) {
        return 0;
    }
    plat_window_destroy(window);
    g_hwndToWindow.erase(handle);
    g_windowTitles.erase(handle);
    g_windowStyles.erase(handle);
    g_windowUserData.erase(handle);
    return 1;
}

LONG GetWindowLongA(HWND handle, int index) {
    if (index == GWL_STYLE) {
        auto found = g_windowStyles.find(handle);
        return found != g_windowStyles.end() ? found->second : 0;
    }
    if (index == GWL_USERDATA) {
        auto found = g_windowUserData.find(handle);
        // Only the low 32 bits are returned. A stored -1 is widened by SetWindowLongA and comes
        // back as -1.
        return found != g_windowUserData.end() ? LONG(uint32_t(uintptr_t(found->second))) : 0;
    }
    return 0;
}

// Changes the record alone: a new style is seen by GetWindowLongA but does not alter the platform
// window. The old value is read before it is overwritten, and is 0 when none was stored.
LONG SetWindowLongA(HWND handle, int index, LONG value) {
    if (index == GWL_STYLE) {
        const LONG previous = GetWindowLongA(handle, index);
        g_windowStyles[handle] = value;
        return previous;
    }
    if (index == GWL_USERDATA) {
        const LONG previous = GetWindowLongA(handle, index);
        g_windowUserData[handle] = intptr_t(value);
        return previous;
    }
    return 0;
}

// Nothing is registered; the nonzero result signals success, and CreateWindowExA does not check
// class names.
ATOM RegisterClassA(const WNDCLASSA* /*windowClass*/) {
    return 1;
}

// The title must match exactly, including case. If several windows share it, the first in the
// map's iteration order is returned.
HWND FindWindowA(const char* /*className*/, const char* title) {
    if (title == nullptr) {
        return 0;
    }
    for (const auto& [handle, stored] : g_windowTitles) {
        if (stored == title) {
            return handle;
        }
    }
    return 0;
}

BOOL SetForegroundWindow(HWND handle) {
    PlatWindow* window = WinShimWindow(handle);
    if (window == nullptr) {
        return 0;
    }
    plat_window_raise(window);
    return 1;
}

int GetSystemMetrics(int index) {
    WinShimInit();
    if (index != SM_CXSCREEN && index != SM_CYSCREEN) {
        return 0;
    }
    int w = 0;
    int h = 0;
    // When the display size cannot be read, the default 640x480 is reported, so callers still get
    // a positive size.
    if (!plat_display_size(&w, &h)) {
        return index == SM_CXSCREEN ? kDefaultWidth : kDefaultHeight;
    }
    return index == SM_CXSCREEN ? w : h;
}

HGDIOBJ GetStockObject(int index) {
    // Adding 1 keeps index 0 from yielding a null handle; index 4 gives 5.
    return HGDIOBJ(index + 1);
}
