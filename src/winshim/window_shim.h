// The Win32 window, message, cursor, keyboard and time calls the game is written against, implemented on
// the platform layer. One kind of top-level window, a private table of handles, a message queue that only
// ever holds quit messages, no window procedures, and keyboard and mouse state read straight from the
// platform. Every function runs on the main thread; numeric constants are the Win32 values.
#pragma once

#include "winshim/win32_types.h"

#include <cstdint>

struct PlatWindow;

using SHORT = int16_t;
using ATOM = WORD;
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct tagPOINT {
    LONG x;
    LONG y;
};
using POINT = tagPOINT;

struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using RECT = tagRECT;

// One message. The quit message carries its exit code in wParam; time is plat_ticks_ms at translation.
struct tagMSG {
    HWND hwnd;
    UINT message;
    DWORD wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using MSG = tagMSG;

struct tagWNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
};
using WNDCLASSA = tagWNDCLASSA;

struct _SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek; // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds; // always 0
};
using SYSTEMTIME = _SYSTEMTIME;

// Message numbers.
constexpr UINT WM_DESTROY = 2;
constexpr UINT WM_CLOSE = 16;
constexpr UINT WM_QUIT = 18;
constexpr UINT WM_ACTIVATEAPP = 28;
constexpr UINT WM_SETCURSOR = 32;
constexpr UINT WM_KEYDOWN = 256;
constexpr UINT WM_KEYUP = 257;
constexpr UINT WM_MOUSEMOVE = 512;
constexpr UINT WM_LBUTTONDOWN = 513;
constexpr UINT WM_LBUTTONUP = 514;

// PeekMessageA flag that removes the message it returns (any non-zero value does).
constexpr UINT PM_REMOVE = 1;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// Window styles and Get/SetWindowLongA indices.
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_THICKFRAME = 0x00040000u; // sizing frame: the window is resizable
constexpr int GWL_STYLE = -16;
constexpr int GWL_USERDATA = -21;
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// GetSystemMetrics indices and GetStockObject's black brush.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int BLACK_BRUSH = 4;

// MessageBoxA types and results.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Predefined cursor identifiers, as LoadCursorA and SetCursor see them.
constexpr HCURSOR IDC_ARROW = 32512;
constexpr HCURSOR IDC_WAIT = 32514;
constexpr HCURSOR IDC_CROSS = 32515;
constexpr HCURSOR IDC_APPSTARTING = 32650;
constexpr HCURSOR IDC_HAND = 32649;

// Virtual keys with names; letters and digits are their ASCII capitals.
constexpr int VK_LBUTTON = 1;
constexpr int VK_RBUTTON = 2;
constexpr int VK_SHIFT = 16;
constexpr int VK_CONTROL = 17;
constexpr int VK_ESCAPE = 27;
constexpr int VK_SPACE = 32;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_F1 = 112;
constexpr int VK_F2 = 113;
constexpr int VK_F3 = 114;
constexpr int VK_F4 = 115;
constexpr int VK_F11 = 122;

// A resource name that is a number (at most 0xFFFF) travels in the pointer itself.
inline const char* MAKEINTRESOURCEA(uintptr_t id) {
    return reinterpret_cast<const char*>(id);
}
inline bool IS_INTRESOURCE(const char* name) {
    return reinterpret_cast<uintptr_t>(name) <= 0xFFFF;
}

// Full screen (1) or window (0). Set by the program entry from the command line before the window is
// created; read here when windows are created and shown and when the cursor is set.
extern uint8_t ARGV_PLAY_IN_FULLSCREEN;

// Start-up and lookup. WinShimInit runs once per run: every entry point that needs the platform calls it
// first (CreateWindowExA, GetSystemMetrics, GetMessageA, PeekMessageA, MessageBoxA, LoadIconA,
// DirectDrawCreate, DirectSoundCreate). WinShimShutdown destroys every window and shuts the platform down;
// the game's normal exit does not call it (tests do).
void WinShimInit();
void WinShimShutdown();
PlatWindow* WinShimWindow(HWND window);   // none for an unknown handle
HWND WinShimFirstWindow();                // the smallest live handle, or 0
const char* WinShimLastWindowClassName(); // as given to the latest CreateWindowExA, or none
const char* WinShimLastWindowTitle();     // as given to the latest CreateWindowExA, or none

// Windows. Handles count up from 0x1000 and are never reused. In window mode every window is 640x480; in
// full-screen mode it has the size asked for (640x480 when not positive).
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL ShowWindow(HWND window, int command);
BOOL CloseWindow(HWND window);
LONG GetWindowLongA(HWND window, int index);
// Returns the previous value; stores even for an unknown handle and never changes the platform window.
LONG SetWindowLongA(HWND window, int index, LONG value);
// Returns 1 and keeps nothing: no window procedure is ever called.
ATOM RegisterClassA(const WNDCLASSA* windowClass);
// Matches by title only; no title finds nothing.
HWND FindWindowA(const char* className, const char* title);
BOOL SetForegroundWindow(HWND window);
int GetSystemMetrics(int index);
HGDIOBJ GetStockObject(int index);

// Messages. The main loop polls with PeekMessageA; only quit messages are ever queued, every other
// platform event comes back once, translated, and is dropped by the caller.
void PostQuitMessage(int exitCode);
BOOL PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT flags);
BOOL GetMessageA(MSG* msg, HWND window, UINT first, UINT last); // 0 for the quit message
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The identifier of the chosen button, or 0 when no box could be shown (the caption and text then also go
// to standard error, so nothing is reported silently).
int MessageBoxA(HWND window, const char* text, const char* caption, UINT type);

// Cursor and keys, polled by the main loop each tick.
HCURSOR LoadCursorA(HINSTANCE instance, const char* name); // the name itself is the handle
HCURSOR SetCursor(HCURSOR cursor);
BOOL GetCursorPos(POINT* point);        // the pointer in the 640x480 logical frame
SHORT GetAsyncKeyState(int virtualKey); // 0x8000 while down, else 0

// Icons: only the resource name is kept; no image is loaded.
HICON LoadIconA(HINSTANCE instance, const char* name);

// Time.
DWORD GetTickCount();
void Sleep(DWORD milliseconds);
void GetLocalTime(SYSTEMTIME* time);
