// The module state of the window shim, shared by its files and their tests, and the pure rules that
// turn platform records into Win32 ones.
#pragma once

#include "platform/platform.h"
#include "winshim/window_shim.h"

#include <deque>
#include <map>
#include <string>

extern HWND g_nextHwnd; // the next handle to hand out; handles are never reused
extern std::map<HWND, PlatWindow*> g_hwndToWindow;
extern std::map<HWND, std::string> g_windowTitles;
extern std::map<HWND, LONG> g_windowStyles;
extern std::map<HWND, intptr_t> g_windowUserData; // sign-extended from the 32-bit value given
extern std::deque<MSG> g_messageQueue;            // only ever holds quit messages
extern bool g_quitPosted;
extern std::map<HICON, std::string> g_icons; // icon handle to resource name
extern bool g_shimInitialized;

constexpr HWND kFirstHwnd = 0x1000;
constexpr HICON kFirstIcon = 0x10000;

// Where and how CreateWindowExA makes its platform window: in window mode always 640x480, in full-screen
// mode the size asked for (640x480 when not positive), with the platform flags (1 borderless, 2 resizable,
// 4 full-screen) and positions 0 and 0x80000000 turned into the platform's centred position.
struct WindowGeometry {
    int x;
    int y;
    int width;
    int height;
    uint32_t flags;
};
WindowGeometry WindowGeometryFor(DWORD style, int x, int y, int width, int height, bool fullscreen);
constexpr int kPlatCentred = int(0x80000001u);

// Fills msg from one platform event (time from the clock, everything else cleared first). A quit request
// posts the quit message and leaves msg with message 0.
void TranslatePlatEvent(const PlatEvent& event, MSG* msg);

// The buttons of a MessageBoxA type (at most two, written to buttons), their count returned; and its kind.
int MessageBoxButtonsFor(UINT type, PlatButton buttons[2]);
PlatMessageKind MessageBoxKindFor(UINT type);

// The PlatCursor a cursor handle selects, or -1 for a handle that leaves the shape as it is.
int PlatCursorFor(HCURSOR cursor);
