// The tick pacing at 45 ticks per second on the real clock: how much processor time one tick's wait costs
// when it sleeps until the last millisecond, against spinning on the tick count for the whole wait. Real time
// per iteration is the tick period (22.2 ms) in both; the CPU column is what the wait burns.
#include "core/tick_input.h"
#include "winshim/window_shim.h"

#include <benchmark/benchmark.h>

namespace {

uint32_t RealTickCount() {
    return GetTickCount();
}

void RealSleep(uint32_t milliseconds) {
    Sleep(milliseconds);
}

void NoSleep(uint32_t) {}

void NoCursor(int* x, int* y) {
    *x = 0;
    *y = 0;
}

bool NoKey(int) {
    return false;
}

const TickInputSource kSleeping = {RealTickCount, RealSleep, NoCursor, NoKey};
const TickInputSource kSpinning = {RealTickCount, NoSleep, NoCursor, NoKey};

void Pace(benchmark::State& state, const TickInputSource* source) {
    SetTickInputSource(source);
    TimeResolution_45or15 = 45;
    ResetRngAndAsyncKeys();
    int drawn = 0;
    for (auto _ : state) {
        int x = 0;
        int y = 0;
        int buttons = 0;
        drawn += GetTickCountsAndAsyncStates(&x, &y, &buttons);
    }
    state.counters["drawn_ticks"] = drawn;
    SetTickInputSource(nullptr);
}

void BM_TickWaitSleeping(benchmark::State& state) {
    Pace(state, &kSleeping);
}

void BM_TickWaitSpinning(benchmark::State& state) {
    Pace(state, &kSpinning);
}

} // namespace

BENCHMARK(BM_TickWaitSleeping)->Iterations(90)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickWaitSpinning)->Iterations(90)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
