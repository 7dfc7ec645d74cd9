// The message calls. The queue only ever holds quit messages; every other platform event is handed back
// once, translated, and no window procedure is ever called.
#include "winshim/window_shim_state.h"

namespace {

// Every translated record starts cleared and stamped with the clock.
MSG ClearedMessage() {
    MSG msg{};
    msg.time = plat_ticks_ms();
    return msg;
}

POINT TruncatedPoint(const PlatEvent& event) {
    return {LONG(event.x), LONG(event.y)};
}

} // namespace

// A platform quit request posts the quit message; the record it came in stays message 0, so the loop sees
// the quit at its next pass.
void TranslatePlatEvent(const PlatEvent& event, MSG* msg) {
    *msg = ClearedMessage();
    switch (event.type) {
    case PlatEventQuit:
        PostQuitMessage(0);
        break;
    case PlatEventKeyDown:
        msg->message = WM_KEYDOWN;
        msg->wParam = event.key;
        break;
    case PlatEventKeyUp:
        msg->message = WM_KEYUP;
        msg->wParam = event.key;
        break;
    case PlatEventButtonDown:
        msg->message = event.button == 1 ? WM_LBUTTONDOWN : 0;
        msg->pt = TruncatedPoint(event);
        break;
    case PlatEventButtonUp:
        msg->message = event.button == 1 ? WM_LBUTTONUP : 0;
        msg->pt = TruncatedPoint(event);
        break;
    case PlatEventMotion:
        msg->message = WM_MOUSEMOVE;
        msg->pt = TruncatedPoint(event);
        break;
    default:
        break;
    }
}

void PostQuitMessage(int exitCode) {
    g_quitPosted = true;
    MSG quit{};
    quit.message = WM_QUIT;
    quit.wParam = DWORD(exitCode);
    g_messageQueue.push_back(quit);
}

BOOL PeekMessageA(MSG* msg, HWND /*window*/, UINT /*first*/, UINT /*last*/, UINT flags) {
    WinShimInit();
    if (msg == nullptr) {
        return 0;
    }
    if (!g_messageQueue.empty()) {
        *msg = g_messageQueue.front();
        if (flags != 0) {
            g_messageQueue.pop_front();
        }
        return 1;
    }
    PlatEvent event;
    if (plat_poll_event(&event, false) == 0) {
        return 0;
    }
    TranslatePlatEvent(event, msg);
    return 1;
}

BOOL GetMessageA(MSG* msg, HWND /*window*/, UINT /*first*/, UINT /*last*/) {
    WinShimInit();
    if (msg == nullptr) {
        return 0;
    }
    if (!g_quitPosted || g_messageQueue.empty()) {
        PlatEvent event;
        if (!plat_wait_event(&event)) {
            return 0;
        }
        TranslatePlatEvent(event, msg);
        if (event.type != PlatEventQuit) {
            return 1;
        }
    }
    *msg = g_messageQueue.front();
    g_messageQueue.pop_front();
    return 0;
}

BOOL TranslateMessage(const MSG* /*msg*/) {
    return 1;
}

LRESULT DispatchMessageA(const MSG* /*msg*/) {
    return 0;
}

LRESULT DefWindowProcA(HWND /*window*/, UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return 0;
}
