/*
 * Feeds encoded map data to a map object attached to a bare scene and checks the scene's size and
 * walls, the ground pixels, the placed sprites and the drawing. A ground check scrolls the map's
 * ring cache to a camera position and compares the view with the pixels worked out from the same
 * map data. The cache lives on between such checks, so their order within a test matters: each
 * scrolls from where the last one stopped. For drawing, a camera that records its calls stands in
 * for the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/game_window.h"
#include "graphics/map_file.h"
#include "graphics/pixel_format.h"
#include "graphics/play_area_window.h"
#include "map_fixtures.h"
#include "scene/camera_base.h"
#include "scene/messages.h"
#include "scene/scene_class_map.h"
#include "scene/scene_handler.h"

namespace {

// Keeps the arguments of a sprite draw instead of drawing. It stores the sprite's pointer, not a
// copy, so the map it came from has to outlive the use of the list.
class RecordingCamera : public SceneClassCameraBase {
public:
    void DrawSprite(int px, int py, ImageVectorWithHeader* sprite, int depth) override {
        drawn.push_back({px, py, sprite, depth});
    }
    struct Draw {
        int x, y;
        ImageVectorWithHeader* sprite;
        int depth;
    };
    std::vector<Draw> drawn;
};

class MapTest : public testing::Test {
protected:
    // The format is shared state outside the fixture, so TearDown has to put it back. It is set
    // before a map is loaded because the ground is cached as 16-bit pixels: five bits of red, six
    // of green, five of blue.
    void SetUp() override { DerivePixelFormat(0xF800, 0x07E0, 0x001F); }
    void TearDown() override { ResetPixelFormat(); }

    // Builds a map object for `data` in `scene`.
    std::unique_ptr<SceneClassMap> Load(const MapFileData& data) {
        auto map = std::make_unique<SceneClassMap>(nullptr, nullptr);
        // The scene is cast to its GameWindowBase before it becomes a number, because a pointer
        // sent through an integer has to be read back as the type it had.
        map->primarySwitchSingleParam(MsgAttach,
                                      reinterpret_cast<long long>(static_cast<GameWindowBase*>(&scene)), 0);
        EXPECT_TRUE(map->LoadTmpBytes(EncodeMapFile(data), "test.tmp"));
        return map;
    }

    // Scrolls the cache to the camera and compares every pixel of the 495 x 480 view, read from the ring as
    // the ground drawing reads it, with the map's own tiles.
    static void ExpectViewShows(SceneClassMap& map, const MapFileData& data, int cx, int cy) {
        map.ScrollCacheTo(cx, cy);
        const Tilemap& cache = map.TileCache();
        int mismatches = 0;
        for (int j = 0; j < 480; ++j) {
            // A ring row is 512 pixels long and the start wraps at the ring's end, but the 495
            // pixels read from it do not: a row that begins close to the end runs on past it,
            // where the ring's beginning is repeated.
            const int start = (cache.viewOffset + 512 * j) % Tilemap::kRingPixels;
            const int16_t* row = cache.RingAt(start);
            for (int i = 0; i < 495; ++i) {
                const int16_t expected = ExpectedGroundPixel(data, cx + i, cy + j);
                if (row[i] != expected && mismatches++ < 3) {
                    ADD_FAILURE() << "camera (" << cx << ", " << cy << ") view pixel (" << i << ", " << j
                                  << "): " << row[i] << " instead of " << expected;
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << "camera (" << cx << ", " << cy << ")";
    }

    SceneHandler scene{"test"};
};

TEST_F(MapTest, SmallMapSetsTheSceneAndShowsTileZeroAroundIt) {
    MapFileData data = MakeTestMap(10, 10, 4);
    data.attributes[0] = 1;   // file cell (0, 0): wall
    data.attributes[1] = 2;   // (1, 0): free, blocks sight
    data.tileNumbers[5] = 4;  // beyond the tile count
    data.tileNumbers[6] = -2; // negative
    auto map = Load(data);
    // (10 + 2) * 16: a border one cell wide surrounds the map, so file cell (0, 0) becomes scene
    // cell (1, 1).
    EXPECT_EQ(scene.mapPixelWidth, 192);
    EXPECT_EQ(scene.mapPixelHeight, 192);
    EXPECT_EQ(scene.Width(), 14);
    EXPECT_EQ(scene.Height(), 14);
    EXPECT_EQ(scene.GetCollisionMapValueAtCoordindate(1, 1), kCollisionWall);
    EXPECT_EQ(scene.GetCollisionMapValueAtCoordindate(2, 1), kCollisionFree);
    EXPECT_EQ(scene.GetCollisionMapValueAtCoordindate(10, 10), kCollisionFree);
    EXPECT_EQ(scene.GetCollisionMapValueAtCoordindate(0, 5), kCollisionWall);  // border
    EXPECT_EQ(scene.GetCollisionMapValueAtCoordindate(11, 5), kCollisionWall); // border
    EXPECT_EQ(scene.AttributeAt(2, 1), 2);
    // The cache reaches 32 x 31 tiles, far past the 18 x 18 table of this map: all of that is tile 0.
    ExpectViewShows(*map, data, 0, 0);
    ExpectViewShows(*map, data, 16, 0);
    ExpectViewShows(*map, data, 100, 77);
}

TEST_F(MapTest, ScrollingOneColumnMovesTheCacheByOneAndBack) {
    const MapFileData data = MakeTestMap(120, 90, 7);
    auto map = Load(data);
    ExpectViewShows(*map, data, 0, 0);
    ExpectViewShows(*map, data, 16, 0);
    EXPECT_EQ(map->CachedLeftColumn(), 1);
    ExpectViewShows(*map, data, 0, 0);
    EXPECT_EQ(map->CachedLeftColumn(), 0);
    ExpectViewShows(*map, data, 5, 37);
    // 37 / 16 is 2 and, for the next view, 21 / 16 is 1: the cache's top row is the one that holds
    // the camera's first pixel row.
    EXPECT_EQ(map->CachedTopRow(), 2);
    ExpectViewShows(*map, data, 5, 21);
    EXPECT_EQ(map->CachedTopRow(), 1);
}

TEST_F(MapTest, FarJumpsRedrawTheCacheOnceAndShowTheRightGround) {
    const MapFileData data = MakeTestMap(200, 200, 5);
    auto map = Load(data);
    ExpectViewShows(*map, data, 0, 0);
    // A jump of 125 columns is wider than the cache's 32, so nothing already drawn can be kept.
    ExpectViewShows(*map, data, 2000, 0);
    EXPECT_EQ(map->CachedLeftColumn(), 125);
    ExpectViewShows(*map, data, 2000, 2500);
    ExpectViewShows(*map, data, 30, 1200);
    ExpectViewShows(*map, data, 31, 8);
    EXPECT_EQ(map->CachedLeftColumn(), 1);
    EXPECT_EQ(map->CachedTopRow(), 0);
}

TEST_F(MapTest, ViewRowsAreReadAcrossTheRingsEnd) {
    const MapFileData data = MakeTestMap(100, 80, 6);
    auto map = Load(data);
    // With x 500 every view row starts 500 pixels into a ring row; the view row at scene row 511 starts
    // in the last 495 pixels of the ring and continues in the mirror after its end.
    ExpectViewShows(*map, data, 250, 0);
    ExpectViewShows(*map, data, 500, 100);
    // With the camera at y 100, view row 411 is scene row 511. The check proves that the case
    // occurs; without it the test could pass without reading past the end.
    EXPECT_GT((map->TileCache().viewOffset + 512 * 411) % Tilemap::kRingPixels, Tilemap::kRingPixels - 495);
    ExpectViewShows(*map, data, 508, 300);
    ExpectViewShows(*map, data, 490, 40);
}

TEST_F(MapTest, WanderingCameraAlwaysSeesItsGround) {
    const MapFileData data = MakeTestMap(150, 130, 9);
    auto map = Load(data);
    const int steps[][2] = {{16, 0},     {3, 5},    {-7, 200}, {600, -50}, {-16, -16},   {1, 1},
                            {-500, 700}, {17, -33}, {-80, 0},  {0, -900},  {1300, 1300}, {-2000, -2000}};
    int cx = 0;
    int cy = 0;
    for (const auto& step : steps) {
        // Clamping stops the walk at the scene's upper and left edges: from (34, 807) the step (0,
        // -900) gives (34, 0), and the last step ends at (0, 0).
        cx = std::max(cx + step[0], 0);
        cy = std::max(cy + step[1], 0);
        ExpectViewShows(*map, data, cx, cy);
    }
}

TEST_F(MapTest, PlacementsGetTheirDepthBucketAndShadow) {
    MapFileData data = MakeTestMap(40, 40, 2);
    MapSprite shaded = MakeTestSprite(4, 4, 2, 3, 9);
    shaded.indices[5] = 1;
    data.sprites.push_back(shaded);
    data.sprites.push_back(MakeTestSprite(2, 2, 0, 0, 4));
    data.placements.push_back({30, 100, 1, 0});
    data.placements.push_back({300, 500, 0, 1});
    data.placements.push_back({-40, -40, 2, 1});
    auto map = Load(data);
    const auto& placements = map->Placements();
    ASSERT_EQ(placements.size(), 3u);
    EXPECT_EQ(placements[0].x, 46);
    EXPECT_EQ(placements[0].y, 116);
    // The third number of a placement picks what is added to its scene y for the depth: 480 for 1
    // (116 + 480), -16 for 0 (516 - 16) and 944 for 2 (-24 + 944).
    EXPECT_EQ(placements[0].depth, 596);
    ASSERT_NE(placements[0].shadow, nullptr);
    EXPECT_EQ(placements[1].depth, 500);
    EXPECT_EQ(placements[1].shadow, nullptr);
    EXPECT_EQ(placements[2].depth, 920);
    EXPECT_EQ(map->BucketColumns(), (672 >> 8) + 4);
    // Buckets are 256 pixels wide and high, so (316, 516) falls into column 1, row 2. In bucket
    // (0, 0) the later placement stands at the head, in front of the earlier one.
    EXPECT_EQ(map->BucketHead(0, 0), &placements[2]); // off the scene: kept in the nearest bucket
    EXPECT_EQ(map->BucketHead(0, 0)->next, &placements[0]);
    EXPECT_EQ(map->BucketHead(1, 2), &placements[1]);
}

TEST_F(MapTest, DrawingSendsTheGroundAndTheSpritesNearTheCamera) {
    MapFileData data = MakeTestMap(150, 150, 3);
    MapSprite shaded = MakeTestSprite(3, 3, 1, 1, 5);
    shaded.indices[0] = 1;
    data.sprites.push_back(shaded);
    data.placements.push_back({84, 84, 0, 0});   // scene (100, 100)
    data.placements.push_back({1500, 84, 0, 0}); // far to the right
    auto map = Load(data);
    EXPECT_EQ(scene.DrawingBuckets()->AlwaysDrawnHead(), map.get());

    RecordingCamera camera;
    camera.x = 40;
    camera.y = 24;
    scene.primarySwitchSingleParam(MsgSetSceneRole, 2, reinterpret_cast<long long>(&camera));
    GameWindow window(145, 0, 495, 480);
    GameWindowRightSide = &window;
    window.PrepareRenderArrays();
    scene.primarySwitchSingleParam(MsgDraw, 0, 0);
    // The window is local to the test, so the global pointer has to be cleared before it is left
    // dangling.
    GameWindowRightSide = nullptr;

    const Tilemap& cache = map->TileCache();
    for (int j : {0, 1, 250, 479}) {
        const RenderSpan* span = window.OpaqueRow(j);
        ASSERT_NE(span, nullptr);
        EXPECT_EQ(span->x0, 0);
        EXPECT_EQ(span->x1, 495);
        EXPECT_EQ(span->depth, 0);
        // The span points into the ring itself instead of a copy, so its pixels hold good only
        // until the cache scrolls again.
        EXPECT_EQ(span->source, cache.RingAt((cache.viewOffset + 512 * j) % Tilemap::kRingPixels)) << j;
    }
    ASSERT_EQ(camera.drawn.size(), 2u);
    EXPECT_EQ(camera.drawn[0].x, 100);
    EXPECT_EQ(camera.drawn[0].y, 100);
    EXPECT_EQ(camera.drawn[0].depth, 84);
    EXPECT_EQ(camera.drawn[1].sprite, map->Placements()[0].shadow);
    EXPECT_EQ(camera.drawn[1].depth, -100);
}

TEST_F(MapTest, UnusableMapLeavesAnEmptySceneOfWalls) {
    std::vector<uint8_t> bytes = EncodeMapFile(MakeTestMap(30, 30, 2));
    bytes.resize(bytes.size() / 2);
    auto map = std::make_unique<SceneClassMap>(nullptr, nullptr);
    map->primarySwitchSingleParam(MsgAttach,
                                  reinterpret_cast<long long>(static_cast<GameWindowBase*>(&scene)), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(map->LoadTmpBytes(bytes, "broken.tmp"));
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("map: broken.tmp: ", 0), 0u);
    // Two border cells of 16 pixels are what remains of the scene, around a map of no cells.
    EXPECT_EQ(scene.mapPixelWidth, 32);
    EXPECT_EQ(scene.mapPixelHeight, 32);
    for (int y = 0; y < scene.Height(); ++y) {
        for (int x = 0; x < scene.Width(); ++x) {
            EXPECT_EQ(scene.GetCollisionMapValueAtCoordindate(x, y), kCollisionWall);
        }
    }
    EXPECT_TRUE(map->Placements().empty());
    ExpectViewShows(*map, MapFileData{}, 0, 0); // black
    ExpectViewShows(*map, MapFileData{}, 900, 900);
}

TEST_F(MapTest, MissingMapFileIsReportedAndLeavesAnEmptyScene) {
    testing::internal::CaptureStderr();
    // Given a name and a scene, the constructor loads the file itself, so the capture has to start
    // before the map is made.
    SceneClassMap map("no-such-map.tmp", &scene);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("map: no-such-map.tmp: "), std::string::npos);
    EXPECT_EQ(scene.mapPixelWidth, 32);
    EXPECT_EQ(scene.GetCollisionMapValueAtCoordindate(1, 1), kCollisionWall);
}

} // namespace
