// What the headless runner adds to a tick: the replay's hooks for one tick sample (the pointer, both
// buttons, the 22 keys, a poll and the paced clock reads), and the frame trace's hash of a presented
// 640x480 frame when nothing, the lower rows or the whole picture changed since the frame before.
#include "platform/frame_trace.h"
#include "platform/runner_session.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The process CPU clock the runner reads at each sample of a timedemo run.
double CpuMs() {
    return static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

std::vector<ReplayEvent> LongReplay() {
    std::vector<ReplayEvent> events;
    std::string error;
    std::string text;
    for (int tick = 0; tick < 1000000; tick += 50) {
        text += std::to_string(tick) + " key 32 down\n" + std::to_string(tick + 1) + " key 32 up\n";
        text += std::to_string(tick + 2) + " mouse " + std::to_string(tick % 640) + " 100\n";
    }
    ParseReplayScript(text, "bench.rpl", &events, &error);
    return events;
}

void BM_ReplayHooksPerTick(benchmark::State& state) {
    RunnerSetup setup;
    setup.replay = true;
    setup.events = LongReplay();
    setup.cpuMs = CpuMs;
    setup.timedemo = state.range(0) != 0;
    RunnerSession session(std::move(setup));
    const int keys[] = {27,  49,  50,  51,  52, 53, 32, 87, 73, 67,  80,
                        112, 113, 114, 115, 77, 38, 37, 39, 40, 122, 17};
    for (auto _ : state) {
        for (int read = 0; read < 23; ++read) { // the paced wait, one read per virtual millisecond
            benchmark::DoNotOptimize(session.TicksMs());
        }
        int x = 0;
        int y = 0;
        session.CursorPos(&x, &y);
        int down = session.KeyDown(1, 0) + session.KeyDown(2, 0);
        for (int vk : keys) {
            down += session.KeyDown(vk, 0);
        }
        session.EmptyPoll();
        benchmark::DoNotOptimize(down);
    }
}
BENCHMARK(BM_ReplayHooksPerTick)->Arg(0)->Arg(1)->ArgName("timedemo");

// Presents alternate between two frames that differ from row `range(0)` on (480: identical frames).
void BM_TraceHash(benchmark::State& state) {
    const int firstChangedRow = static_cast<int>(state.range(0));
    std::vector<uint16_t> frames[2];
    for (std::vector<uint16_t>& frame : frames) {
        frame.assign(kWidth * kHeight, 0x1234);
    }
    for (int row = firstChangedRow; row < kHeight; ++row) {
        frames[1][static_cast<size_t>(row * kWidth)] = 0x4321;
    }
    PresentedFrame presented;
    int which = 0;
    for (auto _ : state) {
        presented.Update(frames[which].data(), kWidth, kHeight, kWidth * 2);
        benchmark::DoNotOptimize(presented.Hash());
        which ^= 1;
    }
}
BENCHMARK(BM_TraceHash)
    ->Arg(480)
    ->Arg(400)
    ->Arg(240)
    ->Arg(0)
    ->ArgName("changed_from_row")
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
