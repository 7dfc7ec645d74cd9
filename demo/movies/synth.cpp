#include "front_end_art.h"

#include <cstdio>
#include <fstream>

namespace {

// The period of MIDI note n in samples, times 16 for precision: 440 Hz is note 69.
int PeriodTimes16(int note, int rate) {
    // Frequencies of the twelve notes of octave 4 (C4..B4) in hundredths of a hertz.
    static const int kOctave4[12] = {26163, 27718, 29366, 31113, 32963, 34923,
                                     36999, 39200, 41530, 44000, 46616, 49388};
    int octave = note / 12 - 1;
    int frequency = kOctave4[note % 12];
    while (octave > 4) {
        frequency *= 2;
        --octave;
    }
    while (octave < 4) {
        frequency /= 2;
        ++octave;
    }
    return static_cast<int>(static_cast<int64_t>(rate) * 1600 / frequency);
}

} // namespace

std::vector<uint8_t> SynthesiseTune(const std::vector<std::pair<int, int>>& notes, int rate, int sixteenthMs,
                                    int totalMs) {
    const int total = rate * totalMs / 1000;
    std::vector<int> mix(static_cast<size_t>(total), 0);
    const int bassPeriod = notes.empty() ? 0 : PeriodTimes16(notes[0].first - 19, rate);
    int start = 0;
    size_t i = 0;
    while (start < total && !notes.empty()) {
        const auto [note, sixteenths] = notes[i % notes.size()];
        const int length = rate * sixteenthMs * sixteenths / 1000;
        if (note > 0) {
            const int period = PeriodTimes16(note, rate);
            for (int s = 0; s < length && start + s < total; ++s) {
                // A quick attack and a linear decay to a third of the level.
                const int level = s < 64 ? s * 24 / 64 : 24 - 16 * s / length;
                const int phase = (s * 16) % period;
                mix[start + s] += phase < period / 2 ? level : -level;
            }
        }
        start += length;
        ++i;
    }
    std::vector<uint8_t> samples(static_cast<size_t>(total));
    for (int s = 0; s < total; ++s) {
        int value = mix[s];
        if (bassPeriod > 0) {
            // A triangle drone, faded in over the first half second.
            const int phase = (s * 16) % bassPeriod;
            const int tri = phase < bassPeriod / 2 ? phase * 24 / (bassPeriod / 2) - 12
                                                   : 12 - (phase - bassPeriod / 2) * 24 / (bassPeriod / 2);
            value += s < rate / 2 ? tri * s / (rate / 2) : tri;
        }
        // Fade the last fifth of a second out so the sound ends without a click.
        if (total - s < rate / 5) {
            value = value * (total - s) / (rate / 5);
        }
        samples[s] = static_cast<uint8_t>(128 + value);
    }
    return samples;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "demo-front-end: %s: cannot be written\n", path.c_str());
        return false;
    }
    return true;
}
