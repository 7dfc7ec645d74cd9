// Loading the demo's village from the built demo archives, one keyword line per frame as the session
// does, to the hand-over: the CPU time of the whole load (the target is under 50 ms) and the frames it
// takes; and one drawn session tick in the village. Needs the demo data (the demo target).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "core/item_table.h"
#include "core/tick_input.h"
#include "files/pak_archive.h"
#include "game/core_game_class.h"
#include "game/scene_instance.h"
#include "scene/game_flags.h"
#include "scene/messages.h"
#include "scene/object_list.h"

namespace {

bool RegisterDemoArchives() {
    static const bool registered = [] {
        std::error_code error;
        std::filesystem::current_path(MORVIK_DEMO_DIR, error);
        if (error || !std::filesystem::exists("morvik.pak")) {
            return false;
        }
        for (const char* archive : {"visual.pak", "morvik.pak", "music.pak"}) {
            ProcessPakFile(archive);
        }
        ResetObjectList();
        GameFlags = std::make_unique<int32_t[]>(kGameFlagCount);
        LoadItemTable();
        return true;
    }();
    return registered;
}

void BM_LoadVillage(benchmark::State& state) {
    if (!RegisterDemoArchives()) {
        state.SkipWithError("the demo data is missing: build the demo target first");
        return;
    }
    int frames = 0;
    int objects = 0;
    for (auto _ : state) {
        SceneHandler session("session");
        auto* loader = new SceneInstance("village");
        session.StoreAndInitializeObject(loader);
        SceneHandler* scene = loader->Scene();
        frames = 0;
        for (int before = -1; before != loader->LinesRead(); ++frames) {
            before = loader->LinesRead();
            loader->primarySwitchSingleParam(MsgTick, 0, 0);
        }
        session.primarySwitchSingleParam(MsgTick, 0, 0); // the loader goes, the scene is focused
        benchmark::DoNotOptimize(scene->mapPixelWidth);
        objects = 0;
        for (int i = 0; i < scene->Objects().Count(); ++i) {
            objects += scene->Objects().At(i) != nullptr ? 1 : 0;
        }
    }
    state.counters["frames"] = frames;
    state.counters["objects"] = objects; // map, camera, command object and the items that landed
}
BENCHMARK(BM_LoadVillage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A clock that runs only while the pacing waits for it (1 ms per read, sleeps pass at once), so every tick
// starts on time and is drawn without real waiting; and a pointer that sweeps the play area.
uint32_t benchClock = 0;
int benchTicks = 0;
const TickInputSource kUnpacedInput = {
    [] { return ++benchClock; },
    [](uint32_t milliseconds) { benchClock += milliseconds; },
    [](int* x, int* y) {
        *x = 145 + benchTicks * 7 % 495;
        *y = benchTicks * 3 % 480;
    },
    [](int) { return false; },
};

// One session tick in the village, drawn, without pacing: the timedemo target is 200 times real time,
// that is 9000 ticks per second (at most 111 us a tick).
void BM_SessionTickInTheVillage(benchmark::State& state) {
    if (!RegisterDemoArchives()) {
        state.SkipWithError("the demo data is missing: build the demo target first");
        return;
    }
    SetTickInputSource(&kUnpacedInput);
    {
        CoreGameClass session;
        for (int i = 0; i < 30; ++i) {
            session.runTick(); // loads the village
        }
        for (auto _ : state) {
            ++benchTicks;
            benchmark::DoNotOptimize(session.runTick());
        }
    }
    SetTickInputSource(nullptr);
}
BENCHMARK(BM_SessionTickInTheVillage)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
