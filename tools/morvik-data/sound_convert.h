// Turning recorded or synthesised sound into the game's raw sound-effect format: channels mixed to mono,
// resampled with a windowed-sinc filter, and quantised to 8-bit unsigned samples with triangular dither.
// Used by "morvik-data audio sfx" and by the demo's sound generator.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The average of each frame's channels.
std::vector<float> MixToMono(std::span<const float> interleaved, int channels);

// How many samples Resample makes of `frames` samples; the caller checks it against a limit before
// resampling.
uint64_t ResampledLength(size_t frames, int fromRate, int toRate);

// Resamples a mono signal from `fromRate` to `toRate` Hz, filtering out what the new rate cannot hold.
std::vector<float> Resample(std::span<const float> mono, int fromRate, int toRate);

// 8-bit unsigned samples (128 is silence) with triangular dither from a fixed seed, so the same input
// always gives the same bytes.
std::vector<uint8_t> QuantiseTo8Bit(std::span<const float> mono);
