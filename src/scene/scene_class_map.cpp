/*
 * Turns a map file into what the scene needs to show and walk on it, then draws the ground on
 * request. Build sets the scene's size, fills the tile cache and the scene's grids, decodes the
 * sprites and sorts their placements into buckets. Drawing scrolls the cache to the camera, copies
 * it row by row to the play area and hands the nearby background sprites to the camera. The cache,
 * its recorded column and row, and the pointers between placements and sprites must stay in step,
 * so a change of map goes through Build as a whole.
 */
#include "scene/scene_class_map.h"

#include <algorithm>
#include <cstdio>

#include "files/printable_text.h"
#include "graphics/game_window.h"
#include "graphics/map_file.h"
#include "graphics/pixel_format.h"
#include "graphics/play_area_window.h"
#include "graphics/resource_bytes.h"
#include "scene/camera_base.h"
#include "scene/messages.h"
#include "scene/scene_handler.h"

namespace {

// The map sits one cell in from the scene's top-left corner; the grids keep three more border cells on
// the right and bottom, the tile-number table seven.
constexpr int kBorder = 16;
constexpr int kGridExtraCells = 4;
constexpr int kTableExtraCells = 8;

} // namespace

// The scene is needed already here, before MsgAttach, because Build writes the map's size, grids
// and attributes into it.
SceneClassMap::SceneClassMap(const char* mapName, SceneHandler* owningScene) : scene(owningScene) {
    if (mapName == nullptr) {
        BuildEmpty();
        return;
    }
    LoadTmpFile(mapName);
}

SceneClassMap::~SceneClassMap() = default;

bool SceneClassMap::LoadTmpFile(const char* mapName) {
    const char* name = mapName != nullptr ? mapName : "";
    std::vector<uint8_t> bytes;
    if (!ReadWholeResource(name, bytes)) {
        std::fprintf(stderr, "map: %s: cannot be opened; the scene stays empty\n",
                     PrintableText(name).c_str());
        BuildEmpty();
        return false;
    }
    return LoadTmpBytes(bytes, name);
}

bool SceneClassMap::LoadTmpBytes(std::span<const uint8_t> bytes, const char* mapName) {
    MapFileData map;
    if (!ParseMapFile(bytes, mapName != nullptr ? mapName : "", map)) {
        BuildEmpty();
        return false;
    }
    Build(map);
    return true;
}

// A failed load takes the same path as a real map, so the cache and the bucket table are set up
// and Draw needs no special case.
void SceneClassMap::BuildEmpty() {
    Build(MapFileData{});
}

void SceneClassMap::Build(const MapFileData& map) {
    mapWidth = map.width;
    mapHeight = map.height;
    if (scene != nullptr) {
        // One border cell on either side: a map 100 cells wide makes a scene of 102 tiles.
        scene->mapPixelWidth = (mapWidth + 2) * kTileSide;
        scene->mapPixelHeight = (mapHeight + 2) * kTileSide;
    }

    tileImages.resize(map.tiles.size());
    std::transform(map.tiles.begin(), map.tiles.end(), tileImages.begin(),
                   [](uint16_t colour) { return static_cast<int16_t>(FileColorToPixel(colour)); });
    // SetTiles receives a pointer into tileImages, so after changing that vector it has to be
    // called again.
    tileCache.SetTiles(tileImages.data(), map.TileCount());
    tileCache.InitialiseTilemap(mapWidth + kTableExtraCells, mapHeight + kTableExtraCells);
    for (int row = 0; row < mapHeight; ++row) {
        for (int column = 0; column < mapWidth; ++column) {
            tileCache.SetTileNumber(column + 1, row + 1,
                                    map.tileNumbers[static_cast<size_t>(row) * mapWidth + column]);
        }
    }
    tileCache.BuildTileCache(kViewWidth, kViewHeight);
    // ScrollCacheTo draws only the difference from this recorded position, so it has to be reset
    // whenever the cache is rebuilt.
    cachedLeftColumn = 0;
    cachedTopRow = 0;

    if (scene != nullptr) {
        // The grids must exist before the attributes are stored; map cell (0, 0) becomes scene
        // cell (1, 1).
        scene->InitializeGridMaps(mapWidth + kGridExtraCells, mapHeight + kGridExtraCells);
        for (int row = 0; row < mapHeight; ++row) {
            for (int column = 0; column < mapWidth; ++column) {
                scene->SetCellAttribute(column + 1, row + 1,
                                        map.attributes[static_cast<size_t>(row) * mapWidth + column]);
            }
        }
    }
    // Placements copy raw pointers to the decoded sprites. BuildSprites frees the old ones, so
    // BuildPlacements has to follow it each time.
    BuildSprites(map);
    BuildPlacements(map);
}

void SceneClassMap::BuildSprites(const MapFileData& map) {
    solidSprites.clear();
    shadowSprites.clear();
    std::vector<uint8_t> indices;
    int16_t palette[256];
    for (const MapSprite& sprite : map.sprites) {
        for (size_t i = 0; i < 256; ++i) {
            palette[i] = static_cast<int16_t>(FileColorToPixel(sprite.palette[i]));
        }
        indices = sprite.indices;
        const bool hasShadow = std::find(indices.begin(), indices.end(), kMapShadowIndex) != indices.end();
        if (hasShadow) {
            // The shadow is decoded before its pixels are replaced by the transparent index; in
            // the other order it would be lost. The replacement keeps those pixels out of the
            // solid sprite.
            shadowSprites.emplace_back(DecodeShadowSprite(indices.data(), sprite.width, sprite.height,
                                                          kMapShadowIndex, 0, sprite.x, sprite.y));
            std::replace(indices.begin(), indices.end(), kMapShadowIndex, kMapTransparentIndex);
        } else {
            // A null entry keeps both lists in step, since a placement uses one sprite number for
            // both.
            shadowSprites.emplace_back(nullptr);
        }
        solidSprites.emplace_back(DecodeSolidSprite(indices.data(), sprite.width, sprite.height,
                                                    kMapTransparentIndex, palette, sprite.x, sprite.y));
    }
    // This makes the solid list one entry longer than the shadow list.
    solidSprites.emplace_back(nullptr);
}

void SceneClassMap::BuildPlacements(const MapFileData& map) {
    const int pixelWidth = (mapWidth + 2) * kTileSide;
    const int pixelHeight = (mapHeight + 2) * kTileSide;
    bucketColumns = (pixelWidth >> kBucketShift) + 4;
    bucketRows = (pixelHeight >> kBucketShift) + 4;
    buckets.assign(static_cast<size_t>(bucketColumns) * bucketRows, nullptr);
    placements.clear();
    placements.reserve(map.placements.size());
    for (const MapPlacement& source : map.placements) {
        // ParseMapFile has dropped placements whose sprite does not exist.
        const size_t sprite = static_cast<size_t>(source.sprite);
        // The position includes the border but the depth does not: a source y of 100 is drawn at
        // 116, with a depth of 100 plus the layer's offset.
        placements.push_back(Placement{source.x + kBorder, source.y + kBorder,
                                       source.y + PlacementDepthOffset(source.layer),
                                       solidSprites[sprite].get(), shadowSprites[sprite].get(), nullptr});
    }
    // Linking waits until the vector is complete, because the buckets and the next fields point
    // into it; adding a placement later could move the elements and break the chains.
    for (Placement& placement : placements) {
        // A sprite placed beyond the scene is kept in the nearest bucket, so it still shows where it
        // reaches into the view.
        const int bx = std::clamp(placement.x >> kBucketShift, 0, bucketColumns - 1);
        const int by = std::clamp(placement.y >> kBucketShift, 0, bucketRows - 1);
        Placement*& head = buckets[static_cast<size_t>(by) * bucketColumns + bx];
        // New entries go in front, so placements A, B and C of one bucket are visited as C, B, A.
        placement.next = head;
        head = &placement;
    }
}

const SceneClassMap::Placement* SceneClassMap::BucketHead(int bx, int by) const {
    // Lets the drawing loops run past the right and bottom edges of the map without checks of
    // their own.
    if (bx < 0 || by < 0 || bx >= bucketColumns || by >= bucketRows) {
        return nullptr;
    }
    return buckets[static_cast<size_t>(by) * bucketColumns + bx];
}

void SceneClassMap::primarySwitchSingleParam(int code, long long p1, long long) {
    if (code == MsgAttach) {
        owner = reinterpret_cast<GameWindowBase*>(p1);
        // Only the pointer changes here: the size and grids were written to the scene that Build
        // knew, and a different owner does not receive them.
        scene = dynamic_cast<SceneHandler*>(owner);
        if (owner != nullptr) {
            owner->primarySwitchSingleParam(MsgRegisterDrawable, reinterpret_cast<long long>(this), 1);
        }
    } else if (code == MsgDraw) {
        Draw();
    }
}

void SceneClassMap::ScrollCacheTo(int cx, int cy) {
    const int tx = cx >> 4;
    const int ty = cy >> 4;
    const int columns = tileCache.Columns();
    const int rows = tileCache.Rows();
    // A camera more than a cache width away redraws the whole cache once (plus one column or row),
    // not every column or row it passed.
    if (cachedLeftColumn < tx && tx - cachedLeftColumn > columns + 1) {
        cachedLeftColumn = tx - (columns + 1);
    }
    while (cachedLeftColumn < tx) {
        tileCache.ScrollLeft(cachedLeftColumn + columns, cachedTopRow);
        ++cachedLeftColumn;
    }
    // Moving left, from column 100 to 10 with 42 columns, jumps to 52 and draws columns 51 down to
    // 10.
    if (cachedLeftColumn > tx && cachedLeftColumn - tx > columns) {
        cachedLeftColumn = tx + columns;
    }
    while (cachedLeftColumn > tx) {
        tileCache.ScrollLeft(cachedLeftColumn - 1, cachedTopRow);
        --cachedLeftColumn;
    }
    // Rows come after columns, so they are drawn from the final left column and fill the corner
    // that a diagonal move uncovers.
    if (cachedTopRow < ty && ty - cachedTopRow > rows + 1) {
        cachedTopRow = ty - (rows + 1);
    }
    while (cachedTopRow < ty) {
        tileCache.ScrollUpDown(cachedLeftColumn, cachedTopRow + rows);
        ++cachedTopRow;
    }
    if (cachedTopRow > ty && cachedTopRow - ty > rows) {
        cachedTopRow = ty + rows;
    }
    while (cachedTopRow > ty) {
        tileCache.ScrollUpDown(cachedLeftColumn, cachedTopRow - 1);
        --cachedTopRow;
    }
    // Taken from the pixel position, not the tile, which gives smooth scrolling within a tile.
    tileCache.viewOffset = Tilemap::PixelRingPosition(cx, cy);
}

void SceneClassMap::Draw() {
    SceneClassCameraBase* camera = scene != nullptr ? scene->Camera() : nullptr;
    if (camera == nullptr) {
        return;
    }
    const int cx = camera->x;
    const int cy = camera->y;
    ScrollCacheTo(cx, cy);
    if (GameWindowRightSide != nullptr) {
        for (int j = 0; j < kViewHeight; ++j) {
            // Successive view rows lie one stride apart in the ring, and the mask wraps the start
            // back to its beginning; this works only while kRingPixels is a power of two.
            const int start = (tileCache.viewOffset + Tilemap::kRingStride * j) & (Tilemap::kRingPixels - 1);
            GameWindowRightSide->RenderClippedRectangle(0, j, tileCache.RingAt(start), kViewWidth, 1, 0);
        }
    }
    DrawBackgroundSprites(camera, cx, cy);
}

void SceneClassMap::DrawBackgroundSprites(SceneClassCameraBase* camera, int cx, int cy) const {
    constexpr int kBucketSide = 1 << kBucketShift;
    // Buckets are chosen by a sprite's anchor point, so the walk begins 256 pixels before the view
    // to catch sprites reaching into it. Starting at 0 loses nothing, as placements left of or
    // above the scene are kept in the first column or row.
    for (int y = std::max(cy - 256, 0); y <= cy + 864; y += kBucketSide) {
        for (int x = std::max(cx - 256, 0); x <= cx + 879; x += kBucketSide) {
            for (const Placement* p = BucketHead(x >> kBucketShift, y >> kBucketShift); p != nullptr;
                 p = p->next) {
                camera->DrawSprite(p->x, p->y, p->solid, p->depth);
                if (p->shadow != nullptr) {
                    // The shadow's depth is the negated y, so one at y = 116 gets -116, apart from
                    // the depth of its solid part.
                    camera->DrawSprite(p->x, p->y, p->shadow, -p->y);
                }
            }
        }
    }
}
