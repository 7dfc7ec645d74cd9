// GridHandler: the four maps over a scene's cells (16 x 16 pixels) that every scene handler carries.
// Characters, fixtures and the path finder read and write them; the command object and the spell
// targeting read them. Coordinates are cell column x and row y; a region x, y, w, h covers columns
// x .. x+w-1 and rows y .. y+h-1. Cells outside the maps read as wall (collision), 5 (attribute), "blocks
// sight" (sight) and "unseen" (visibility); writes outside them are dropped.
#pragma once

#include <cstdint>
#include <vector>

class SceneClassCameraBase;

// Collision values.
constexpr int16_t kCollisionWall = -1;
constexpr int16_t kCollisionFree = -2;

class GridHandler {
public:
    // Largest width or height InitializeGridMaps accepts, in cells.
    static constexpr int kMaxGridSide = 4096;

    GridHandler(); // empty maps, as InitializeGridMaps(0, 0)
    GridHandler(const GridHandler&) = delete;
    GridHandler& operator=(const GridHandler&) = delete;
    virtual ~GridHandler() = default;

    // Sizes the maps: every cell a wall with attribute 5, nothing seen, sight blocked on the half-
    // resolution border. Called by the map loader with the map's size plus its border (one wall row and
    // column at the top and left, three at the bottom and right). A size below 0 or above kMaxGridSide is
    // refused with a diagnostic and leaves empty maps (all wall).
    void InitializeGridMaps(int width, int height);

    // Sets a cell from its attribute byte b as the map loader reads it: collision wall if (b & 3) = 1,
    // else free; the sight block of the cell blocks if (b & 3) is 1..3, but not if (b & 12) is nonzero.
    void SetCellAttribute(int x, int y, uint8_t b);

    int GetCollisionMapValueAtCoordindate(int x, int y) const {
        return InCells(x, y) ? collisionMap[y * width + x] : kCollisionWall;
    }
    // Writes value into every cell of the region (nothing if w < 1 or h < 1).
    void SetCollisionValueInRectangularRegion(int x, int y, int w, int h, short value);
    // The first object id (0 or more) of the region other than excluded, rows top to bottom and each row
    // left to right; -1 if there is none.
    int HasUnoccupiedTileExcludingTypeInRectangularRegion(int x, int y, int w, int h, int excluded) const;
    // 1 if any cell of the region is a wall, else 0.
    int HasUnoccupiedTileInRectangularRegion(int x, int y, int w, int h) const;
    // 1 if the party sees the block of any cell of the region, else 0.
    int HasVisibleTileInRectangularRegion(int x, int y, int w, int h) const;
    // Adds (seen != 0) or subtracts one party member's view to half-resolution block (bx, by), wrapping
    // at 8 bits; returns 1 or -1.
    int SetVisibilityAtPosition(int bx, int by, int seen);

    // Darkens the play area through the camera at depth -65525. Mode 0: the blocks the party does not
    // see. Other modes: everything but a 64 x 64-pixel window around the character whose top-left pixel
    // is (x, y). Called by the scene's drawing each drawn frame.
    void UpdateVisibilityRendering(unsigned x, unsigned y, SceneClassCameraBase* camera, int mode);

    // The collision map, row after row of Width() values, for the path finder's inner loop.
    const int16_t* CollisionCells() const { return collisionMap.data(); }
    int Width() const { return width; }
    int Height() const { return height; }
    uint8_t AttributeAt(int x, int y) const;
    // Half-resolution maps, addressed by block (bx = cell x >> 1, by = cell y >> 1).
    int HalfWidth() const { return halfWidth; }
    int HalfHeight() const { return halfHeight; }
    uint8_t SightAt(int bx, int by) const;
    uint8_t VisibilityAt(int bx, int by) const;
    void SetSightAt(int bx, int by, uint8_t value);

private:
    bool InCells(int x, int y) const {
        return static_cast<unsigned>(x) < static_cast<unsigned>(width) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(height);
    }
    bool InBlocks(int bx, int by) const {
        return static_cast<unsigned>(bx) < static_cast<unsigned>(halfWidth) &&
               static_cast<unsigned>(by) < static_cast<unsigned>(halfHeight);
    }
    void DarkenUnseenBlocks(SceneClassCameraBase* camera);
    void DarkenAroundCharacter(unsigned x, unsigned y, SceneClassCameraBase* camera);

    int32_t width = 0;
    int32_t height = 0;
    int32_t halfWidth = 0; // width / 2 + 3
    int32_t halfHeight = 0;
    std::vector<uint8_t> visibilityMap; // halfHeight x halfWidth
    std::vector<uint8_t> attributeMap;  // height x width
    std::vector<uint8_t> sightMap;      // halfHeight x halfWidth
    std::vector<int16_t> collisionMap;  // height x width
};
