// Small maps for the map tests, built with the engine's own map encoder.
#pragma once

#include <cstdint>

#include "graphics/map_file.h"

// A map of width x height cells with tileCount distinct tiles: every pixel of every tile differs from the
// pixels of the other tiles, and neighbouring cells use different tiles.
MapFileData MakeTestMap(int width, int height, int tileCount);

// A background sprite of width x height whose every pixel is palette index `fill`, with the reference
// point at (x, y); index 1 pixels are its shadow.
MapSprite MakeTestSprite(int width, int height, int x, int y, uint8_t fill);

// The display pixel the map shows at scene pixel (px, py): the tile of the cell, tile 0 for cells outside
// the map and for tile numbers that name no tile.
int16_t ExpectedGroundPixel(const MapFileData& map, int px, int py);
