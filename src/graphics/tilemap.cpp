#include "graphics/tilemap.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "graphics/map_file.h"

namespace {

const std::array<int16_t, kTilePixels> kBlackTile{};

// The ring's size is a power of two, so the mask is a modulo that also maps negative positions into it.
int RingModulo(int64_t position) {
    return static_cast<int>(position & (Tilemap::kRingPixels - 1));
}

} // namespace

void Tilemap::InitialiseTilemap(int columnCount, int rowCount) {
    tableColumns = std::max(columnCount, 0);
    tableRows = std::max(rowCount, 0);
    tileNumbers.assign(static_cast<size_t>(tableColumns) * static_cast<size_t>(tableRows), 0);
}

void Tilemap::SetTileNumber(int column, int row, int tile) {
    if (column >= 0 && column < tableColumns && row >= 0 && row < tableRows) {
        tileNumbers[static_cast<size_t>(row) * static_cast<size_t>(tableColumns) + column] =
            static_cast<int16_t>(tile);
    }
}

int Tilemap::TileNumberAt(int column, int row) const {
    if (column < 0 || column >= tableColumns || row < 0 || row >= tableRows) {
        return 0;
    }
    return tileNumbers[static_cast<size_t>(row) * static_cast<size_t>(tableColumns) + column];
}

void Tilemap::SetTiles(const int16_t* tileImages, int count) {
    tiles = tileImages;
    tileCount = tileImages != nullptr ? std::max(count, 0) : 0;
}

const int16_t* Tilemap::TilePixels(int tile) const {
    if (tileCount == 0) {
        return kBlackTile.data();
    }
    if (tile < 0 || tile >= tileCount) {
        tile = 0;
    }
    return tiles + static_cast<ptrdiff_t>(tile) * kTilePixels;
}

int Tilemap::TileRingPosition(int column, int row) {
    return RingModulo((static_cast<int64_t>(column) + static_cast<int64_t>(kRingStride) * row) * kTileSide);
}

int Tilemap::PixelRingPosition(int px, int py) {
    return RingModulo(static_cast<int64_t>(px) + static_cast<int64_t>(kRingStride) * py);
}

void Tilemap::BuildTileCache(unsigned viewWidth, int viewHeight) {
    // One more tile than the view needs each way, so a view that is not tile-aligned is still covered;
    // never more than the ring holds.
    const int needColumns = static_cast<int>(std::min(viewWidth, 4096u) + kTileSide - 1) / kTileSide + 1;
    const int needRows = (std::clamp(viewHeight, 0, 4096) + kTileSide - 1) / kTileSide + 1;
    columns = std::min(needColumns, kRingTileColumns);
    rows = std::min(needRows, kRingTileRows);
    cache.assign(kRingPixels + kRingExtraPixels, 0);
    for (int row = 0; row < rows; ++row) {
        ScrollUpDown(0, row);
    }
}

void Tilemap::ScrollLeft(int column, int topRow) {
    for (int j = 0; j < rows; ++j) {
        ScrollRight(TileRingPosition(column, topRow + j), TileNumberAt(column, topRow + j));
    }
}

void Tilemap::ScrollUpDown(int leftColumn, int row) {
    for (int i = 0; i < columns; ++i) {
        ScrollRight(TileRingPosition(leftColumn + i, row), TileNumberAt(leftColumn + i, row));
    }
}

void Tilemap::ScrollRight(int ringPosition, int tile) {
    if (cache.empty()) {
        return;
    }
    const int16_t* source = TilePixels(tile);
    const size_t rowBytes = kTileSide * sizeof(int16_t);
    // Tiles start on multiples of 16 and the ring is a multiple of 16 long, so a tile row never wraps.
    const int position = RingModulo(ringPosition) & ~(kTileSide - 1);
    for (int k = 0; k < kTileSide; ++k) {
        const int at = RingModulo(static_cast<int64_t>(position) + static_cast<int64_t>(kRingStride) * k);
        std::memcpy(cache.data() + at, source + k * kTileSide, rowBytes);
        if (at < kRingExtraPixels) {
            std::memcpy(cache.data() + kRingPixels + at, source + k * kTileSide, rowBytes);
        }
    }
}
