// The ".tmp" map file: tile images, the tile number and attribute byte of every cell, background sprites
// (palette images with a shadow index) and their placements. ParseMapFile checks every count, size and
// index against the file and the engine's limits; EncodeMapFile writes the same layout. Read by the map
// object when a scene loads, by the content tool and by tests; written by the content tool and tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr int kTileSide = 16;
constexpr int kTilePixels = kTileSide * kTileSide;
// A scene is the map plus one border cell on the top and left, in pixels at most 128 buckets of 256
// pixels: (W + 2) x 16 <= 32768.
constexpr int kMaxMapSide = 2046;
// The palette index that marks transparent pixels of a background sprite, and the one that marks its
// shadow.
constexpr uint8_t kMapTransparentIndex = 0;
constexpr uint8_t kMapShadowIndex = 1;

struct MapSprite {
    int width = 0;
    int height = 0;
    int x = 0;                     // reference point from the left edge
    int y = 0;                     // reference point from the top edge
    std::vector<uint8_t> indices;  // width x height, rows top to bottom
    std::vector<uint16_t> palette; // 256 file colours (5-6-5)
};

struct MapPlacement {
    int x = 0; // map pixel of the sprite's reference point, without the border
    int y = 0;
    int layer = 0; // 0, 1 (and negative), 2 or more
    int sprite = 0;
};

struct MapFileData {
    int width = 0;                    // cells
    int height = 0;                   // cells
    std::vector<uint16_t> tiles;      // tile count x 256 file colours (5-6-5), each tile top row first
    std::vector<int16_t> tileNumbers; // height x width, row by row
    std::vector<uint8_t> attributes;  // height x width
    std::vector<MapSprite> sprites;
    std::vector<MapPlacement> placements;

    int TileCount() const { return static_cast<int>(tiles.size() / kTilePixels); }
};

// Reads a map file. On a file the engine cannot use (truncated, negative counts, larger than the scene's
// grids and buckets can hold) it writes "map: NAME: reason" to standard error and returns false with
// `map` empty. Placements naming a sprite that does not exist are dropped with one line for all of them.
// Tile numbers are kept as stored; the map object draws tile 0 for numbers that name no tile.
bool ParseMapFile(std::span<const uint8_t> bytes, const char* name, MapFileData& map);

// The file bytes of a map. Sizes and counts are written as 16-bit values, so the caller keeps them within
// the limits above and within 32767.
std::vector<uint8_t> EncodeMapFile(const MapFileData& map);

// The depth a placement's layer adds to its y: 0 for layer 0, 496 for layer 1 and negative layers, 960 for
// layer 2 or more.
int PlacementDepthOffset(int layer);
