/*
 * Builds maps and sprites with predictable contents and computes, independently of the renderer,
 * which pixel a map should show at a scene position. The expected pixel goes through
 * FileColorToPixel, so it follows the display format in force at the time of the call.
 */
#include "map_fixtures.h"

#include "graphics/pixel_format.h"

MapFileData MakeTestMap(int width, int height, int tileCount) {
    MapFileData map;
    map.width = width;
    map.height = height;
    map.tiles.resize(static_cast<size_t>(tileCount) * kTilePixels);
    for (size_t i = 0; i < map.tiles.size(); ++i) {
        // Tile t holds t * 256 + k: distinct across tiles and within a tile.
        map.tiles[i] = static_cast<uint16_t>(i + 0x1000);
    }
    map.tileNumbers.resize(static_cast<size_t>(width) * height);
    map.attributes.resize(static_cast<size_t>(width) * height);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            // With 2 tiles the first row reads 1, 0, 1, 0 and the next row starts at 0.
            map.tileNumbers[static_cast<size_t>(r) * width + c] =
                static_cast<int16_t>(tileCount > 0 ? (c * 3 + r * 5 + 1) % tileCount : 0);
        }
    }
    return map;
}

MapSprite MakeTestSprite(int width, int height, int x, int y, uint8_t fill) {
    MapSprite sprite;
    sprite.width = width;
    sprite.height = height;
    sprite.x = x;
    sprite.y = y;
    sprite.indices.assign(static_cast<size_t>(width) * height, fill);
    sprite.palette.resize(256);
    for (size_t i = 0; i < 256; ++i) {
        sprite.palette[i] = static_cast<uint16_t>(0x8000 + i * 3);
    }
    return sprite;
}

int16_t ExpectedGroundPixel(const MapFileData& map, int px, int py) {
    // The map begins one cell in: scene pixels 0 to 15 give column -1, which is outside, and pixel
    // 16 gives column 0.
    const int column = (px >> 4) - 1;
    const int row = (py >> 4) - 1;
    int tile = 0;
    if (column >= 0 && column < map.width && row >= 0 && row < map.height) {
        tile = map.tileNumbers[static_cast<size_t>(row) * map.width + column];
    }
    if (tile < 0 || tile >= map.TileCount()) {
        tile = 0;
    }
    // A map without tiles has no tile 0 to fall back on, so this must come before the lookup.
    if (map.TileCount() == 0) {
        return 0;
    }
    const uint16_t colour = map.tiles[static_cast<size_t>(tile) * kTilePixels + (py & 15) * 16 + (px & 15)];
    return static_cast<int16_t>(FileColorToPixel(colour));
}
