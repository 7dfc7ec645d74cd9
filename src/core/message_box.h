// The message box through which data errors are reported all over the program.
#pragma once

#include "winshim/win32_types.h"

// The game's window, over which the boxes are shown; created by MainFunction, 0 before.
extern HWND GameFullscreenWindow;

// Shows text under caption on the game window with one OK button (type 0) and waits for it; a box that
// cannot be shown writes both to standard error instead.
void WrapperMessageBoxA(const char* text, const char* caption);
