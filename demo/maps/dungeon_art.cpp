/*
 * Paints the dungeon's floor, carpet and wall tiles and its sprites pixel by pixel, in shades
 * drawn from one shared set of colour ramps. The tile routines fill a canvas they are given, while
 * the sprite routines create and return their own. Most compute a brightness t for a pixel or
 * strip and let a ramp turn it into a palette index, so light and shade are plain arithmetic on t.
 * Texture comes from hashes with fixed seeds. In sprites that have a shadow, it is added after the
 * outline, which is thus drawn around the object alone.
 */
#include "dungeon_art.h"

#include "map_source.h"
#include "noise.h"

#include <cmath>

// The ramps ask for 46 shades and the single colours for 7 more, 53 entries of the palette that
// the whole map shares.
DungeonColours::DungeonColours(Palette& palette)
    : floor(palette, {46, 44, 52}, {132, 126, 124}, 7), rock(palette, {16, 14, 20}, {78, 72, 82}, 6),
      brick(palette, {52, 40, 38}, {150, 120, 100}, 7), moss(palette, {34, 62, 36}, {82, 116, 62}, 3),
      wood(palette, {58, 36, 22}, {166, 114, 62}, 6), metal(palette, {56, 58, 66}, {176, 178, 186}, 5),
      column(palette, {70, 68, 82}, {196, 192, 200}, 7), carpet(palette, {64, 14, 20}, {164, 42, 46}, 5),
      outline(palette.Add({10, 8, 12})), gold(palette.Add({206, 166, 70})),
      flameRed(palette.Add({206, 62, 24})), flameOrange(palette.Add({248, 150, 36})),
      flameYellow(palette.Add({255, 232, 128})), bone(palette.Add({206, 200, 180})),
      web(palette.Add({214, 214, 222})) {}

void DrawFloorTile(Canvas& tile, const DungeonColours& colours, int variant, bool shadeTop, bool shadeLeft) {
    const uint32_t seed = 500 + static_cast<uint32_t>(variant);
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            // Flagstones of 8 x 8 pixels, every other row shifted by half a stone.
            const int sx = (x + (y / 8 % 2) * 4) % 16;
            // Numbers the four stones 0 to 3. In the lower half, columns 12 to 15 and 0 to 3 are
            // both stone 2, so a stone cut by the tile's edge has one tone and continues in the
            // next tile of the same variant.
            const int stone = (sx / 8) + 2 * (y / 8);
            double t =
                0.35 + 0.25 * HashUnit(stone, variant, seed) + 0.12 * (SmoothNoise(x, y, 3, seed) - 0.5);
            if (sx % 8 == 0 || y % 8 == 0) {
                t = 0.08; // mortar
            } else if (sx % 8 == 1 || y % 8 == 1) {
                t += 0.15; // the lit edge of a stone
            }
            // The shadow of the wall above fades over seven rows, from 0.45 at y = 0 to 0.03 at y
            // = 6, and the one from the left over four columns. Mortar in shadow goes below zero
            // (0.08 - 0.45 = -0.37), so the ramp has to accept values outside 0 to 1.
            if (shadeTop) {
                t -= std::max(0.0, 0.45 - y * 0.07);
            }
            if (shadeLeft) {
                t -= std::max(0.0, 0.3 - x * 0.08);
            }
            tile.Set(x, y, colours.floor.At(t));
        }
    }
    if (variant == 2) { // a crack across one stone
        tile.Line(3, 10, 6, 13, 1, colours.floor.Darkest());
        tile.Line(6, 13, 7, 15, 1, colours.floor.Darkest());
    }
}

void DrawCarpetTile(Canvas& tile, const DungeonColours& colours, int part) {
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            // A diamond lattice woven into the middle, repeating every cell.
            const int dx = std::abs((x + part * 16) % 16 - 8);
            // Pixels whose distances across and down from (8, 8) add up to 6 form the diamond,
            // such as (2, 8), (5, 5) and (8, 2). The part does not affect it, since part * 16
            // drops out of the remainder.
            const int dy = std::abs(y % 16 - 8);
            double t = 0.5 + (dx + dy == 6 ? 0.35 : 0) - (HashUnit(x, y, 300) < 0.1 ? 0.15 : 0);
            tile.Set(x, y, colours.carpet.At(t));
        }
    }
    // The borders are painted over the lattice and mirror each other: dark edge, deep red, then
    // gold towards the middle. Part 1 has none, so the three tiles join into one runner.
    if (part == 0) {
        tile.FillRect(0, 0, 1, 16, colours.floor.Darkest());
        tile.FillRect(1, 0, 2, 16, colours.carpet.Darkest());
        tile.FillRect(3, 0, 1, 16, colours.gold);
    } else if (part == 2) {
        tile.FillRect(12, 0, 1, 16, colours.gold);
        tile.FillRect(13, 0, 2, 16, colours.carpet.Darkest());
        tile.FillRect(15, 0, 1, 16, colours.floor.Darkest());
    }
}

void DrawWallTop(Canvas& tile, const DungeonColours& colours, int openSides) {
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            const double t = 0.15 + 0.35 * SmoothNoise(x, y, 4, 900) + (HashUnit(x, y, 901) < 0.06 ? 0.2 : 0);
            tile.Set(x, y, colours.rock.At(t));
        }
    }
    const uint8_t rim = colours.rock.Lightest();
    const uint8_t rimShade = colours.rock.At(0.7);
    // Top and left rims are light, bottom and right ones shaded, as if lit from the upper left.
    // The bits are those LayTiles computes: 1 north, 2 east, 4 south, 8 west. At a corner the
    // later side paints over the earlier.
    if (openSides & 1) {
        tile.FillRect(0, 0, 16, 1, colours.outline);
        tile.FillRect(0, 1, 16, 2, rim);
    }
    if (openSides & 4) {
        tile.FillRect(0, 13, 16, 2, rimShade);
        tile.FillRect(0, 15, 16, 1, colours.outline);
    }
    if (openSides & 8) {
        tile.FillRect(0, 0, 1, 16, colours.outline);
        tile.FillRect(1, 0, 2, 16, rim);
    }
    if (openSides & 2) {
        tile.FillRect(13, 0, 2, 16, rimShade);
        tile.FillRect(15, 0, 1, 16, colours.outline);
    }
}

void DrawWallFace(Canvas& tile, const DungeonColours& colours, int row, bool endLeft, bool endRight,
                  int variant) {
    for (int y = 0; y < kCell; ++y) {
        // Counting through both cells lets the brick courses and the darkening run on across the
        // seam. Without the hash, t falls from 0.62 at the top to 0.62 - 31 * 0.012 = 0.248 at the
        // foot.
        const int wallY = row * kCell + y; // 0 at the top of the face, 31 at its foot
        for (int x = 0; x < kCell; ++x) {
            // Bricks of 8 x 4 pixels, every other course shifted by half a brick.
            const int bx = (x + (wallY / 4 % 2) * 4) % 16;
            double t = 0.62 - wallY * 0.012 + 0.12 * HashUnit(bx / 8 + 2 * (wallY / 4), variant, 700);
            // The first column of each brick and the last row of each course are mortar.
            if (bx % 8 == 0 || wallY % 4 == 3) {
                t = 0.1;
            }
            if (endLeft && x < 3) {
                t -= 0.25;
            }
            if (endRight && x > 12) {
                t -= 0.3;
            }
            tile.Set(x, y, colours.brick.At(t));
        }
    }
    if (row == 0) {
        // The same shade as the light rim in DrawWallTop, so face and top meet in one edge.
        tile.FillRect(0, 0, 16, 1, colours.rock.Lightest()); // the wall's top edge
        tile.FillRect(0, 1, 16, 2, colours.brick.Lightest());
    } else {
        tile.FillRect(0, 14, 16, 2, colours.brick.Darkest()); // where the wall meets the floor
        if (variant == 1) {
            for (int x = 0; x < 16; ++x) {
                // Each column of moss grows up from the dark foot strip. A hash of 0.7 gives a
                // height of 3, which fills rows 11 to 13.
                const int height = static_cast<int>(HashUnit(x, 1, 702) * 5);
                tile.FillRect(x, 14 - height, 1, height, colours.moss.At(HashUnit(x, 2, 702)));
            }
        }
    }
}

Canvas DrawPillar(const DungeonColours& colours) {
    // The extra room on the right and below is for the shadow. x0 and base mark the plinth's lower
    // left corner, the same point PlacePillars registers as the sprite's reference, so changing
    // them here alone would shift the pillar off its cells.
    Canvas pillar(2 * kCell + kPillarMarginLeft + 14, kPillarHeight + 6);
    const int x0 = kPillarMarginLeft;
    const int x1 = x0 + 2 * kCell;
    const int base = kPillarHeight;
    // Plinth, shaft and capital, lit from the left like a round column.
    pillar.FillRect(x0, base - 8, x1 - x0, 8, colours.column.At(0.4));
    pillar.FillRect(x0, base - 8, x1 - x0, 2, colours.column.At(0.8));
    pillar.FillRect(x0 + 2, base - 12, x1 - x0 - 4, 4, colours.column.At(0.55));
    for (int x = x0 + 5; x < x1 - 5; ++x) {
        const double across = (x - x0 - 5.0) / (x1 - x0 - 10);
        // Brightest at three tenths of the width, 0.95, falling to 0.56 at the left edge and about
        // 0.1 at the right.
        const double t = 0.95 - std::fabs(across - 0.3) * 1.3;
        pillar.FillRect(x, 10, 1, base - 22, colours.column.At(t));
    }
    // Four grooves, at 9, 14, 19 and 24 pixels from x0. They stop two rows short of the shaft's
    // ends.
    for (int x = x0 + 9; x < x1 - 7; x += 5) {
        pillar.FillRect(x, 12, 1, base - 26, colours.column.At(0.3)); // flutes
    }
    pillar.FillRect(x0 + 2, 6, x1 - x0 - 4, 4, colours.column.At(0.55));
    pillar.FillRect(x0, 1, x1 - x0, 5, colours.column.At(0.75));
    pillar.FillRect(x0, 1, x1 - x0, 1, colours.column.Lightest());
    pillar.Outline(colours.outline);
    ShadowOfSilhouette(pillar, 12, 4);
    // The shadow lies on the floor only: nothing above the plinth's foot darkens the wall behind.
    for (int y = 0; y < base - 10; ++y) {
        for (int x = 0; x < pillar.Width(); ++x) {
            // Only shadow pixels are reset to the empty index 0, so the pillar and its outline
            // stay whole.
            if (pillar.At(x, y) == kShadow) {
                pillar.Set(x, y, 0);
            }
        }
    }
    ShadowEllipse(pillar, x1 + 1, base - 2, 14, 6);
    return pillar;
}

Canvas DrawTorch(const DungeonColours& colours) {
    Canvas torch(16, 32);
    torch.FillRect(5, 16, 4, 3, colours.metal.At(0.5)); // the bracket
    torch.FillRect(6, 12, 3, 10, colours.wood.At(0.4)); // the stick
    // The three ellipses shrink towards the flame's core and must be painted from large to small.
    // The red one also covers the top of the stick.
    torch.FillEllipse(7.5, 8, 4, 6, colours.flameRed);
    torch.FillEllipse(7.5, 9, 2.8, 4, colours.flameOrange);
    torch.FillEllipse(7.5, 10, 1.5, 2.5, colours.flameYellow);
    torch.Outline(colours.outline, colours.flameRed);
    ShadowOfSilhouette(torch, 2, 2);
    return torch;
}

Canvas DrawBarrel(const DungeonColours& colours) {
    Canvas barrel(24, 26);
    const double fx = kThingFootX;
    const int fy = kThingFootY;
    for (int y = fy - 18; y < fy; ++y) {
        // Half the width: 6 at both ends, 7.5 in the middle, where the sine reaches 1.
        const double bulge = 6 + 1.5 * std::sin((y - fy + 18) * 3.14159 / 18);
        for (int x = static_cast<int>(fx - bulge); x <= static_cast<int>(fx + bulge); ++x) {
            // The highlight sits left of the middle, where the scaled distance is -0.35; the right
            // edge drops to 0.85 - 0.81 = 0.04.
            const double t = 0.85 - std::fabs((x - fx) / bulge + 0.35) * 0.6;
            barrel.Set(x, y, colours.wood.At(t));
        }
    }
    barrel.FillRect(static_cast<int>(fx) - 7, fy - 15, 15, 2, colours.metal.At(0.3));
    barrel.FillRect(static_cast<int>(fx) - 7, fy - 5, 15, 2, colours.metal.At(0.3));
    // Painted after the staves and hoops, since the lid lies over the top rows of the body.
    barrel.FillEllipse(fx + 0.5, fy - 18, 6, 2, colours.wood.At(0.55));
    barrel.Outline(colours.outline);
    ShadowEllipse(barrel, fx + 5, fy, 9, 3.5);
    return barrel;
}

Canvas DrawCrate(const DungeonColours& colours) {
    Canvas crate(24, 26);
    const int x0 = kThingFootX - 7;
    const int fy = kThingFootY;
    crate.FillRect(x0, fy - 11, 15, 11, colours.wood.At(0.45)); // the front
    crate.FillRect(x0, fy - 16, 15, 5, colours.wood.At(0.75));  // the lid seen from above
    // The diagonal brace goes in first, so that the edge strips below cover its ends.
    crate.Line(x0 + 1, fy - 10, x0 + 13, fy - 1, 1.5, colours.wood.At(0.25));
    crate.FillRect(x0, fy - 11, 15, 1, colours.wood.At(0.2));
    crate.FillRect(x0, fy - 11, 2, 11, colours.wood.At(0.65));
    crate.FillRect(x0 + 13, fy - 11, 2, 11, colours.wood.At(0.25));
    crate.Outline(colours.outline);
    ShadowOfSilhouette(crate, 4, 2);
    return crate;
}

Canvas DrawBones(const DungeonColours& colours) {
    Canvas bones(16, 16);
    bones.Line(2, 11, 11, 6, 1.6, colours.bone);
    bones.FillEllipse(2, 11, 1.6, 1.6, colours.bone);
    bones.FillEllipse(11, 6, 1.6, 1.6, colours.bone);
    bones.FillEllipse(10, 12, 3, 2.5, colours.bone); // a skull
    bones.Set(9, 12, colours.outline);
    bones.Set(11, 12, colours.outline);
    bones.Outline(colours.floor.Darkest());
    return bones;
}

Canvas DrawRubble(const DungeonColours& colours) {
    Canvas rubble(16, 16);
    for (int i = 0; i < 6; ++i) {
        // The second argument picks a separate hash for position, size and shade, so these vary
        // independently of each other. The pieces are the same on every run.
        const double x = 2 + HashUnit(i, 0, 40) * 12;
        const double y = 3 + HashUnit(i, 1, 40) * 10;
        const double r = 1 + HashUnit(i, 2, 40) * 1.6;
        rubble.FillEllipse(x, y, r, r * 0.8, colours.floor.At(0.5 + HashUnit(i, 3, 40) * 0.5));
    }
    rubble.Outline(colours.floor.Darkest());
    return rubble;
}

Canvas DrawCobweb(const DungeonColours& colours) {
    Canvas web(3 * kCell, 2 * kCell);
    // The hub lies six pixels above the canvas, so only the spreading lower part of the web is
    // seen.
    const double cx = 24;
    const double cy = -6;
    for (int i = 0; i < 7; ++i) { // spokes from a point above the corridor
        const double angle = 0.35 + i * 0.4;
        web.Line(cx, cy, cx + std::cos(angle) * 40, cy + std::sin(angle) * 36, 0.8, colours.web);
    }
    for (double radius = 10; radius < 36; radius += 8) {
        for (double a = 0.35; a < 2.8; a += 0.04) {
            // The factor 0.9 matches the spokes' 36 to 40, so rings and spokes are flattened
            // alike. Some points miss the canvas, such as y = -2 at the start of the first ring,
            // so Set has to ignore them.
            web.Set(static_cast<int>(cx + std::cos(a) * radius),
                    static_cast<int>(cy + std::sin(a) * radius * 0.9), colours.web);
        }
    }
    return web;
}

Canvas DrawStairs(const DungeonColours& colours) {
    Canvas stairs(3 * kCell, 4 * kCell);
    // The arch: a round-topped opening with lit stones around it.
    stairs.FillRect(4, 8, 40, 24, colours.column.At(0.5));
    stairs.FillEllipse(24, 10, 20, 8, colours.column.At(0.5));
    // The dark opening is laid over the lit stone and leaves a border of it standing as the arch.
    stairs.FillRect(7, 11, 34, 21, colours.outline);
    stairs.FillEllipse(24, 12, 17, 6, colours.outline);
    stairs.FillRect(4, 8, 2, 24, colours.column.Lightest());
    // Steps rising towards the arch, each tread lit on its front edge.
    for (int step = 0; step < 4; ++step) {
        // The steps start at row 32, the first floor row once PlaceStairs has set the picture.
        // They widen from 34 to 40 pixels and darken from 0.55 to 0.31 towards the viewer, and the
        // narrowest is exactly as wide as the opening.
        const int y = 32 + step * 8;
        const int inset = 3 - step;
        stairs.FillRect(4 + inset, y, 40 - 2 * inset, 8, colours.column.At(0.55 - step * 0.08));
        stairs.FillRect(4 + inset, y, 40 - 2 * inset, 1, colours.column.Lightest());
        stairs.FillRect(4 + inset, y + 6, 40 - 2 * inset, 2, colours.column.At(0.15));
    }
    stairs.FillRect(7, 30, 34, 2, colours.column.At(0.2));
    return stairs;
}
