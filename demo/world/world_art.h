// The demo's fixtures and scenery sprites: doors, a lever, a floor plate, a chest, bridge planks, a
// cloud, chimney smoke, river sparkles, a brazier and the dungeon's guardian; and the spells' hits, summon,
// blood and glows. Each returns false when a file could not be written. Sound numbers are those of
// demo/sound's list.
#pragma once

#include <string>

bool WriteFixtureArt(const std::string& directory);
bool WriteSceneryArt(const std::string& directory);
bool WriteSpellArt(const std::string& directory);
