// SceneClassMap: the ground of a scene. Loads a ".tmp" map file, sets its scene's size and grid maps from
// it, keeps the visible tiles in a scrolling Tilemap cache and, whenever the scene draws, brings the
// cache to the camera and draws the ground and the background sprites near the camera into the play
// area. Created by the scene loader for the scene file's "map" keyword, stored in and deleted by its scene.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "graphics/sprite_image.h"
#include "graphics/tilemap.h"
#include "scene/game_window_base.h"

class SceneHandler;
class SceneClassCameraBase;
struct MapFileData;

class SceneClassMap : public GameWindowBase {
public:
    static constexpr int kViewWidth = 495;
    static constexpr int kViewHeight = 480;
    static constexpr int kBucketShift = 8; // background sprites are found through 256-pixel buckets

    // Loads the map named mapName into the scene `scene` (which may be null for a map read on its own,
    // by the content tool). A map that cannot be read leaves its scene empty: 32 x 32 pixels of wall. A
    // null name starts empty without reading anything, for a map then given its bytes (LoadTmpBytes).
    SceneClassMap(const char* mapName, SceneHandler* scene);
    ~SceneClassMap() override;

    // MsgAttach: the new owner (a scene) is stored and asked to draw this object every frame. MsgDraw:
    // brings the cache to the owner's camera and draws the ground and the background sprites.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    // Reads the map from the resource lookup; false (with a line on standard error) when it is missing or
    // unusable. Called by the constructor.
    bool LoadTmpFile(const char* mapName);
    // The same from bytes already in memory (the content tool and tests).
    bool LoadTmpBytes(std::span<const uint8_t> bytes, const char* mapName);

    // Brings the cache to the camera's tile position (camera pixel (cx, cy) is the view's top-left).
    void ScrollCacheTo(int cx, int cy);

    struct Placement {
        int x; // scene pixel of the sprite's reference point (file position + 16)
        int y;
        int depth; // file y + the layer's offset
        ImageVectorWithHeader* solid;
        ImageVectorWithHeader* shadow; // null for a sprite without shadow pixels
        Placement* next;               // next placement in the same bucket
    };

    const Tilemap& TileCache() const { return tileCache; }
    int CachedLeftColumn() const { return cachedLeftColumn; }
    int CachedTopRow() const { return cachedTopRow; }
    int MapWidth() const { return mapWidth; }   // cells, without the border
    int MapHeight() const { return mapHeight; } // cells
    const std::vector<Placement>& Placements() const { return placements; }
    // The first placement of the bucket of 256-pixel column bx and row by; null outside the grid.
    const Placement* BucketHead(int bx, int by) const;
    int BucketColumns() const { return bucketColumns; }
    int BucketRows() const { return bucketRows; }
    // Draws the background sprites of the buckets near camera pixel (cx, cy) through the camera.
    void DrawBackgroundSprites(SceneClassCameraBase* camera, int cx, int cy) const;

private:
    struct SpriteDeleter {
        void operator()(ImageVectorWithHeader* sprite) const { FreeSprite(sprite); }
    };
    using SpritePtr = std::unique_ptr<ImageVectorWithHeader, SpriteDeleter>;

    void Build(const MapFileData& map);
    void BuildEmpty();
    void BuildSprites(const MapFileData& map);
    void BuildPlacements(const MapFileData& map);
    void Draw();

    SceneHandler* scene = nullptr;
    int mapWidth = 0;
    int mapHeight = 0;
    std::vector<int16_t> tileImages; // display pixels
    Tilemap tileCache;
    std::vector<SpritePtr> solidSprites; // S + 1, the last null
    std::vector<SpritePtr> shadowSprites;
    std::vector<Placement> placements;
    std::vector<Placement*> buckets; // bucketRows x bucketColumns heads
    int bucketColumns = 0;
    int bucketRows = 0;
    int cachedLeftColumn = 0;
    int cachedTopRow = 0;
};
