/*
 * Paints the village's tiles and sprites from shapes and seeded noise, taking colours as positions
 * along the ramps that VillageColours sets up once. Ground and bridge tiles are painted into a
 * canvas the caller supplies, while the sprite functions create a canvas and return it. Variation
 * comes from hash and noise calls seeded by the arguments or by constants, not from stored state.
 * Outlined sprites keep one order: parts from back to front, then the outline, then the shadow, so
 * that the outline pass meets only the object's own pixels.
 */
#include "village_art.h"

#include "map_source.h"
#include "noise.h"

#include <cmath>
#include <numbers>

// Members are initialised in the order the header declares them, whatever the order here, so
// reordering the struct reorders the calls into the palette. Slot 1 of flowers has to stay a
// yellow: DrawHouse uses it for the door knob and DrawFlowers for the flower centres.
VillageColours::VillageColours(Palette& palette)
    : grass(palette, {44, 88, 36}, {132, 180, 78}, 8), dirt(palette, {104, 78, 50}, {200, 168, 118}, 7),
      sand(palette, {168, 148, 98}, {224, 206, 150}, 5), water(palette, {26, 62, 120}, {96, 156, 204}, 7),
      wood(palette, {72, 46, 28}, {176, 126, 76}, 7), stone(palette, {70, 70, 78}, {196, 196, 202}, 7),
      leaves(palette, {26, 62, 28}, {124, 178, 66}, 8), pine(palette, {16, 50, 40}, {76, 136, 84}, 6),
      bark(palette, {52, 34, 22}, {122, 88, 54}, 4), plaster(palette, {168, 156, 136}, {244, 236, 214}, 5),
      roofs{Ramp(palette, {96, 32, 26}, {206, 96, 64}, 6), Ramp(palette, {128, 98, 44}, {226, 196, 116}, 6),
            Ramp(palette, {52, 60, 80}, {136, 148, 170}, 6)},
      outline(palette.Add({24, 26, 20})), foam(palette.Add({206, 230, 242})),
      glass(palette.Add({40, 52, 74})), glassLight(palette.Add({130, 162, 196})),
      beam(palette.Add({70, 48, 30})), flowers{palette.Add({214, 58, 64}), palette.Add({240, 206, 64}),
                                               palette.Add({240, 240, 236}), palette.Add({150, 88, 196})} {}

namespace {

// Packs the variant and the four corners into one number, two bits a corner, so different tiles
// get different seeds. Variant 1 with Grass, Path, Path, Water gives 1*256 + 0*64 + 1*16 + 1*4 + 2
// = 278. A fifth Ground kind would no longer fit in two bits and seeds would start to collide.
uint32_t CornerSeed(const std::array<Ground, 4>& corners, int variant) {
    uint32_t key = static_cast<uint32_t>(variant);
    for (Ground g : corners) {
        key = key * 4 + static_cast<uint32_t>(g);
    }
    return key;
}

// The share of a ground kind at a point of the tile, blended between its corners.
double Weight(const std::array<Ground, 4>& corners, Ground kind, double u, double v) {
    // Bilinear blend of 1 for a matching corner and 0 for another. Along the left edge only
    // corners 0 and 2 count, so two tiles that share an edge's corners agree there. The weights of
    // the three kinds add up to 1 at each point.
    auto is = [&](int i) { return corners[i] == kind ? 1.0 : 0.0; };
    return (is(0) * (1 - u) + is(1) * u) * (1 - v) + (is(2) * (1 - u) + is(3) * u) * v;
}

// Grass is also the fallback of DrawGroundTile, so it sets its pixel unconditionally. Broad noise
// gives soft patches, and one hash per pixel then picks out single blades.
void GrassPixel(Canvas& tile, const VillageColours& colours, int x, int y, int variant, uint32_t seed) {
    double t = 0.45 + 0.12 * SmoothNoise(x, y, 5, seed + 11);
    const double blade = HashUnit(x, y, seed + 12);
    // One hash value serves both cases: below 0.10 the blade is lighter, from 0.10 up to 0.18
    // darker, and otherwise the patch shade stays.
    if (blade < 0.10) {
        t += 0.16;
    } else if (blade < 0.18) {
        t -= 0.14;
    }
    if (variant == 1) {
        t += 0.05;
    }
    tile.Set(x, y, colours.grass.At(t));
}

} // namespace

void DrawGroundTile(Canvas& tile, const VillageColours& colours, const std::array<Ground, 4>& corners,
                    int variant) {
    const uint32_t seed = CornerSeed(corners, variant);
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            // Sampling at pixel centres keeps the tile symmetric: the first and last pixels lie
            // equally far from their edges.
            const double u = (x + 0.5) / kCell;
            const double v = (y + 0.5) / kCell;
            // Borders wobble inside the tile but meet the neighbour's exactly on the tile's edges.
            const double taper = std::sin(std::numbers::pi * u) * std::sin(std::numbers::pi * v);
            // Noise of 0.5 leaves the blended border where it is; other values push it to either
            // side. The taper is 1 in the tile's middle and falls to 0 on its edges, which keeps
            // the border continuous across tiles.
            const double water =
                Weight(corners, Ground::Water, u, v) + (SmoothNoise(x, y, 6, seed) - 0.5) * 0.3 * taper;
            const double path =
                Weight(corners, Ground::Path, u, v) + (SmoothNoise(x, y, 5, seed + 1) - 0.5) * 0.35 * taper;
            // Water is tested first, then shore, then path, so a point with water 0.4 and path 0.6
            // becomes sand: a path reaching the river ends in a beach. The narrow band from 0.5 to
            // 0.54 is the foam line.
            if (water > 0.5) {
                if (water < 0.54) {
                    tile.Set(x, y, colours.foam);
                    continue;
                }
                // Water darkens away from the shore: 0.6 gives 0.75 - 0.3 * 0.55 = 0.585, and from
                // about 0.83 on it stays at 0.2.
                double t = 0.75 - std::min(1.0, (water - 0.5) * 3) * 0.55;
                // Dividing x by 4 gives four neighbouring pixels the same hash, so a ripple is a
                // short dash, and only on every third row.
                if (HashUnit(x / 4, y, seed + 2) < 0.07 && y % 3 == 0) {
                    t += 0.3; // ripples
                }
                tile.Set(x, y, colours.water.At(t));
            } else if (water > 0.3) {
                // A sandy shore, wet and darker at the water's edge.
                double t =
                    0.35 + 0.45 * SmoothNoise(x, y, 3, seed + 3) + (HashUnit(x, y, seed) < 0.1 ? 0.3 : 0);
                if (water > 0.45) {
                    t -= 0.35;
                }
                tile.Set(x, y, colours.sand.At(t));
            } else if (path > 0.5) {
                double t = 0.42 + 0.3 * SmoothNoise(x, y, 4, seed + 4);
                const double pebble = HashUnit(x, y, seed + 5);
                if (pebble < 0.05) {
                    t += 0.3;
                } else if (pebble < 0.09) {
                    t -= 0.25;
                }
                if (path < 0.56) {
                    t -= 0.25; // the trodden rim of the path
                }
                tile.Set(x, y, colours.dirt.At(t));
            } else {
                GrassPixel(tile, colours, x, y, variant, seed);
            }
        }
    }
    if (variant == 2) {
        for (int i = 0; i < 3; ++i) {
            const int fx = 2 + static_cast<int>(Hash(i, 1, seed) % 12);
            const int fy = 2 + static_cast<int>(Hash(i, 2, seed) % 12);
            // The test uses the plain blend without noise. With fx and fy between 2 and 13, a
            // single corner of another kind already weighs at least 0.156 * 0.156 = 0.024, so
            // flowers appear only where all four corners are Grass.
            if (Weight(corners, Ground::Grass, (fx + 0.5) / 16, (fy + 0.5) / 16) > 0.99) {
                tile.Set(fx, fy, colours.flowers[Hash(i, 3, seed) % colours.flowers.size()]);
            }
        }
    }
}

void DrawBridgeTile(Canvas& tile, const VillageColours& colours, int rail) {
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Planks are four pixels wide and alternate between 0.45 and 0.6. The hash takes the
            // plank and the row, so a light streak of grain spans its plank. The seed is constant,
            // so bridge tiles share the same planks and differ only in the railing.
            double t = 0.45 + 0.15 * ((x / 4) % 2) + 0.2 * (HashUnit(x / 4, y, 77) < 0.2 ? 1 : 0);
            if (x % 4 == 0) {
                t = 0.2; // the gap between planks
            }
            tile.Set(x, y, colours.wood.At(t));
        }
    }
    if (rail == 0) {
        return;
    }
    // The railing: a thick beam on posts, outlined, with its shadow falling on the planks below it.
    const int beamTop = rail < 0 ? 2 : 8;
    if (rail < 0) {
        tile.FillRect(0, beamTop + 6, 16, 3, colours.wood.At(0.1));
    } else {
        tile.FillRect(0, 15, 16, 1, colours.outline);
    }
    tile.FillRect(0, beamTop, 16, 1, colours.outline);
    tile.FillRect(0, beamTop + 1, 16, 3, colours.wood.Lightest());
    tile.FillRect(0, beamTop + 4, 16, 1, colours.wood.At(0.5));
    tile.FillRect(0, beamTop + 5, 16, 1, colours.outline);
    tile.FillRect(6, beamTop - 1, 4, 7, colours.outline);
    tile.FillRect(7, beamTop, 2, 5, colours.wood.At(0.55));
}

// The caller must pass a roof index that is valid for VillageColours::roofs. The canvas is larger
// than the footprint: the margins hold the overhanging eaves, the outline and the shadow, and the
// extra height holds the roof.
Canvas DrawHouse(const VillageColours& colours, const HouseStyle& style) {
    const int wallHeight = 26;
    const int rise = 18; // how far the roof reaches above the footprint's back edge
    Canvas house(style.width * 16 + kHouseMarginLeft + 14, style.depth * 16 + rise + kHouseMarginBottom);
    const int x0 = kHouseMarginLeft;
    const int x1 = x0 + style.width * 16;
    // A house 3 cells deep is 72 pixels high, with base 66, eave 41 and ridge 1 + 40 * 2 / 5 = 17.
    // The back slope then takes 16 rows and the front slope 24.
    const int base = house.Height() - kHouseMarginBottom;
    const int eave = base - wallHeight + 1;
    const int top = 1;
    const int ridge = top + (eave - top) * 2 / 5;
    const Ramp& roof = colours.roofs[style.roof];

    // Front wall: plaster over a stone plinth, with a door and windows in the cells beside it.
    for (int y = eave; y < base; ++y) {
        // The double factor comes first, so the division by wallHeight is not an integer one and
        // the wall darkens smoothly downwards.
        house.FillRect(x0 + 1, y, x1 - x0 - 2, 1, colours.plaster.At(0.95 - 0.5 * (y - eave) / wallHeight));
    }
    house.FillRect(x0 + 1, eave, x1 - x0 - 2, 3, colours.plaster.At(0.1)); // under the eaves
    house.FillRect(x0 + 1, base - 4, x1 - x0 - 2, 4, colours.stone.At(0.4));
    for (int x = x0 + 3; x < x1 - 2; x += 5) {
        house.Set(x, base - 2, colours.stone.At(0.1));
    }
    // The framing goes on before the door and windows, which then cover the parts of the crossbeam
    // that would run through them.
    if (style.timber) {
        for (int x = x0 + 1; x < x1; x += 16) {
            house.FillRect(x, eave, 2, base - 4 - eave, colours.beam);
        }
        house.FillRect(x0 + 1, eave + 10, x1 - x0 - 2, 2, colours.beam);
    }
    // Integer division puts the door in the middle cell of odd widths and right of the middle for
    // even ones: width 4 gives cell 2.
    const int doorCell = style.width / 2;
    for (int c = 0; c < style.width; ++c) {
        const int cx = x0 + c * 16;
        if (c == doorCell) {
            house.FillRect(cx + 3, base - 20, 11, 20, colours.beam);
            house.FillRect(cx + 4, base - 19, 9, 19, colours.wood.At(0.3));
            house.FillRect(cx + 8, base - 19, 1, 19, colours.wood.At(0.1));
            house.Set(cx + 11, base - 10, colours.flowers[1]);
            house.FillRect(cx + 2, base - 1, 13, 1, colours.stone.At(0.8)); // the door step
        } else if (c > 0 || style.width < 4) {
            house.FillRect(cx + 3, base - 21, 10, 10, colours.beam);
            house.FillRect(cx + 4, base - 20, 8, 8, colours.glass);
            house.Line(cx + 5, base - 13, cx + 10, base - 19, 1.2, colours.glassLight);
            house.FillRect(cx + 7, base - 20, 2, 8, colours.beam);
            house.FillRect(cx + 1, base - 21, 2, 10, colours.wood.At(0.6)); // shutters
            house.FillRect(cx + 13, base - 21, 2, 10, colours.wood.At(0.6));
            house.FillRect(cx + 3, base - 11, 10, 2, colours.wood.At(0.8)); // the sill
        }
    }

    // Roof: the back slope in shade, the front slope lit, shingles in staggered rows.
    house.FillRect(x0 - 2, top, x1 - x0 + 4, ridge - top, roof.At(0.25));
    for (int y = ridge; y < eave; ++y) {
        const int row = (y - ridge) / 5;
        for (int x = x0 - 3; x < x1 + 3; ++x) {
            double t = 0.55 + 0.3 * (y - ridge) / (eave - ridge);
            // The last line of each five-pixel row and every seventh column are dark joints.
            // Adding row * 3 shifts the joints sideways from row to row, so they don't line up.
            if ((y - ridge) % 5 == 4 || (x + row * 3) % 7 == 0) {
                t = 0.3;
            }
            house.Set(x, y, roof.At(t));
        }
    }
    house.FillRect(x0 - 2, ridge - 1, x1 - x0 + 4, 2, roof.Lightest());
    house.FillRect(x0 - 3, eave - 1, x1 - x0 + 6, 1, roof.Darkest());
    house.FillRect(x0 - 2, top, 1, ridge - top, roof.At(0.5));
    // The chimney stands 11/16 of the way along the roof. It is drawn after the ridge highlight
    // and reaches just below it, so it hides the ridge behind it.
    const int chimney = x0 + style.width * 11;
    house.FillRect(chimney, top + 1, 8, ridge - top + 1, colours.stone.At(0.5));
    house.FillRect(chimney + 5, top + 1, 3, ridge - top + 1, colours.stone.At(0.2));
    house.FillRect(chimney - 1, top, 10, 2, colours.stone.At(0.75));
    house.FillRect(chimney + 1, top + 1, 6, 1, colours.outline);
    house.Outline(colours.outline);
    ShadowOfSilhouette(house, 10, 5);
    return house;
}

namespace {

// Builds a crown from a central ellipse and nine lobes, then shades and lights it. The lobes sit
// at 0.7 of the radius and are 0.42 of it in size, so the crown reaches 1.12 times rx and ry; the
// caller's canvas needs room for that.
void LeafCluster(Canvas& tree, const Ramp& leaves, double cx, double cy, double rx, double ry,
                 uint32_t seed) {
    tree.FillEllipse(cx, cy, rx, ry, leaves.At(0.3));
    for (int i = 0; i < 9; ++i) {
        const double angle = i * 2 * std::numbers::pi / 9 + HashUnit(i, 0, seed);
        tree.FillEllipse(cx + std::cos(angle) * rx * 0.7, cy + std::sin(angle) * ry * 0.7, rx * 0.42,
                         ry * 0.42, leaves.At(0.3));
    }
    // Shade on the lower right, light on the upper left, a few bright leaf clumps.
    for (int y = 0; y < tree.Height(); ++y) {
        for (int x = 0; x < tree.Width(); ++x) {
            // Comparing with the base colour limits the shade to foliage, leaving trunk and
            // background alone, so this pass must follow the base fill. For the bush, centred on
            // (12, 11) with radii 10 and 7, pixel (17, 13) gives 0.5 + 0.29 and is shaded, while
            // (15, 12) gives 0.3 + 0.14 and is not.
            if (tree.At(x, y) == leaves.At(0.3) && (x - cx) / rx + (y - cy) / ry > 0.55) {
                tree.Set(x, y, leaves.At(0.1));
            }
        }
    }
    tree.FillEllipse(cx - rx * 0.25, cy - ry * 0.3, rx * 0.55, ry * 0.5, leaves.At(0.5));
    for (int i = 0; i < 7; ++i) {
        const double px = cx - rx * 0.6 + HashUnit(i, 1, seed) * rx * 1.1;
        const double py = cy - ry * 0.7 + HashUnit(i, 2, seed) * ry * 1.1;
        tree.FillEllipse(px, py, 2.5, 2, leaves.At(0.75));
        tree.Set(static_cast<int>(px) - 1, static_cast<int>(py) - 1, leaves.Lightest());
    }
}

} // namespace

Canvas DrawRoundTree(const VillageColours& colours, int variant) {
    Canvas tree(52, 56);
    const int fx = kTreeFootX;
    const int fy = kTreeFootY;
    tree.FillRect(fx - 3, fy - 18, 7, 18, colours.bark.At(0.5));
    tree.FillRect(fx + 1, fy - 18, 3, 18, colours.bark.At(0.1));
    tree.FillRect(fx - 5, fy - 2, 11, 2, colours.bark.At(0.3));
    // The two remainders give six crown sizes. With rx 19 the lobes reach 21.3 pixels left of x
    // 22, so a wider crown would be cut off at the canvas edge.
    const double rx = 17 + variant % 2 * 2;
    const double ry = 15 + variant % 3;
    // The centre moves up half a pixel for each pixel of ry, so a taller crown grows mostly
    // upwards and still hides the trunk's top. The variant in the seed varies the leaves even
    // where sizes repeat.
    LeafCluster(tree, colours.leaves, fx, fy - 30 + (16 - ry) / 2, rx, ry, 100 + variant);
    tree.Outline(colours.outline);
    ShadowEllipse(tree, fx + 9, fy - 1, 19, 6);
    return tree;
}

Canvas DrawPineTree(const VillageColours& colours) {
    Canvas tree(52, 56);
    const int fx = kTreeFootX;
    const int fy = kTreeFootY;
    tree.FillRect(fx - 2, fy - 10, 5, 10, colours.bark.At(0.4));
    // Tiers run from top to bottom, at 2 to 24, 13 to 35 and 24 to 46, so each lower tier covers
    // the hem of the one above. The trunk shows only below 46.
    for (int tier = 0; tier < 3; ++tier) {
        const double apex = 2 + tier * 11;
        const double bottom = apex + 22;
        const double half = 12 + tier * 3.5;
        tree.FillPolygon({{fx + 0.5, apex}, {fx - half, bottom}, {fx + 1 + half, bottom}},
                         colours.pine.At(0.5));
        tree.FillPolygon({{fx + 0.5, apex}, {fx + 0.5, bottom}, {fx + 1 + half, bottom}},
                         colours.pine.At(0.15));
        tree.Line(fx - half + 2, bottom - 1, fx + half - 1, bottom - 1, 1, colours.pine.At(0.05));
        tree.Line(fx, apex + 3, fx - half * 0.6, bottom - 3, 1, colours.pine.At(0.85));
    }
    tree.Outline(colours.outline);
    ShadowEllipse(tree, fx + 9, fy - 1, 17, 5);
    return tree;
}

Canvas DrawBush(const VillageColours& colours) {
    Canvas bush(30, 24);
    LeafCluster(bush, colours.leaves, kSmallFootX, kSmallFootY - 7, 10, 7, 7);
    bush.Outline(colours.outline);
    ShadowEllipse(bush, kSmallFootX + 5, kSmallFootY, 12, 4);
    return bush;
}

Canvas DrawRock(const VillageColours& colours) {
    Canvas rock(30, 24);
    const double fx = kSmallFootX;
    const double fy = kSmallFootY;
    rock.FillPolygon({{fx - 9, fy},
                      {fx - 8, fy - 7},
                      {fx - 3, fy - 12},
                      {fx + 5, fy - 11},
                      {fx + 10, fy - 5},
                      {fx + 10, fy}},
                     colours.stone.At(0.35));
    rock.FillPolygon({{fx - 7, fy - 6}, {fx - 3, fy - 11}, {fx + 4, fy - 10}, {fx + 1, fy - 5}},
                     colours.stone.At(0.65));
    rock.Line(fx - 5, fy - 9, fx - 1, fy - 10, 1, colours.stone.Lightest());
    rock.Line(fx + 1, fy - 5, fx + 9, fy - 4, 1, colours.stone.At(0.1));
    rock.Outline(colours.outline);
    ShadowEllipse(rock, fx + 5, fy, 13, 4);
    return rock;
}

Canvas DrawWell(const VillageColours& colours) {
    Canvas well(46, 44);
    const double fx = kWellFootX;
    const double fy = kWellFootY;
    well.FillEllipse(fx, fy - 9, 15, 9, colours.stone.At(0.45));
    for (int i = 0; i < 10; ++i) { // the stones of the ring
        // The angles run from 0.1 to 0.82 of pi, where the sine is positive; since y grows
        // downwards, the stones land on the front of the ring.
        const double angle = std::numbers::pi * (0.1 + 0.08 * i);
        well.Set(static_cast<int>(fx + std::cos(angle) * 13), static_cast<int>(fy - 9 + std::sin(angle) * 7),
                 colours.stone.At(0.15));
    }
    well.FillEllipse(fx, fy - 12, 10, 5, colours.stone.At(0.2));
    well.FillEllipse(fx, fy - 11.5, 8, 3.5, colours.water.At(0.1));
    well.FillRect(static_cast<int>(fx) - 13, 9, 3, static_cast<int>(fy) - 20, colours.wood.At(0.4));
    well.FillRect(static_cast<int>(fx) + 11, 9, 3, static_cast<int>(fy) - 20, colours.wood.At(0.25));
    well.Line(fx - 12, 12, fx + 12, 12, 1.5, colours.wood.At(0.6));
    well.Line(fx, 12, fx, fy - 16, 1, colours.bark.At(0.2));
    well.FillRect(static_cast<int>(fx) - 2, static_cast<int>(fy) - 18, 5, 4, colours.wood.At(0.5));
    // The roof comes after the posts and the crossbeam, whose upper ends it covers.
    well.FillPolygon({{fx - 17, 11}, {fx, 1}, {fx + 18, 11}}, colours.roofs[0].At(0.6));
    well.FillPolygon({{fx, 1}, {fx + 18, 11}, {fx, 11}}, colours.roofs[0].At(0.3));
    well.Outline(colours.outline);
    ShadowEllipse(well, fx + 8, fy - 3, 18, 6);
    return well;
}

Canvas DrawFence(const VillageColours& colours) {
    Canvas fence(20, 22);
    // The rails span the full 16 pixels of a cell, so fences side by side join up. The canvas
    // beyond that is room for the outline and shadow.
    fence.FillRect(0, 5, 16, 2, colours.wood.At(0.7));
    fence.FillRect(0, 10, 16, 2, colours.wood.At(0.55));
    fence.FillRect(2, 2, 3, 14, colours.wood.At(0.45));
    fence.FillRect(4, 2, 1, 14, colours.wood.At(0.15));
    fence.Outline(colours.outline);
    ShadowOfSilhouette(fence, 2, 3);
    return fence;
}

Canvas DrawFlowers(const VillageColours& colours, int variant) {
    Canvas patch(16, 16);
    for (int i = 0; i < 6; ++i) {
        // Positions from 2 to 12 keep the whole flower, from x - 1 to x + 1 and y - 1 to y + 2,
        // inside the 16-pixel patch.
        const int x = 2 + static_cast<int>(Hash(i, variant, 9) % 11);
        const int y = 2 + static_cast<int>(Hash(i, variant, 10) % 11);
        // Flowers alternate between two neighbouring colours, wrapping at the end: variant 3 mixes
        // colours 3 and 0.
        const uint8_t petal = colours.flowers[(variant + i % 2) % colours.flowers.size()];
        patch.Set(x, y + 2, colours.leaves.At(0.4));
        patch.Set(x - 1, y + 1, colours.leaves.At(0.6));
        patch.FillRect(x - 1, y - 1, 3, 2, petal);
        patch.Set(x, y, colours.flowers[1]);
    }
    return patch;
}
