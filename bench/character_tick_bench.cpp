// One session tick of game logic with 200 characters thinking and walking in one scene: the goal is under
// 2 ms on one core. Half are hostile, half on the party's side; all think for themselves (they look for an
// opponent within their sight and otherwise wander), with hit points enough to fight for the whole run.
// The resident size of the scene over 20,000 ticks is reported as counters. The share of
// the tick spent in path finding is measured with a profiler over this program, e.g.
//   perf record -o perf.data build/bench/character_tick_bench --benchmark_filter=Tick && perf report -i
//   perf.data
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "characters/scene_class_user.h"
#include "core/pseudo_rng.h"
#include "graphics/act_descriptor.h"
#include "graphics/sprite_data_writer.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/scene_handler.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kCharacters = 200;

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

// A sprite with every standard action, a step of 4 ticks and the statistics of a long fight: a blow hits
// a hostile character one time in two and a party member five times in eight, for 5 of 2000 hit points.
void WriteSprite(const std::filesystem::path& folder) {
    std::vector<SpriteSourceImage> images;
    for (int i = 0; i < 8 * 16; ++i) {
        SpriteSourceImage image;
        image.width = 16;
        image.height = 16;
        image.indices.assign(256, static_cast<uint8_t>(2 + i % 100));
        if (i == 0) {
            image.palette.assign(256, ToFileColor(90, 140, 60));
        }
        images.push_back(image);
    }
    std::vector<uint8_t> data;
    EncodeSpriteDataFile(images, data);
    std::ofstream(folder / "bench.spr", std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    ActDescriptor d;
    d.spriteFile = "bench.spr";
    d.imagesPerDirection = 16;
    d.actions = {{"stand", {0, 1}},        {"walk", {2, 3, 4, 5, 6, 7, 8, 9}},
                 {"natt1", {10, 11}},      {"natt2", {12}},
                 {"damage", {13, 13, 13}}, {"dead", {14, 15}},
                 {"@hp", {2000}},          {"@power", {5}},
                 {"@speed", {150}},        {"@tohit", {150}},
                 {"@eye", {40}},           {"@addexp", {10}},
                 {"@item", {0}},           {"@sfx", {0, 0, 0, 0}}};
    std::ofstream(folder / "bench.act", std::ios::binary) << FormatActDescriptor(d);
}

class CharacterScene {
public:
    CharacterScene() : previous(std::filesystem::current_path()) {
        folder =
            std::filesystem::temp_directory_path() / ("morvik-character-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        WriteSprite(folder);
        ResetObjectList();
        SetRngSeed(7);
        scene = std::make_unique<SceneHandler>("bench");
        scene->InitializeGridMaps(kWidth, kHeight);
        for (int y = 1; y < kHeight - 3; ++y) {
            for (int x = 1; x < kWidth - 3; ++x) {
                // Free floor with a pillar every 12 cells.
                const bool pillar = x % 12 < 2 && y % 12 < 2;
                scene->SetCellAttribute(x, y, pillar ? 1 : 0);
            }
        }
        scene->fogFlag = 0;
        residentBefore = ResidentKilobytes();
        for (int i = 0; i < kCharacters; ++i) {
            const int side = i % 2 == 0 ? 1 : 2;
            // Think everywhere (0x10000), behaviour kind 0.
            auto* character =
                new SceneClassUser(4 + (i % 20) * 7, 4 + (i / 20) * 11, "bench.act", 0x10000 | side, 0, 0);
            scene->StoreAndInitializeObject(character);
        }
        residentWith = ResidentKilobytes();
    }
    ~CharacterScene() {
        scene.reset();
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    void Tick() { scene->primarySwitchSingleParam(MsgTick, 0, 0); }

    std::unique_ptr<SceneHandler> scene;
    long residentBefore = 0;
    long residentWith = 0;

private:
    std::filesystem::path folder;
    std::filesystem::path previous;
};

void BM_Tick200Characters(benchmark::State& state) {
    CharacterScene world;
    for (int i = 0; i < 300; ++i) {
        world.Tick(); // placed, first thoughts, the first fights begun
    }
    for (auto _ : state) {
        world.Tick();
    }
    state.counters["kb_with_scene"] = static_cast<double>(world.residentWith);
    int walking = 0;
    for (int k = 0; k < world.scene->Objects().Count(); ++k) {
        const auto* character = dynamic_cast<const SceneClassUser*>(world.scene->Objects().At(k));
        walking += character != nullptr && character->mode == kModeStepping ? 1 : 0;
    }
    state.counters["stepping_at_end"] = walking;
}
BENCHMARK(BM_Tick200Characters)->Unit(benchmark::kMicrosecond);

// 20,000 ticks of the same scene in one iteration: the resident size after 1,000, 10,000 and 20,000 ticks.
// The path finder keeps the node blocks its searches have needed, so the size rises while the fights spread
// out and longer walks are planned, and then stays.
void BM_ResidentOver20000Ticks(benchmark::State& state) {
    for (auto _ : state) {
        CharacterScene world;
        for (int i = 1; i <= 20000; ++i) {
            world.Tick();
            if (i == 1000 || i == 10000 || i == 20000) {
                state.counters["kb_at_" + std::to_string(i)] = static_cast<double>(ResidentKilobytes());
            }
        }
        int standing = 0;
        for (int k = 0; k < world.scene->Objects().Count(); ++k) {
            const auto* character = dynamic_cast<const SceneClassUser*>(world.scene->Objects().At(k));
            standing += character != nullptr && character->mode != kModeCorpse ? 1 : 0;
        }
        state.counters["standing_at_end"] = standing;
    }
}
BENCHMARK(BM_ResidentOver20000Ticks)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
