/*
 * Keeps collision and attributes per cell, and visibility and sight per block of 2 x 2 cells, in
 * flat row-by-row arrays. InitializeGridMaps sets the sizes and the arrays together, and all later
 * indexing depends on the two agreeing. Single positions are tested with InCells or InBlocks,
 * while regions are cut to the map by Clip before they are scanned.
 */
#include "scene/grid_handler.h"

#include <cstdio>

namespace {

constexpr uint8_t kAttributeUnloaded = 5;

// The part of a region that lies inside [0, limit) along one axis, as a half-open range; empty when the
// region has no extent. Computed in 64 bits so that no size a caller passes can overflow.
struct Span {
    int begin;
    int end;
    // True when clipping took nothing away from the region.
    bool Whole(int start, int extent) const { return begin == start && end - begin == extent; }
};

// With limit 100, start -2 and extent 5 give [0, 3), start 98 gives [98, 100), and start 120 gives
// the empty range.
Span Clip(int start, int extent, int limit) {
    if (extent < 1) {
        return {0, 0};
    }
    const long long first = start < 0 ? 0 : start;
    const long long last = static_cast<long long>(start) + extent;
    const long long end = last > limit ? limit : last;
    return first < end ? Span{static_cast<int>(first), static_cast<int>(end)} : Span{0, 0};
}

} // namespace

GridHandler::GridHandler() {
    InitializeGridMaps(0, 0);
}

void GridHandler::InitializeGridMaps(int newWidth, int newHeight) {
    // A refused size becomes 0 x 0 instead of returning early, so the old maps are still replaced
    // and all four stay consistent.
    if (newWidth < 0 || newHeight < 0 || newWidth > kMaxGridSide || newHeight > kMaxGridSide) {
        std::fprintf(stderr, "grid: a map of %d x %d cells is refused (at most %d x %d)\n", newWidth,
                     newHeight, kMaxGridSide, kMaxGridSide);
        newWidth = 0;
        newHeight = 0;
    }
    width = newWidth;
    height = newHeight;
    collisionMap.assign(static_cast<size_t>(width) * height, kCollisionWall);
    attributeMap.assign(static_cast<size_t>(width) * height, kAttributeUnloaded);

    // The spare blocks also cover an odd last cell: width 101 gives 53 blocks, and cell 100 falls
    // into block 50.
    halfWidth = width / 2 + 3;
    halfHeight = height / 2 + 3;
    visibilityMap.assign(static_cast<size_t>(halfWidth) * halfHeight, 0);
    sightMap.assign(static_cast<size_t>(halfWidth) * halfHeight, 0);
    // Sight never spreads out of the border blocks, so the sight flood stays inside the maps.
    for (int by = 0; by < halfHeight; ++by) {
        for (int bx = 0; bx < halfWidth; ++bx) {
            // Blocks one column on the left and three on the right: at width 100 these are block
            // columns 0 and 50 to 52. Rows follow the same pattern.
            if (by == 0 || bx == 0 || bx >= width / 2 || by >= height / 2) {
                sightMap[by * halfWidth + bx] = 1;
            }
        }
    }
}

void GridHandler::SetCellAttribute(int x, int y, uint8_t b) {
    if (!InCells(x, y)) {
        return;
    }
    attributeMap[y * width + x] = b;
    collisionMap[y * width + x] = (b & 3) == 1 ? kCollisionWall : kCollisionFree;
    // The order matters, as the second test overrides the first: b = 5 makes the cell a wall but
    // leaves its block open to sight. Four cells share a block, so the last one set with any of
    // these bits decides, and a cell with none of them leaves the block as it was.
    if ((b & 3) != 0) {
        SetSightAt(x >> 1, y >> 1, 1);
    }
    if ((b & 12) != 0) {
        SetSightAt(x >> 1, y >> 1, 0);
    }
}

void GridHandler::SetCollisionValueInRectangularRegion(int x, int y, int w, int h, short value) {
    const Span columns = Clip(x, w, width);
    const Span rows = Clip(y, h, height);
    for (int row = rows.begin; row < rows.end; ++row) {
        for (int column = columns.begin; column < columns.end; ++column) {
            collisionMap[row * width + column] = value;
        }
    }
}

int GridHandler::HasUnoccupiedTileExcludingTypeInRectangularRegion(int x, int y, int w, int h,
                                                                   int excluded) const {
    // Cells outside the map are walls, never objects.
    const Span columns = Clip(x, w, width);
    const Span rows = Clip(y, h, height);
    for (int row = rows.begin; row < rows.end; ++row) {
        for (int column = columns.begin; column < columns.end; ++column) {
            const int value = collisionMap[row * width + column];
            // Wall (-1) and free (-2) are both negative, so the sign alone singles out object ids.
            // A negative excluded value therefore excludes nothing.
            if (value >= 0 && value != excluded) {
                return value;
            }
        }
    }
    return -1;
}

int GridHandler::HasUnoccupiedTileInRectangularRegion(int x, int y, int w, int h) const {
    // Must come before the Whole test: Clip turns an empty region into {0, 0}, which at x = 5
    // would look cut off and be reported as a wall.
    if (w < 1 || h < 1) {
        return 0;
    }
    const Span columns = Clip(x, w, width);
    const Span rows = Clip(y, h, height);
    if (!columns.Whole(x, w) || !rows.Whole(y, h)) {
        return 1; // part of the region lies outside the map, which is all wall
    }
    for (int row = rows.begin; row < rows.end; ++row) {
        for (int column = columns.begin; column < columns.end; ++column) {
            if (collisionMap[row * width + column] == kCollisionWall) {
                return 1;
            }
        }
    }
    return 0;
}

int GridHandler::HasVisibleTileInRectangularRegion(int x, int y, int w, int h) const {
    // Cells outside the map are unseen; the blocks of the cells inside always exist.
    const Span columns = Clip(x, w, width);
    const Span rows = Clip(y, h, height);
    for (int row = rows.begin; row < rows.end; ++row) {
        for (int column = columns.begin; column < columns.end; ++column) {
            // Halving the cell position finds its block, so cells 6 and 7 share column 3.
            if (visibilityMap[(row >> 1) * halfWidth + (column >> 1)] != 0) {
                return 1;
            }
        }
    }
    return 0;
}

// An entry counts viewers: with two members seeing a block, one leaving takes it from 2 to 1 and
// it stays visible. Each subtraction needs an earlier addition, since 0 would wrap to 255 and read
// as seen. The return value is the same for a block outside the map.
int GridHandler::SetVisibilityAtPosition(int bx, int by, int seen) {
    const int change = seen != 0 ? 1 : -1;
    if (InBlocks(bx, by)) {
        uint8_t& entry = visibilityMap[by * halfWidth + bx];
        entry = static_cast<uint8_t>(entry + change);
    }
    return change;
}

uint8_t GridHandler::AttributeAt(int x, int y) const {
    return InCells(x, y) ? attributeMap[y * width + x] : kAttributeUnloaded;
}

// Answering 1 outside the map makes the surroundings opaque to callers that follow sight from
// block to block.
uint8_t GridHandler::SightAt(int bx, int by) const {
    return InBlocks(bx, by) ? sightMap[by * halfWidth + bx] : 1;
}

uint8_t GridHandler::VisibilityAt(int bx, int by) const {
    return InBlocks(bx, by) ? visibilityMap[by * halfWidth + bx] : 0;
}

void GridHandler::SetSightAt(int bx, int by, uint8_t value) {
    if (InBlocks(bx, by)) {
        sightMap[by * halfWidth + bx] = value;
    }
}
