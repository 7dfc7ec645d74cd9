// The item icons and the loading bar of the demo's running game.
#pragma once

#include <string>

// One 24 x 24 icon per item of the demo's item list, its reference point on its centre, and the sprite
// source "item00.src" with an action "@N" per item number N. False when a file cannot be written.
bool WriteItemIcons(const std::string& directory);
// The loading bar's "step" frame and "win8.src". The session draws step i at (-145 - 13 i, 0) of the
// play area, so the reference point places step 0 at the play area's lower right and later steps to its
// left.
bool WriteLoadingBar(const std::string& directory);
