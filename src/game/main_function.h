// The main function: the window, the display, the audio objects and the message loop that steps the
// state machine. Main thread only.
#pragma once

#include "winshim/window_shim.h"

// The state machine is stepped only while this is non-zero; 1 for the whole run (the window procedure
// that could change it is never called by the window shim).
extern int AppIsActive;

// Registers "visual.pak", "morvik.pak", "music.pak", "hpatch.001" and "hpatch.002" in that order, once
// per process: later calls do nothing, as the registry never changes once made. Called by MorvikMain
// before its check of the start-up sprites, and by MainFunction.
void RegisterGameArchives();

// Called once by MorvikMain. Registers the archives (RegisterGameArchives), creates the window, the display
// and the audio objects, runs the message loop until the quit message or the quit state, shuts everything
// down in reverse order and returns the code of the last message (the quit message's exit code). The previous
// instance, the command line and the show flag are not used.
int MainFunction(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine, int showFlag);

// The window procedure named in the window class. The window shim dispatches no messages, so it never
// runs in this program; it keeps the application's handling of activation, closing and the cursor.
LRESULT GameLoopCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
