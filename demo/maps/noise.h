// Deterministic hashing and smooth noise for the map generator: every "random" choice of a map comes from
// the position and a seed, so the same build always draws the same maps.
#pragma once

#include <cmath>
#include <cstdint>

inline uint32_t Hash(uint32_t a, uint32_t b, uint32_t seed) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (seed + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// A hash as a number in [0, 1].
inline double HashUnit(int a, int b, uint32_t seed) {
    return (Hash(static_cast<uint32_t>(a), static_cast<uint32_t>(b), seed) & 0xFFFF) / 65535.0;
}

// Value noise in [0, 1]: hashed lattice points every `scale` units, blended with a smooth step.
inline double SmoothNoise(double x, double y, double scale, uint32_t seed) {
    const double fx = x / scale;
    const double fy = y / scale;
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    const double tx = fx - ix;
    const double ty = fy - iy;
    const double sx = tx * tx * (3 - 2 * tx);
    const double sy = ty * ty * (3 - 2 * ty);
    const double top = HashUnit(ix, iy, seed) * (1 - sx) + HashUnit(ix + 1, iy, seed) * sx;
    const double bottom = HashUnit(ix, iy + 1, seed) * (1 - sx) + HashUnit(ix + 1, iy + 1, seed) * sx;
    return top * (1 - sy) + bottom * sy;
}

// A small sequence generator for layouts (rooms, corridors): the same seed gives the same sequence.
class LayoutRandom {
public:
    explicit LayoutRandom(uint32_t seed) : state(seed) {}
    // A number from low to high, both included.
    int Range(int low, int high) {
        state = state * 1664525u + 1013904223u;
        return low + static_cast<int>((state >> 8) % static_cast<uint32_t>(high - low + 1));
    }

private:
    uint32_t state;
};
