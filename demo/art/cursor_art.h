// The mouse cursors ("cursor.act"): an animated action of four frames for each of the thirteen cursor
// kinds of the session, their reference points on the pointer's hotspot.
#pragma once

#include <string>

// Writes the frames as indexed PNGs into directory and the sprite source "cursor.src" naming them.
// Returns false when a file cannot be written.
bool WriteCursorArt(const std::string& directory);
