// Drawing helpers shared by the village and the dungeon: colour ramps in the map's palette and the
// shadows of background sprites (palette index 1, which the engine draws as a 50 % darkening).
#pragma once

#include "canvas.h"

#include <algorithm>
#include <cstdint>

constexpr uint8_t kShadow = 1;

// count shades of one material, darkest first.
struct Ramp {
    uint8_t first = 0;
    int count = 1;

    Ramp() = default;
    Ramp(Palette& palette, Rgb dark, Rgb light, int shades)
        : first(palette.AddRamp(dark, light, shades)), count(shades) {}
    // The shade at t, 0 darkest to 1 lightest (clamped).
    uint8_t At(double t) const {
        const int i = static_cast<int>(t * count);
        return static_cast<uint8_t>(first + std::clamp(i, 0, count - 1));
    }
    uint8_t Darkest() const { return first; }
    uint8_t Lightest() const { return static_cast<uint8_t>(first + count - 1); }
};

// Marks with the shadow index every empty pixel inside the ellipse, so a shadow never covers the sprite.
void ShadowEllipse(Canvas& canvas, double cx, double cy, double rx, double ry);
// Marks with the shadow index every empty pixel that the sprite's own silhouette covers when moved by
// (dx, dy): the shadow of an upright thing lit from the upper left.
void ShadowOfSilhouette(Canvas& canvas, int dx, int dy);
