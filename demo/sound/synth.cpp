/*
 * Builds sounds by adding into a caller's float buffer. AddTone and AddNoise first lengthen the
 * buffer to fit the release tail, then add samples shaped by Adsr, so overlapping notes sum and
 * may pass 1. LowPass and Normalise rewrite a whole buffer in place, so Normalise belongs after
 * the last addition.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

double NoteHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

double Noise::Next() {
    state = state * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 0 to 16777215; dividing by 2^23 and subtracting 1 maps that
    // to -1 up to just under 1.
    return (state >> 8) / 8388608.0 - 1.0;
}

double Adsr(double t, double attack, double decay, double sustain, double hold, double release) {
    if (t < 0) {
        return 0;
    }
    double level;
    if (t < attack) {
        level = t / attack;
    } else if (t < attack + decay) {
        level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
    } else {
        level = sustain;
    }
    // The release multiplies the running level instead of replacing it: halfway through, a sustain
    // of 0.7 becomes 0.7 * 0.25 = 0.175.
    if (t > hold) {
        const double r = (t - hold) / release;
        level *= r >= 1 ? 0 : (1 - r) * (1 - r);
    }
    return level;
}

namespace {

double Shape(int shape, double phase, double hz, int rate) {
    const double x = 2 * kPi * phase;
    switch (shape) {
    case 1:
        return 2.0 / kPi * std::asin(std::sin(x));
    case 2:
        return std::sin(x) + std::sin(3 * x) / 3 + std::sin(5 * x) / 5;
    case 3: {
        double sum = 0;
        // Harmonics at or above half the sample rate would alias, so high notes get fewer: 3000 Hz
        // at a rate of 22050 keeps three, as 12000 exceeds 11025.
        for (int h = 1; h <= 8 && h * hz < rate / 2.0; ++h) {
            sum += std::sin(h * x) / h;
        }
        return sum * 0.6;
    }
    default:
        return std::sin(x);
    }
}

void Reserve(std::vector<float>& out, int rate, double end) {
    const size_t need = static_cast<size_t>(std::ceil(end * rate)) + 1;
    if (out.size() < need) {
        out.resize(need, 0.0f);
    }
}

} // namespace

void AddTone(std::vector<float>& out, int rate, double start, double seconds, double fromHz, double toHz,
             int shape, double level, double attack, double release) {
    Reserve(out, rate, start + seconds + release);
    const size_t first = static_cast<size_t>(start * rate);
    const size_t count = static_cast<size_t>((seconds + release) * rate);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Clamped so that the release tail stays at `toHz` instead of gliding on.
        const double glide = std::min(1.0, t / seconds);
        const double hz = fromHz * std::pow(toHz / fromHz, glide);
        const double envelope = Adsr(t, attack, seconds * 0.3 + 1e-4, 0.7, seconds, release);
        out[first + i] += static_cast<float>(level * envelope * Shape(shape, phase, hz, rate));
        // Phase is accumulated in turns, because computing it from the current frequency times t
        // would bend the pitch during a glide.
        phase += hz / rate;
        phase -= std::floor(phase);
    }
}

void AddNoise(std::vector<float>& out, int rate, double start, double seconds, double fromHz, double toHz,
              double level, double attack, double release, uint32_t seed) {
    Reserve(out, rate, start + seconds + release);
    Noise noise(seed);
    const size_t first = static_cast<size_t>(start * rate);
    const size_t count = static_cast<size_t>((seconds + release) * rate);
    double filtered = 0;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double corner = fromHz * std::pow(toHz / fromHz, std::min(1.0, t / seconds));
        // The share of the gap to the new sample closed per step: about 0.86 for a 7000 Hz corner
        // at 22050.
        const double a = 1 - std::exp(-2 * kPi * corner / rate);
        filtered += a * (noise.Next() - filtered);
        const double envelope = Adsr(t, attack, seconds * 0.5 + 1e-4, 0.5, seconds, release);
        out[first + i] += static_cast<float>(level * envelope * filtered);
    }
}

void LowPass(std::vector<float>& signal, int rate, double cornerHz) {
    const double a = 1 - std::exp(-2 * kPi * cornerHz / rate);
    double y = 0;
    for (float& s : signal) {
        y += a * (s - y);
        s = static_cast<float>(y);
    }
}

void Normalise(std::vector<float>& signal, double peak) {
    float loudest = 0;
    for (float s : signal) {
        loudest = std::max(loudest, std::abs(s));
    }
    // A silent buffer has no peak to divide by and stays as it is.
    if (loudest > 0) {
        const auto scale = static_cast<float>(peak / loudest);
        for (float& s : signal) {
            s *= scale;
        }
    }
}

} // namespace synth
