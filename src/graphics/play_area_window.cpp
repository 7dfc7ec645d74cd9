/*
 * Holds the one definition of the window pointer, initially null.
 */
#include "graphics/play_area_window.h"

GameWindow* GameWindowRightSide = nullptr;
