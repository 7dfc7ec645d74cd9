// Standard RIFF WAVE files for the audio commands: reading any common PCM layout (8-, 16-, 24- and 32-bit
// integer, 32- and 64-bit float, plain or extensible header, any channel count) into float samples, and
// writing 8- or 16-bit PCM.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct WavAudio {
    int channels = 0;
    int rate = 0;
    int bitsPerSample = 0;     // of the file that was read
    std::vector<float> frames; // interleaved, -1..1
};

// Parses a WAV file held in memory. On failure returns false with *error saying why.
bool ParseWav(std::span<const uint8_t> file, WavAudio* audio, std::string* error);

// A complete WAV file of interleaved PCM samples: 8-bit unsigned bytes or 16-bit signed values.
std::vector<uint8_t> MakeWav8(std::span<const uint8_t> samples, int channels, int rate);
std::vector<uint8_t> MakeWav16(std::span<const int16_t> samples, int channels, int rate);
