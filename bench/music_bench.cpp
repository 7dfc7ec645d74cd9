// Music tracks: decoding speed against real time (target: at least 500 times), the music object's first
// fill of its buffer from a file, and the encoder's quality against the distribution's reference IMA
// ADPCM codec, sox (target: within 1 dB or better). The quality compares two whole chains on the same
// input: our encoder and the game's decoder against sox's encoder and sox's own decoder. sox writes
// standard IMA ADPCM, which the game's decoder does not follow exactly, so sox's file decoded by the game
// is reported beside them ("snr_sox_game_decoder_dB") only to show what that mismatch costs.
#include "audio/adpcm_decoder.h"
#include "audio/adpcm_encoder.h"
#include "audio/music.h"
#include "audio/track_file.h"
#include "wav_file.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRate = 44100;

// Music-like test material: a few chords of harmonic tones with note envelopes, a bass line and noisy
// percussion, so the encoder meets both tonal passages and transients.
std::vector<int16_t> Music(int channels, double seconds) {
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
    uint32_t noise = 1;
    double hat = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const int bar = static_cast<int>(t / 2.0);
        const double chordRoots[] = {220.0, 174.6, 261.6, 196.0};
        const double root = chordRoots[bar % 4];
        const double inNote = std::fmod(t, 0.25);
        const double pluck = std::exp(-inNote * 9);
        double v = 0;
        for (int h = 1; h <= 6; ++h) {
            v += std::sin(2 * M_PI * root * h * t) / (h * 1.4) * 0.22;
            v += std::sin(2 * M_PI * root * 1.5 * h * t) / (h * 2.0) * 0.12 * pluck;
        }
        v += 0.35 * std::sin(2 * M_PI * root / 4 * t) * std::exp(-std::fmod(t, 0.5) * 3);
        noise = noise * 1664525u + 1013904223u;
        hat += 0.6 * (((noise >> 8) / 8388608.0 - 1.0) - hat);
        v += hat * 0.25 * std::exp(-inNote * 40);
        for (int c = 0; c < channels; ++c) {
            const double side = c == 0 ? 1.0 : 0.8 + 0.2 * std::sin(t);
            out[static_cast<size_t>(i) * channels + c] = static_cast<int16_t>(std::lround(v * side * 26000));
        }
    }
    return out;
}

void DecodeTrack(benchmark::State& state) {
    const double seconds = 10;
    const std::vector<uint8_t> file = EncodeTrackFile(Music(2, seconds), 2, kRate);
    const size_t samples = (file.size() - kTrackHeaderBytes) * 2;
    std::vector<int16_t> out(samples);
    for (auto _ : state) {
        TrackDecoder decoder(2);
        decoder.Decode(file.data() + kTrackHeaderBytes, out.data(), samples);
        benchmark::DoNotOptimize(out.data());
    }
    // Seconds of stereo 44.1 kHz music decoded per second of processor time: the real-time factor.
    state.counters["times_real_time"] =
        benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(DecodeTrack)->Unit(benchmark::kMillisecond);

// The music object opening a track from a loose file and decoding its whole 512 KiB buffer, as the game
// does when a track starts.
void StartTrack(benchmark::State& state) {
    char pattern[] = "/tmp/morvik-music-bench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const std::vector<uint8_t> file = EncodeTrackFile(Music(2, 5), 2, kRate);
    std::ofstream("track01.pcm", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    auto* device = new CImpIDirectSound();
    MusicObject music(device);
    for (auto _ : state) {
        music.LoadAndPlayNewTrack(1);
        benchmark::DoNotOptimize(music.Buffer());
    }
    music.ReleaseMusicBuffer();
    device->Release();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
    const double bufferSeconds = static_cast<double>(kMusicBufferBytes) / (4.0 * kRate);
    state.counters["times_real_time"] =
        benchmark::Counter(bufferSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(StartTrack)->Unit(benchmark::kMillisecond);

double SignalToNoise(const std::vector<int16_t>& reference, const std::vector<int16_t>& decoded) {
    double signal = 0;
    double noise = 0;
    const size_t n = std::min(reference.size(), decoded.size());
    for (size_t i = 0; i < n; ++i) {
        signal += static_cast<double>(reference[i]) * reference[i];
        const double e = static_cast<double>(reference[i]) - decoded[i];
        noise += e * e;
    }
    return 10 * std::log10(signal / std::max(noise, 1.0));
}

uint32_t Read32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Decodes a mono IMA ADPCM WAV file (format 0x11, as sox writes it) with the game's decoder: each block
// starts from the predictor and step index in its header, then carries two codes per byte, low first.
bool DecodeImaWav(const std::vector<uint8_t>& wav, std::vector<int16_t>* out) {
    size_t at = 12;
    int blockAlign = 0;
    const uint8_t* data = nullptr;
    size_t dataBytes = 0;
    while (at + 8 <= wav.size()) {
        const uint32_t size = Read32(&wav[at + 4]);
        if (std::memcmp(&wav[at], "fmt ", 4) == 0) {
            if (wav[at + 8] != 0x11 || wav[at + 10] != 1) {
                return false;
            }
            blockAlign = wav[at + 20] | wav[at + 21] << 8;
        } else if (std::memcmp(&wav[at], "data", 4) == 0) {
            data = &wav[at + 8];
            dataBytes = std::min<size_t>(size, wav.size() - at - 8);
        }
        at += 8 + size + (size & 1);
    }
    if (blockAlign <= 4 || data == nullptr) {
        return false;
    }
    for (size_t block = 0; block + blockAlign <= dataBytes; block += blockAlign) {
        const uint8_t* b = data + block;
        AdpcmChannelState state{std::min<int>(b[2], 88), static_cast<int16_t>(b[0] | b[1] << 8)};
        out->push_back(static_cast<int16_t>(state.value));
        for (int i = 4; i < blockAlign; ++i) {
            out->push_back(DecodeAdpcmCode(state, b[i] & 15));
            out->push_back(DecodeAdpcmCode(state, b[i] >> 4));
        }
    }
    return true;
}

std::vector<uint8_t> ReadBytes(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The 16-bit samples of a PCM WAV file, read with the content tool's reader.
bool ReadWav16(const std::string& name, std::vector<int16_t>* out) {
    const std::vector<uint8_t> bytes = ReadBytes(name);
    WavAudio audio;
    std::string error;
    if (!ParseWav(bytes, &audio, &error) || audio.channels != 1 || audio.bitsPerSample != 16) {
        return false;
    }
    for (float v : audio.frames) {
        out->push_back(static_cast<int16_t>(std::lround(v * 32768.0f)));
    }
    return true;
}

void EncoderQualityAgainstSox(benchmark::State& state) {
    const std::vector<int16_t> music = Music(1, 20);
    double ours = 0;
    double reference = 0;
    double referenceByGame = 0;
    for (auto _ : state) {
        TrackHeader header;
        std::vector<int16_t> decoded;
        std::string reason;
        DecodeTrackFile(EncodeTrackFile(music, 1, kRate), &header, &decoded, &reason);

        const std::string in = "/tmp/morvik-bench-music.wav";
        const std::string ima = "/tmp/morvik-bench-music-ima.wav";
        const std::string back = "/tmp/morvik-bench-music-back.wav";
        const std::vector<uint8_t> wav = MakeWav16(music, 1, kRate);
        std::ofstream(in, std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        if (std::system(("sox -q " + in + " -e ima-adpcm " + ima).c_str()) != 0 ||
            std::system(("sox -q " + ima + " -e signed-integer -b 16 " + back).c_str()) != 0) {
            state.SkipWithError("sox is not installed (scripts/setup installs it)");
            return;
        }
        std::vector<int16_t> soxDecoded;
        std::vector<int16_t> soxByGame;
        const bool read = ReadWav16(back, &soxDecoded) && DecodeImaWav(ReadBytes(ima), &soxByGame);
        std::remove(in.c_str());
        std::remove(ima.c_str());
        std::remove(back.c_str());
        if (!read) {
            state.SkipWithError("sox wrote no mono IMA ADPCM file or no 16-bit decoding of it");
            return;
        }
        // The same work: both chains give back every sample of the input (a codec may pad its last block).
        if (decoded.size() < music.size() || soxDecoded.size() < music.size()) {
            state.SkipWithError("a chain lost samples of the input");
            return;
        }
        decoded.resize(music.size());
        soxDecoded.resize(music.size());
        ours = SignalToNoise(music, decoded);
        reference = SignalToNoise(music, soxDecoded);
        referenceByGame = SignalToNoise(music, soxByGame);
    }
    state.counters["snr_ours_dB"] = ours;
    state.counters["snr_sox_dB"] = reference;
    state.counters["ours_minus_sox_dB"] = ours - reference;
    state.counters["snr_sox_game_decoder_dB"] = referenceByGame;
}
BENCHMARK(EncoderQualityAgainstSox)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
