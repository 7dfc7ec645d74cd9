// The tile maps of the demo's two scenes: the village of Morvik and the cave under the hill.
#pragma once

#include <string>

// Writes the tile sheet "tiles.png" and the map sources "village.src" and "cave.src" (compiled into
// "village.tmp" and "cave.tmp"). False when a file cannot be written.
bool WriteSceneMaps(const std::string& directory);
