// The demo's music: three calm pieces of 32 bars' worth of chords, bass, arpeggio, melody and light
// percussion, each a little over 30 seconds, in stereo at 22,050 Hz.
#include "sounds.h"
#include "synth.h"

#include <algorithm>
#include <cmath>

using synth::AddNoise;
using synth::AddTone;
using synth::NoteHz;

namespace {

constexpr int kRate = 22050;

struct Piece {
    int number;
    double beatsPerMinute;
    int root;          // MIDI note of the key
    int chords[8][3];  // scale-relative chord tones (semitones above the root), one chord per bar
    int melody[32];    // semitones above root + 12, -1 rests; one per half beat over 4 bars
    int arpeggioShape; // oscillator of the arpeggio
    double swing;      // 0..0.2 of a half beat
};

const Piece kPieces[] = {
    // A walk through a bright town.
    {1,
     96,
     60,
     {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}, {0, 4, 7}, {-3, 0, 4}, {-8, -5, -1}, {-5, -1, 2}},
     {7, -1, 9, 7, 4,  -1, 2, 4,  5, 4, 2, -1, 0, -1, 2,  -1,
      4, -1, 7, 9, 11, 9,  7, -1, 5, 4, 2, 4,  0, -1, -1, -1},
     1,
     0.08},
    // Forest paths in a minor key.
    {2,
     84,
     57,
     {{0, 3, 7}, {-4, 0, 3}, {-9, -5, -2}, {-5, -2, 2}, {0, 3, 7}, {-2, 2, 5}, {-4, 0, 3}, {-5, -1, 2}},
     {12, -1, 10, 7,  8, -1, 7, 3,  5, -1, 3, 2, 0, -1, -1, -1,
      3,  5,  7,  -1, 8, 7,  5, -1, 3, 2,  3, 5, 7, -1, -1, -1},
     0,
     0.0},
    // A quiet night theme.
    {3,
     72,
     62,
     {{0, 4, 9}, {-5, 0, 4}, {-3, 0, 5}, {-5, -1, 2}, {0, 4, 9}, {-7, -3, 0}, {-3, 0, 5}, {-5, 2, 7}},
     {9,  -1, -1, 7, 4, -1, 2, -1, 4, -1, 7, -1, 9, -1, -1, -1,
      12, -1, 11, 9, 7, -1, 4, -1, 2, 4,  7, -1, 4, -1, -1, -1},
     0,
     0.12},
};

std::vector<int16_t> Render(const Piece& p) {
    const double beat = 60.0 / p.beatsPerMinute;
    const int bars = std::max(8, static_cast<int>(std::ceil(31.0 / (4 * beat))));
    const double length = bars * 4 * beat + 2.0; // a tail for the last notes to ring out
    std::vector<float> pad;
    std::vector<float> bass;
    std::vector<float> arpeggio;
    std::vector<float> melody;
    std::vector<float> drums;
    for (auto* voice : {&pad, &bass, &arpeggio, &melody, &drums}) {
        voice->assign(static_cast<size_t>(length * kRate) + 1, 0.0f);
    }
    for (int bar = 0; bar < bars; ++bar) {
        const int* chord = p.chords[bar % 8];
        const double start = bar * 4 * beat;
        for (int i = 0; i < 3; ++i) {
            const double hz = NoteHz(p.root + chord[i]);
            AddTone(pad, kRate, start, 4 * beat, hz, hz, 1, 0.16, 0.6, 0.9);
        }
        for (int b = 0; b < 4; ++b) {
            const double hz = NoteHz(p.root - 24 + chord[b == 2 ? 2 : 0]);
            AddTone(bass, kRate, start + b * beat, beat * 0.8, hz, hz, 2, 0.3, 0.01, 0.15);
        }
        for (int step = 0; step < 8; ++step) {
            const double t = start + step * beat / 2 + (step % 2 == 1 ? p.swing * beat / 2 : 0);
            const double hz = NoteHz(p.root + 12 + chord[(step * 2 + bar) % 3]);
            AddTone(arpeggio, kRate, t, beat * 0.3, hz, hz, p.arpeggioShape, 0.13, 0.005, 0.25);
            // a hat on every half beat, a soft kick on 1 and 3 from the third bar on
            AddNoise(drums, kRate, t, 0.02, 7000, 5000, step % 2 == 0 ? 0.09 : 0.05, 0.001, 0.04,
                     1000 + bar * 8 + step);
            if (bar >= 2 && step % 4 == 0) {
                AddTone(drums, kRate, t, 0.08, 110, 45, 0, 0.45, 0.002, 0.08);
            }
        }
        if (bar >= 4) {
            const int phrase = (bar - 4) % 4;
            for (int step = 0; step < 8; ++step) {
                const int note = p.melody[phrase * 8 + step];
                if (note < 0) {
                    continue;
                }
                int held = 1;
                while (step + held < 8 && p.melody[phrase * 8 + step + held] < 0) {
                    ++held;
                }
                const double hz = NoteHz(p.root + 12 + note);
                AddTone(melody, kRate, start + step * beat / 2, held * beat / 2 * 0.9, hz, hz, 0, 0.22, 0.02,
                        0.3);
            }
        }
    }
    synth::LowPass(bass, kRate, 900);
    // Each voice has its own place between the speakers: {left gain, right gain}.
    const struct {
        const std::vector<float>* voice;
        float left;
        float right;
    } mix[] = {{&pad, 0.8f, 0.8f},
               {&bass, 0.9f, 0.9f},
               {&arpeggio, 0.45f, 1.0f},
               {&melody, 1.0f, 0.6f},
               {&drums, 0.7f, 0.8f}};
    std::vector<float> stereo(pad.size() * 2, 0.0f);
    for (const auto& m : mix) {
        for (size_t i = 0; i < pad.size(); ++i) {
            stereo[2 * i] += (*m.voice)[i] * m.left;
            stereo[2 * i + 1] += (*m.voice)[i] * m.right;
        }
    }
    synth::Normalise(stereo, 0.8);
    std::vector<int16_t> out(stereo.size());
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<int16_t>(std::lround(stereo[i] * 32767.0f));
    }
    return out;
}

} // namespace

std::vector<MusicTrack> DemoMusicTracks() {
    std::vector<MusicTrack> tracks;
    for (const Piece& p : kPieces) {
        tracks.push_back({p.number, kRate, Render(p)});
    }
    return tracks;
}
