// Movie decoding speed: frames per second of a typical movie (a scrolling backdrop, a moving box and
// text-like noise) and of the worst case (every pixel a literal), against the 15 frames per second a
// movie plays at. The counter "x_real_time" is frames decoded per second / 15.
#include "graphics/movie_decoder.h"
#include "graphics/movie_encoder.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

// Four seconds of film at the 15 frames per second the counters assume.
constexpr int kFrames = 60;
constexpr int kWidth = MovieEncoder::kWidth;
constexpr int kPixels = MovieEncoder::kPixels;

// Packs 8-bit channels into 5, 6 and 5 bits by dropping their low bits: (255, 128, 8) becomes
// 0xF800 | 0x0400 | 1 = 0xFC01. Channels must lie in 0..255, as nothing masks the bits above.
uint16_t Pixel565(int r, int g, int b) {
    return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

std::vector<uint8_t> TypicalMovie() {
    MovieEncoder encoder;
    std::array<uint8_t, 768> palette{};
    for (int i = 0; i < 256; ++i) {
        palette[i * 3] = static_cast<uint8_t>(i);
        palette[i * 3 + 1] = static_cast<uint8_t>(255 - i);
        // The cast wraps past 255, so entry 100 stores 300 - 256 = 44.
        palette[i * 3 + 2] = static_cast<uint8_t>(i * 3);
    }
    // The fixed seed makes each run encode the same movie, and the state carries over between
    // frames, so the speckle changes from one frame to the next.
    uint32_t noise = 1;
    for (int f = 0; f < kFrames; ++f) {
        std::vector<uint8_t> indices(kPixels);
        for (int p = 0; p < kPixels; ++p) {
            const int x = p % kWidth;
            const int y = p / kWidth;
            uint8_t v = static_cast<uint8_t>(y / 3);
            if (y > 110) {
                // Tiles 40 pixels wide cycle through indices 64 to 71 and move 3 pixels left per
                // frame.
                v = static_cast<uint8_t>(64 + ((x + f * 3) / 40) % 8);
            }
            if (x > 100 + f * 5 && x < 180 + f * 5 && y > 30 && y < 90) {
                v = 200;
            }
            if (y > 10 && y < 30 && x > 100 && x < 540) {
                noise = noise * 1103515245u + 12345u;
                // About one pixel in four becomes 250; the rest keep the backdrop's band.
                v = ((noise >> 16) & 3) == 0 ? 250 : static_cast<uint8_t>(y / 3);
            }
            indices[p] = v;
        }
        encoder.AddFrame(palette, indices);
    }
    return encoder.Bytes();
}

std::vector<uint8_t> NoiseMovie() {
    MovieEncoder encoder;
    std::array<uint8_t, 768> palette{};
    for (int i = 0; i < 768; ++i) {
        palette[i] = static_cast<uint8_t>(i * 7);
    }
    uint32_t noise = 7;
    for (int f = 0; f < kFrames; ++f) {
        std::vector<uint8_t> indices(kPixels);
        for (uint8_t& v : indices) {
            noise = noise * 1664525u + 1013904223u;
            // The top byte is taken because the low bits of such a generator repeat after short
            // periods.
            v = static_cast<uint8_t>(noise >> 24);
        }
        encoder.AddFrame(palette, indices);
    }
    return encoder.Bytes();
}

void DecodeAll(benchmark::State& state, const std::vector<uint8_t>& movie) {
    int64_t frames = 0;
    for (auto _ : state) {
        // Decoding runs to the movie's end, so each iteration needs a new decoder, and its
        // construction is timed too.
        MovieDecoder decoder(movie, Pixel565);
        while (decoder.DecodeNextFrame()) {
            ++frames;
        }
        benchmark::DoNotOptimize(decoder.Frame()[kPixels - 1]);
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    // kIsRate divides by the measured time: 300 frames decoded in one second give 20.
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(frames) / 15.0, benchmark::Counter::kIsRate);
    // Counts the encoded bytes read, not the pixels produced.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(movie.size()));
}

void BM_DecodeTypicalMovie(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count; the movie is encoded once, outside the timed loop.
    static const std::vector<uint8_t> movie = TypicalMovie();
    DecodeAll(state, movie);
}
BENCHMARK(BM_DecodeTypicalMovie)->Unit(benchmark::kMillisecond);

void BM_DecodeAllLiteralMovie(benchmark::State& state) {
    static const std::vector<uint8_t> movie = NoiseMovie();
    DecodeAll(state, movie);
}
BENCHMARK(BM_DecodeAllLiteralMovie)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
