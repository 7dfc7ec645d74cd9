/*
 * Converts floating-point samples in three independent steps, meant to run in the order mix,
 * resample, quantise, each returning a new vector. Resample sizes its output with ResampledLength,
 * so a caller who asks for the length beforehand gets the same count.
 */
#include "sound_convert.h"

#include <algorithm>
#include <cmath>

namespace {

// Lowering the rate from 44100 to 22050 doubles the reach to 48 input samples on each side;
// raising it leaves 24.
constexpr int kHalfTaps = 24; // filter half-width in input samples at the narrower of the two rates

// The limit at 0 is 1 and must be given directly, as the formula would divide 0 by 0.
double Sinc(double x) {
    return x == 0.0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
}

// Blackman window over -1..1.
double Window(double x) {
    return 0.42 + 0.5 * std::cos(M_PI * x) + 0.08 * std::cos(2 * M_PI * x);
}

} // namespace

// The channel count must be above 0. Samples of an incomplete last frame are dropped by the
// division.
std::vector<float> MixToMono(std::span<const float> interleaved, int channels) {
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    std::vector<float> mono(frames);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            sum += interleaved[f * channels + c];
        }
        mono[f] = sum / static_cast<float>(channels);
    }
    return mono;
}

uint64_t ResampledLength(size_t frames, int fromRate, int toRate) {
    if (fromRate == toRate) {
        return frames;
    }
    // Rounds down: 1001 samples from 44100 to 22050 Hz give 500. The product is formed in 64 bits
    // before dividing.
    return static_cast<uint64_t>(frames) * static_cast<uint64_t>(toRate) / static_cast<uint64_t>(fromRate);
}

std::vector<float> Resample(std::span<const float> mono, int fromRate, int toRate) {
    if (fromRate == toRate || mono.empty()) {
        return std::vector<float>(mono.begin(), mono.end());
    }
    const double ratio = static_cast<double>(fromRate) / toRate;
    const double cutoff = std::min(1.0, 1.0 / ratio); // of the input's Nyquist frequency
    const double reach = kHalfTaps / cutoff;
    const auto count = static_cast<size_t>(ResampledLength(mono.size(), fromRate, toRate));
    std::vector<float> out(count);
    const auto last = static_cast<long>(mono.size()) - 1;
    for (size_t i = 0; i < count; ++i) {
        // Each output sample is a weighted sum of the inputs around its position on the input's
        // time axis. The range is cut at both ends of the signal, so positions outside it add
        // nothing.
        const double centre = i * ratio;
        const long first = std::max(0L, static_cast<long>(std::ceil(centre - reach)));
        const long end = std::min(last, static_cast<long>(std::floor(centre + reach)));
        double sum = 0;
        for (long j = first; j <= end; ++j) {
            const double d = j - centre;
            // The factor cutoff offsets the widened sinc, keeping the level about the same when
            // the rate goes down.
            sum += mono[j] * cutoff * Sinc(d * cutoff) * Window(d / reach);
        }
        out[i] = static_cast<float>(sum);
    }
    return out;
}

std::vector<uint8_t> QuantiseTo8Bit(std::span<const float> mono) {
    std::vector<uint8_t> out(mono.size());
    uint32_t seed = 0x2545F491;
    auto uniform = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0;
    };
    for (size_t i = 0; i < mono.size(); ++i) {
        const double dither = uniform() - uniform(); // triangular, -1..1 step
        // Full scale maps -1 to 1 and +1 to 255, with 0 at 128. Dither can push a loud sample past
        // 255, hence the clamp before the cast.
        const double value = std::round(mono[i] * 127.0 + 128.0 + dither);
        out[i] = static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
    }
    return out;
}
