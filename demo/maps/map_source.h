// Collects one map as the generator draws it (a tile and an attribute byte for every cell, background
// sprites and their placements) and writes it as a map source for "morvik-data map build": the tile sheet
// PNG, one PNG per sprite and the text layout with its tile legend.
#pragma once

#include "canvas.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Cell attribute bytes: what a character and sight may cross.
constexpr uint8_t kFloor = 0;
constexpr uint8_t kWall = 1;         // blocks walking and sight (house walls, dungeon walls, pillars)
constexpr uint8_t kSightBlocker = 2; // walkable, but nobody sees through it
constexpr uint8_t kLowWall = 5;      // blocks walking, not sight (water, tree trunks, fences, barrels)

constexpr int kCell = 16;

class MapSource {
public:
    MapSource(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }

    // Gives the cell the tile named by key, drawing it with draw the first time the key is used; tiles
    // with the same key are one tile of the sheet.
    void SetCell(int column, int row, const std::string& key, const std::function<void(Canvas&)>& draw,
                 uint8_t attribute);
    uint8_t Attribute(int column, int row) const;
    void SetAttribute(int column, int row, uint8_t attribute);

    // Whether a character standing on 2 x 2 cells with its top-left at (fromColumn, fromRow) can walk to
    // the same stand at (toColumn, toRow) over cells that are not walls.
    bool Reachable(int fromColumn, int fromRow, int toColumn, int toRow) const;

    // A background sprite with its reference point; name is also its file name.
    void AddSprite(const std::string& spriteName, Canvas picture, int x, int y);
    // A placement at map pixel (x, y) of the sprite's reference point on a layer (0 ground, 1 standing,
    // 2 above everything).
    void Place(const std::string& spriteName, int x, int y, int layer);

    // Writes NAME.txt, NAME-tiles.png and NAME-SPRITE.png into directory; false with a line on standard
    // error when a file cannot be written or the map needs more tile letters than the layout has.
    bool Write(const std::string& directory, const std::string& name, const Palette& palette) const;

private:
    struct Cell {
        int tile = 0;
        uint8_t attribute = kWall;
    };
    struct Sprite {
        std::string name;
        Canvas picture;
        int x;
        int y;
    };
    struct Placement {
        std::string sprite;
        int x;
        int y;
        int layer;
    };

    int width;
    int height;
    std::vector<Cell> cells;
    std::map<std::string, int> tileByKey;
    std::vector<Canvas> tiles;
    std::vector<Sprite> sprites;
    std::vector<Placement> placements;
};
