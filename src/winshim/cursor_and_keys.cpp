// Cursor shapes, the pointer position and the asynchronous key state, all read straight from the platform.
#include "winshim/window_shim_state.h"

namespace {

// The top bit of a 16-bit SHORT, so a held key gives a negative value.
constexpr SHORT kKeyDown = SHORT(0x8000);

} // namespace

int PlatCursorFor(HCURSOR cursor) {
    switch (cursor) {
    case IDC_ARROW:
        return 0;
    case IDC_WAIT:
        return 1;
    case IDC_CROSS:
        return 2;
    case IDC_HAND:
        return 3;
    default:
        return -1;
    }
}

HCURSOR LoadCursorA(HINSTANCE /*instance*/, const char* name) {
    // Nothing is loaded: the name's pointer value itself becomes the handle, which PlatCursorFor
    // later compares with the IDC_ values.
    return reinterpret_cast<HCURSOR>(name);
}

HCURSOR SetCursor(HCURSOR cursor) {
    // Repeated on every call while the fullscreen setting is non-zero, before the shape is chosen.
    if (ARGV_PLAY_IN_FULLSCREEN != 0) {
        plat_cursor_show(false);
    }
    const int kind = PlatCursorFor(cursor);
    // A handle without a platform shape gives -1 and leaves the current shape alone.
    if (kind >= 0) {
        plat_cursor_set(kind);
    }
    return cursor;
}

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr) {
        return 0;
    }
    int x = 0;
    int y = 0;
    plat_cursor_pos(&x, &y);
    point->x = x;
    point->y = y;
    return 1;
}

SHORT GetAsyncKeyState(int virtualKey) {
    return plat_key_down(virtualKey) != 0 ? kKeyDown : SHORT(0);
}
