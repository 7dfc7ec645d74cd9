// Shared pieces of the audio tests: a scratch working directory for loose data files (the resource
// lookup reads loose files from the working directory first), a device made without the platform (the
// tests mix by hand), and track files made with the engine's own encoder.
#pragma once

#include "audio/adpcm_encoder.h"
#include "platform/platform.h"
#include "winshim/direct_sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Runs a test inside a fresh temporary directory and returns to the previous one afterwards.
class ScratchDirectory {
public:
    ScratchDirectory() : previous(std::filesystem::current_path()) {
        char pattern[] = "/tmp/morvik-audio-XXXXXX";
        path = mkdtemp(pattern);
        std::filesystem::current_path(path);
    }
    ~ScratchDirectory() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    static void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static void Write(const std::string& name, const std::string& text) {
        Write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

private:
    std::filesystem::path previous;
    std::filesystem::path path;
};

// The emulation's device, made without starting the platform, so no audio thread mixes behind the test.
inline HRESULT CreateDetachedDevice(const GUID*, IDirectSound** out, IUnknown*) {
    *out = new CImpIDirectSound();
    return S_OK;
}

// Interleaved 16-bit music: a chord per channel, loud enough to exercise large steps.
inline std::vector<int16_t> TestMusic(int channels, int rate, int frames) {
    std::vector<int16_t> samples(static_cast<size_t>(channels) * frames);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        for (int c = 0; c < channels; ++c) {
            const double base = c == 0 ? 220.0 : 330.0;
            const double v = 0.45 * std::sin(2 * M_PI * base * t) +
                             0.25 * std::sin(2 * M_PI * base * 2.01 * t) +
                             0.1 * std::sin(2 * M_PI * 3100.0 * t);
            samples[static_cast<size_t>(i) * channels + c] = static_cast<int16_t>(v * 32000);
        }
    }
    return samples;
}

// Mixes by hand, as the audio callback would.
inline std::vector<float> MixFrames(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    MixAllBuffers(out.data(), frames);
    return out;
}

// Detaches the platform's audio thread from the mixer for the test's duration.
class DetachedMixer {
public:
    DetachedMixer() { plat_audio_set_mixer(nullptr); }
    ~DetachedMixer() { plat_audio_set_mixer(MixAllBuffers); }
};
