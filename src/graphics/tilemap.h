// Tilemap: the scrolling cache of the ground that a map object draws from. The visible tiles live in a ring
// of 512 x 512 pixels in which scene pixel (px, py) sits at (px + 512 py) mod 0x40000, so a view row of
// 495 pixels is one contiguous run (the 512 pixels after the ring's end mirror its first 512, for the runs
// that cross the end). Moving the camera writes only the columns and rows of tiles that come into view.
// Owned by the map object (SceneClassMap), which fills it when the map loads and scrolls it every draw.
#pragma once

#include <cstdint>
#include <vector>

class Tilemap {
public:
    static constexpr int kRingStride = 512;      // ring pixels from one scene row to the next
    static constexpr int kRingPixels = 0x40000;  // 512 x 512
    static constexpr int kRingExtraPixels = 512; // mirror of ring positions 0 .. 511
    static constexpr int kRingTileColumns = 32;  // tiles across the ring
    static constexpr int kRingTileRows = 32;     // tiles down the ring

    Tilemap() = default;
    Tilemap(const Tilemap&) = delete;
    Tilemap& operator=(const Tilemap&) = delete;
    virtual ~Tilemap() = default;

    // Allocates the tile-number table, rows lists of columns entries, all 0. Called by the map loader with
    // the map's size plus 8 (the map's cells go to rows and columns 1 .. size).
    void InitialiseTilemap(int columns, int rows);
    void SetTileNumber(int column, int row, int tile);
    // The tile number of a table cell; 0 for every cell outside the table.
    int TileNumberAt(int column, int row) const;

    // The tile images the cache copies from: tileCount tiles of 16 x 16 display pixels, row by row. The
    // caller keeps them alive. A tile number that names no tile draws tile 0; with no tiles at all the
    // ground is black.
    void SetTiles(const int16_t* tiles, int tileCount);

    // Sizes the cache for a view (the map calls it with 495 x 480: 32 tile columns, 31 tile rows) and
    // fills it with table columns 0 .. 31 and rows 0 .. 30.
    void BuildTileCache(unsigned viewWidth, int viewHeight);

    // Writes table column `column` from row topRow downward, one tile per cached row.
    void ScrollLeft(int column, int topRow);
    // Writes table row `row` from column leftColumn rightward, one tile per cached column.
    void ScrollUpDown(int leftColumn, int row);
    // Writes one tile (by tile number) with its top-left pixel at a ring position; its 16 rows go 512 ring
    // pixels apart, and what lands on positions 0 .. 511 also goes to the mirror after the ring's end.
    void ScrollRight(int ringPosition, int tile);

    // The ring position of table cell (column, row)'s top-left pixel.
    static int TileRingPosition(int column, int row);
    // The ring position of scene pixel (px, py).
    static int PixelRingPosition(int px, int py);

    // Ring pixel at a position; positions from kRingPixels - 512 onward may be read 495 pixels on (the
    // mirror holds the continuation). Valid after BuildTileCache.
    const int16_t* RingAt(int position) const { return cache.data() + position; }

    int Columns() const { return columns; }
    int Rows() const { return rows; }

    // The cache position of the view's top-left pixel; set by the map each draw.
    int viewOffset = 0;

private:
    const int16_t* TilePixels(int tile) const;

    int columns = 0;
    int rows = 0;
    std::vector<int16_t> cache; // kRingPixels + kRingExtraPixels
    const int16_t* tiles = nullptr;
    int tileCount = 0;
    int tableColumns = 0;
    int tableRows = 0;
    std::vector<int16_t> tileNumbers; // tableRows x tableColumns
};
