// The frame conversion of plat_present (640x480, 5-6-5 to XRGB8888) beside SDL's own SDL_ConvertPixels
// doing the same conversion and a plain copy of the 32-bit output. Target: faster than SDL_ConvertPixels
// and within 2x of the copy.
#include "platform/frame_math.h"

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kPitch = kFrameWidth * 2;
constexpr size_t kPixels = size_t(kFrameWidth) * kFrameHeight;

std::vector<uint16_t> TestFrame() {
    std::vector<uint16_t> frame(kPixels);
    uint32_t seed = 1;
    for (uint16_t& p : frame) {
        seed = seed * 214013u + 2531011u;
        p = uint16_t(seed >> 16);
    }
    return frame;
}

void BM_PresentConversion(benchmark::State& state) {
    const std::vector<uint16_t> frame = TestFrame();
    std::vector<uint32_t> out(kPixels);
    for (auto _ : state) {
        Convert565Frame(frame.data(), kPitch, kFrameWidth, kFrameHeight, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels) * 4);
}
BENCHMARK(BM_PresentConversion);

void BM_SdlConvertPixels(benchmark::State& state) {
    const std::vector<uint16_t> frame = TestFrame();
    std::vector<uint32_t> out(kPixels);
    for (auto _ : state) {
        const bool ok = SDL_ConvertPixels(kFrameWidth, kFrameHeight, SDL_PIXELFORMAT_RGB565, frame.data(),
                                          kPitch, SDL_PIXELFORMAT_XRGB8888, out.data(), kFrameWidth * 4);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels) * 4);
}
BENCHMARK(BM_SdlConvertPixels);

void BM_CopyOfTheOutput(benchmark::State& state) {
    const std::vector<uint32_t> converted(kPixels, 0xFF123456u);
    std::vector<uint32_t> out(kPixels);
    for (auto _ : state) {
        std::memcpy(out.data(), converted.data(), kPixels * 4);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPixels) * 4);
}
BENCHMARK(BM_CopyOfTheOutput);

} // namespace

BENCHMARK_MAIN();
