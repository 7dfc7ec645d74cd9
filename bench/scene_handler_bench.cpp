// A scene of 400 objects: the cost of one MsgTick and one MsgDraw dispatch together (the goal is under
// 0.5 ms), and the map object's ground drawing for a still camera, a one-column scroll and a far jump.
#include <benchmark/benchmark.h>

#include <vector>

#include "graphics/game_window.h"
#include "graphics/map_file.h"
#include "graphics/pixel_format.h"
#include "graphics/play_area_window.h"
#include "scene/camera_base.h"
#include "scene/messages.h"
#include "scene/scene_class_map.h"
#include "scene/scene_handler.h"

namespace {

// A scene object with the usual per-tick work of a walker: it moves a pixel and re-files itself in the
// buckets, and counts its draws.
class Walker : public GameWindowBase {
public:
    Walker(int x, int y, int dx) : x(x), y(y), dx(dx) {}
    void primarySwitchSingleParam(int code, long long p1, long long) override {
        if (code == MsgAttach) {
            owner = reinterpret_cast<GameWindowBase*>(p1);
            UpdateObjectOnGrid(x, y);
            owner->primarySwitchSingleParam(MsgRegisterDrawable, reinterpret_cast<long long>(this), 0);
        } else if (code == MsgTick) {
            x += dx;
            if (x < 0 || x > 4000) {
                dx = -dx;
            }
            UpdateObjectOnGrid(x, y);
        } else if (code == MsgDraw) {
            benchmark::DoNotOptimize(++draws);
        }
    }
    int x, y, dx;
    int draws = 0;
};

void BM_SceneTickAndDraw400(benchmark::State& state) {
    SceneHandler scene("bench");
    SceneClassCameraBase camera;
    camera.x = 1500;
    camera.y = 1500;
    scene.primarySwitchSingleParam(MsgSetSceneRole, 2, reinterpret_cast<long long>(&camera));
    for (int i = 0; i < 400; ++i) {
        // Spread over 4096 x 4096 pixels, a quarter of them near the camera.
        const int x = i % 4 == 0 ? 1400 + (i * 37) % 700 : (i * 971) % 4000;
        const int y = i % 4 == 0 ? 1400 + (i * 53) % 600 : (i * 613) % 4000;
        scene.StoreAndInitializeObject(new Walker(x, y, i % 3 - 1));
    }
    for (auto _ : state) {
        scene.primarySwitchSingleParam(MsgTick, 0, 0);
        scene.primarySwitchSingleParam(MsgDraw, 0, 0);
    }
}
BENCHMARK(BM_SceneTickAndDraw400)->Unit(benchmark::kMicrosecond);

MapFileData BenchMap() {
    MapFileData map;
    map.width = 200;
    map.height = 200;
    map.tiles.resize(8 * kTilePixels);
    for (size_t i = 0; i < map.tiles.size(); ++i) {
        map.tiles[i] = static_cast<uint16_t>(i * 31);
    }
    for (int i = 0; i < map.width * map.height; ++i) {
        map.tileNumbers.push_back(static_cast<int16_t>(i % 7));
        map.attributes.push_back(0);
    }
    return map;
}

// Draws the map with the camera moved by `step` pixels to the right every frame (0: a still camera).
void GroundDrawing(benchmark::State& state, int step) {
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    SceneHandler scene("bench");
    auto* map = new SceneClassMap(nullptr, nullptr);
    scene.StoreAndInitializeObject(map);
    map->LoadTmpBytes(EncodeMapFile(BenchMap()), "bench.tmp");
    SceneClassCameraBase camera;
    scene.primarySwitchSingleParam(MsgSetSceneRole, 2, reinterpret_cast<long long>(&camera));
    GameWindow window(145, 0, 495, 480);
    GameWindowRightSide = &window;
    int x = 0;
    for (auto _ : state) {
        x += step;
        if (x > 2500) {
            x = 0;
        }
        camera.x = x;
        window.PrepareRenderArrays();
        map->primarySwitchSingleParam(MsgDraw, 0, 0);
    }
    GameWindowRightSide = nullptr;
}

void BM_GroundStillCamera(benchmark::State& state) {
    GroundDrawing(state, 0);
}
void BM_GroundScrollOneColumn(benchmark::State& state) {
    GroundDrawing(state, 16);
}
void BM_GroundFarJump(benchmark::State& state) {
    GroundDrawing(state, 1200);
}
BENCHMARK(BM_GroundStillCamera)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroundScrollOneColumn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroundFarJump)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
