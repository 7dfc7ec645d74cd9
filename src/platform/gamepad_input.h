// Game controllers (SDL gamepads), turned into what the game already samples: the left stick moves the
// pointer (faster the longer it is held), the right stick and the d-pad give the arrow keys, A is the left
// mouse button, B the right one, Start is Escape, Back is M (the game menu), and the shoulder buttons step
// through the party by giving the digit keys 1 to 5 in turn. settings.ini may give a button another game
// key. Controllers can come and go at any time. The game sees only its keys and the pointer, so replays
// and recordings carry nothing of the controller.
#pragma once

#include <SDL3/SDL.h>

// Called by plat_init and plat_shutdown.
void OpenGamepads();
void CloseGamepads();

// Called at the start of each tick sample (plat_cursor_pos, after the event pump): opens controllers
// that were plugged in, drops those that went, reads the buttons and sticks, and moves the pointer of
// the main window for the left stick.
void SampleGamepads();

// Whether the controllers hold a virtual key down in the current sample.
bool GamepadKeyDown(int virtualKey);
