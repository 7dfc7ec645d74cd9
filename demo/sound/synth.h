// The small synthesiser behind the demo's sounds: oscillators, envelopes, a filter and a seeded noise
// source, all in plain floating point so a build always writes the same bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace synth {

constexpr double kPi = 3.14159265358979323846;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double note);

// Deterministic white noise in -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed) : state(seed) {}
    double Next();

private:
    uint32_t state;
};

// Attack-decay-sustain-release amplitude at time t of a note held for `hold` seconds.
double Adsr(double t, double attack, double decay, double sustain, double hold, double release);

// A tone whose frequency glides exponentially from `fromHz` to `toHz` over `seconds`, with a shape:
// 0 sine, 1 triangle, 2 soft square (a few odd harmonics), 3 bright saw (band-limited sum).
void AddTone(std::vector<float>& out, int rate, double start, double seconds, double fromHz, double toHz,
             int shape, double level, double attack, double release);

// A burst of filtered noise (a low-pass whose corner glides from `fromHz` to `toHz`).
void AddNoise(std::vector<float>& out, int rate, double start, double seconds, double fromHz, double toHz,
              double level, double attack, double release, uint32_t seed);

// One-pole low-pass over the whole signal.
void LowPass(std::vector<float>& signal, int rate, double cornerHz);

// Scales the signal so its loudest sample reaches `peak`.
void Normalise(std::vector<float>& signal, double peak);

} // namespace synth
