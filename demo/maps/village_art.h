// The village's art: its palette, the ground tiles (grass, dirt paths, water with sandy shores, the
// bridge) and the background sprites (houses, trees, bushes, rocks, the well, fences, flowers), each
// sprite with its shadow. Called by the village layout while it fills the map.
#pragma once

#include "canvas.h"
#include "shading.h"

#include <array>

enum class Ground : uint8_t { Grass, Path, Water };

struct VillageColours {
    explicit VillageColours(Palette& palette);

    Ramp grass, dirt, sand, water, wood, stone, leaves, pine, bark, plaster;
    std::array<Ramp, 3> roofs;
    uint8_t outline, foam, glass, glassLight, beam;
    std::array<uint8_t, 4> flowers;
};

// A ground tile from the kinds at its four corners (top-left, top-right, bottom-left, bottom-right);
// variant picks one of a few looks of the same corners.
void DrawGroundTile(Canvas& tile, const VillageColours& colours, const std::array<Ground, 4>& corners,
                    int variant);
// A bridge tile: planks across the river; rail draws the railing on its top (-1) or bottom (1) edge,
// or none (0).
void DrawBridgeTile(Canvas& tile, const VillageColours& colours, int rail);

// The footprints of the houses in cells; the sprite's reference point is the bottom-left corner of the
// footprint.
struct HouseStyle {
    int width;   // cells
    int depth;   // cells
    int roof;    // index into VillageColours::roofs
    bool timber; // dark timber framing on the front wall
};
constexpr int kHouseMarginLeft = 4;
constexpr int kHouseMarginBottom = 6;
Canvas DrawHouse(const VillageColours& colours, const HouseStyle& style);

// Standing sprites: reference points at the foot of each (the values below), drawn on layer 1.
constexpr int kTreeFootX = 22;
constexpr int kTreeFootY = 50;
Canvas DrawRoundTree(const VillageColours& colours, int variant);
Canvas DrawPineTree(const VillageColours& colours);
constexpr int kSmallFootX = 12;
constexpr int kSmallFootY = 18;
Canvas DrawBush(const VillageColours& colours);
Canvas DrawRock(const VillageColours& colours);
constexpr int kWellFootX = 18;
constexpr int kWellFootY = 40;
Canvas DrawWell(const VillageColours& colours);
// A fence of one cell's width; reference point at the bottom-left of its cell.
Canvas DrawFence(const VillageColours& colours);
// A patch of flowers for the ground layer, reference point at its top-left.
Canvas DrawFlowers(const VillageColours& colours, int variant);
