/*
 * Shows a message with an OK button, owned by the game window.
 */
#include "game/message_box.h"

#include "game/display_setup.h"

void WrapperMessageBoxA(const char* text, const char* caption) {
    MessageBoxA(GameFullscreenWindow, text, caption, MB_OK);
}
