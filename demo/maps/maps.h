// The demo game's maps, each written as a map source (layout, tile sheet and sprite PNGs) into a
// directory by demo-maps' main. Each returns false after a line on standard error when it cannot.
#pragma once

#include <string>

// "village": 120 x 90 cells of houses along a road, a river with a bridge, a pond, paths and woods.
bool WriteVillage(const std::string& directory);
// "dungeon": 100 x 80 cells of rooms joined by corridors, walls that block sight, pillars and torches.
bool WriteDungeon(const std::string& directory);
// "forest": 40 x 30 cells of woods around a path north of the village, crossed by a stream.
bool WriteForest(const std::string& directory);
