// The frame conversion of plat_present (640x480, 5-6-5 to XRGB8888) beside SDL's own SDL_ConvertPixels
// doing the same conversion and a plain copy of the 32-bit output. Target: faster than SDL_ConvertPixels
// and within 2x of the copy.
//
// Both conversions are checked after timing. Ours must give exactly the platform's rule: each channel
// widened to 8 bits by repeating its top bits. SDL widens differently: its channels fall one below the
// rule for some values (green for 40 of its 64 values, which shows most, red and blue for 15 of 32), so
// its alpha must be opaque and each of its channels at most one away from the rule; the share of pixels
// that differ is reported as "differs".
#include "platform/frame_math.h"
#include "platform/headless_runner.h"
#include "platform/platform.h"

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

// The rule, written out here rather than taken from the code under test.
uint32_t RuleXrgb(uint16_t p) {
    const uint32_t r = p >> 11;
    const uint32_t g = (p >> 5) & 63;
    const uint32_t b = p & 31;
    const uint32_t r8 = (r << 3) | (r >> 2);
    const uint32_t g8 = (g << 2) | (g >> 4);
    const uint32_t b8 = (b << 3) | (b >> 2);
    return 0xFF000000u | r8 << 16 | g8 << 8 | b8;
}

void BM_PresentConversion(benchmark::State& state) {
    const std::vector<uint16_t> frame = TestFrame();
    std::vector<uint32_t> out(kPixels);
    for (auto _ : state) {
        Convert565Frame(frame.data(), kPitch, kFrameWidth, kFrameHeight, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    for (size_t i = 0; i < kPixels; ++i) {
        if (out[i] != RuleXrgb(frame[i])) {
            state.SkipWithError("the conversion breaks the rule");
            break;
        }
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
    size_t differs = 0;
    for (size_t i = 0; i < kPixels; ++i) {
        const uint32_t rule = RuleXrgb(frame[i]);
        bool near = (out[i] >> 24) == 0xFF;
        for (int shift : {0, 8, 16}) {
            const int away = int(out[i] >> shift & 0xFF) - int(rule >> shift & 0xFF);
            near &= away >= -1 && away <= 1;
        }
        if (!near) {
            state.SkipWithError("SDL's conversion is more than its rounding away from the rule");
            break;
        }
        differs += out[i] != rule ? 1 : 0;
    }
    state.counters["differs"] = double(differs) / double(kPixels);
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

// The whole of plat_present on SDL's offscreen driver and software renderer, once per tick: each tick
// changes `rows` rows of the picture (480: a new picture every tick; 16: a cursor or a sprite moving).
void BM_PlatPresent(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    PlatWindow* window = plat_window_create("present", 0x80000001, 0x80000001, kFrameWidth, kFrameHeight, 0);
    PlatTexture* texture =
        window != nullptr ? plat_texture_create(window, kFrameWidth, kFrameHeight) : nullptr;
    if (texture == nullptr) {
        state.SkipWithError("no offscreen window");
        return;
    }
    const int rows = int(state.range(0));
    std::vector<uint16_t> frame = TestFrame();
    uint16_t tint = 0;
    for (auto _ : state) {
        int x = 0;
        int y = 0;
        RunnerCursorPos(&x, &y); // a new tick sample
        ++tint;
        for (int row = 0; row < rows; ++row) {
            frame[size_t(row) * kFrameWidth] = tint;
        }
        plat_present(texture, frame.data(), kPitch);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    plat_texture_destroy(texture);
    plat_window_destroy(window);
}
BENCHMARK(BM_PlatPresent)->Arg(480)->Arg(16);

} // namespace

BENCHMARK_MAIN();
