#include "scene_maps.h"

#include "../art/canvas.h"

#include <fstream>
#include <vector>

namespace {

constexpr int kTile = 16;

// Tiles of the sheet, left to right, with the letter and attribute the map sources give them.
struct TileKind {
    char letter;
    int attribute; // 0 floor, 1 wall, 5 water (a wall that does not block sight)
    Rgb base;
    Rgb fleck;
};
const TileKind kTiles[] = {
    {'.', 0, {74, 140, 60}, {96, 168, 76}},   // grass
    {'=', 0, {170, 140, 96}, {150, 120, 80}}, // path
    {'#', 1, {110, 100, 96}, {80, 72, 70}},   // stone wall
    {'~', 5, {50, 90, 170}, {90, 140, 210}},  // water
    {'T', 1, {40, 90, 40}, {24, 60, 28}},     // tree
    {'H', 1, {150, 70, 50}, {110, 50, 40}},   // house wall
    {',', 0, {90, 84, 80}, {70, 66, 64}},     // cave floor
    {'R', 1, {60, 54, 58}, {40, 36, 40}},     // rock
};

bool WriteSheet(const std::string& path) {
    Palette palette;
    Canvas sheet(kTile * static_cast<int>(std::size(kTiles)), kTile);
    int column = 0;
    for (const TileKind& tile : kTiles) {
        const uint8_t base = palette.Add(tile.base);
        const uint8_t fleck = palette.Add(tile.fleck);
        const int x0 = column * kTile;
        sheet.FillRect(x0, 0, kTile, kTile, base);
        // A fixed scatter of flecks, so the ground is not flat but every build draws the same.
        for (int i = 0; i < 9; ++i) {
            sheet.Set(x0 + (i * 7 + column * 3) % kTile, (i * 5 + 3) % kTile, fleck);
        }
        if (tile.letter == '#' || tile.letter == 'H') {
            sheet.FillRect(x0, 7, kTile, 1, fleck);
            sheet.FillRect(x0, 15, kTile, 1, fleck);
            sheet.FillRect(x0 + 7, 0, 1, 7, fleck);
            sheet.FillRect(x0 + 3, 8, 1, 7, fleck);
        }
        if (tile.letter == 'T') {
            sheet.FillEllipse(x0 + 8, 8, 7, 7, fleck);
            sheet.FillEllipse(x0 + 6, 6, 3, 3, base);
        }
        ++column;
    }
    return sheet.WritePng(path, palette);
}

// The village: houses around a square, a pond, trees at the edges and a path to the cave's mouth.
std::vector<std::string> VillageLayout() {
    const int width = 60;
    const int height = 45;
    std::vector<std::string> rows(height, std::string(width, '.'));
    for (int x = 0; x < width; ++x) {
        rows[0][x] = rows[height - 1][x] = 'T';
    }
    for (int y = 0; y < height; ++y) {
        rows[y][0] = rows[y][width - 1] = 'T';
    }
    for (int x = 5; x < 55; ++x) {
        rows[22][x] = '=';
    }
    for (int y = 5; y < 40; ++y) {
        rows[y][30] = '=';
    }
    const int houses[][4] = {{8, 8, 8, 6}, {20, 6, 6, 5}, {36, 8, 9, 6}, {10, 28, 7, 6}, {40, 30, 8, 5}};
    for (const auto& h : houses) {
        for (int y = h[1]; y < h[1] + h[3]; ++y) {
            for (int x = h[0]; x < h[0] + h[2]; ++x) {
                rows[y][x] = 'H';
            }
        }
    }
    for (int y = 32; y < 39; ++y) {
        for (int x = 22; x < 28; ++x) {
            rows[y][x] = '~';
        }
    }
    for (int y = 2; y < 6; ++y) {
        for (int x = 50; x < 58; ++x) {
            rows[y][x] = '#';
        }
    }
    rows[5][53] = rows[5][54] = '='; // the cave's mouth
    return rows;
}

// The cave: rock around winding floor.
std::vector<std::string> CaveLayout() {
    const int width = 50;
    const int height = 40;
    std::vector<std::string> rows(height, std::string(width, 'R'));
    auto carve = [&](int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                rows[y][x] = ',';
            }
        }
    };
    carve(3, 30, 12, 7);
    carve(8, 12, 4, 20);
    carve(8, 10, 30, 5);
    carve(30, 14, 6, 18);
    carve(24, 28, 20, 8);
    for (int y = 16; y < 22; ++y) {
        rows[y][20] = '~';
    }
    return rows;
}

bool WriteSource(const std::string& path, const std::vector<std::string>& rows) {
    std::ofstream source(path);
    source << "tiles tiles.png\n";
    int index = 0;
    for (const TileKind& tile : kTiles) {
        source << "tile " << tile.letter << " " << index++ << " " << tile.attribute << "\n";
    }
    source << "layout\n";
    for (const std::string& row : rows) {
        source << row << "\n";
    }
    source << "end\n";
    return static_cast<bool>(source);
}

} // namespace

bool WriteSceneMaps(const std::string& directory) {
    return WriteSheet(directory + "/tiles.png") && WriteSource(directory + "/village.src", VillageLayout()) &&
           WriteSource(directory + "/cave.src", CaveLayout());
}
