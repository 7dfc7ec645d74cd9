/*
 * Puts up error boxes that have no owner until the window exists.
 */
#include "core/message_box.h"

#include "winshim/window_shim.h"

HWND GameFullscreenWindow = 0;

void WrapperMessageBoxA(const char* text, const char* caption) {
    MessageBoxA(GameFullscreenWindow, text, caption, MB_OK);
}
