// The sprites the game cannot show anything without: the start menu's and the cursor's.
#pragma once

#include <string>

// Called by MorvikMain once the archives are registered: the first of "mainmenu.act" and "cursor.act"
// whose descriptor or sprite data cannot be loaded (an empty or damaged "visual.pak"), or none. Without
// them the menu is a black window the player cannot leave, so MorvikMain reports the file and ends with
// exit code 1 before any window is made.
const char* FindUnloadableStartUpSprites();

// The first line of that report: "Cannot load the sprites of NAME (visual.pak is empty or damaged)".
std::string UnloadableSpritesText(const char* name);
