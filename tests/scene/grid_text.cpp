/*
 * Turns text drawings or plain sizes into collision values on a grid, sizing the grid first and
 * then writing over its all-wall start.
 */
#include "grid_text.h"

void FillGridFromText(GridHandler& grid, const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    // The first row sets the width; an empty list gives a 0 x 0 grid.
    const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    grid.InitializeGridMaps(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const char c = rows[y][x];
            const short value = c == '#'   ? kCollisionWall
                                : c == '.' ? kCollisionFree
                                           : static_cast<short>(c - '0');
            grid.SetCollisionValueInRectangularRegion(x, y, 1, 1, value);
        }
    }
}

void FillWalledFloor(GridHandler& grid, int width, int height) {
    grid.InitializeGridMaps(width, height);
    grid.SetCollisionValueInRectangularRegion(1, 1, width - 2, height - 2, kCollisionFree);
}
