// The game's entry after the platform start-up; src/main.cpp hands control here.
#pragma once

// Answers --help and --version (exit 0, no data needed), refuses to start when a required archive is
// missing or the start menu's or cursor's sprites cannot be loaded (exit 1, no window, a message box),
// applies the window-mode switches and runs MainFunction until the game ends (exit 0).
int MorvikMain(int argc, char** argv);
