// The start menu's pictures ("mainmenu.act"): the background and its overlay, and the four entry labels
// plain and highlighted, each a full-screen frame placed on the menu's click boxes.
#pragma once

#include <string>

// Writes the frames as indexed PNGs into directory and the sprite source "mainmenu.src" naming them.
// Returns false when a file cannot be written.
bool WriteMenuArt(const std::string& directory);
