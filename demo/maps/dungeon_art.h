// The dungeon's art: its palette, the ground tiles (flagstone floors, carpets, the dark tops of the walls,
// their brick faces two cells high) and the background sprites (pillars, torches, barrels, crates, bones,
// rubble, cobwebs), each standing sprite with its shadow. Called by the dungeon layout.
#pragma once

#include "canvas.h"
#include "shading.h"

struct DungeonColours {
    explicit DungeonColours(Palette& palette);

    Ramp floor, rock, brick, moss, wood, metal, column, carpet;
    uint8_t outline, gold, flameRed, flameOrange, flameYellow, bone, web;
};

// A floor tile; shadeTop and shadeLeft darken the edge that lies below or beside a wall.
void DrawFloorTile(Canvas& tile, const DungeonColours& colours, int variant, bool shadeTop, bool shadeLeft);
// A carpet runner three cells wide laid north to south: part 0 its left edge, 1 its middle, 2 its right.
void DrawCarpetTile(Canvas& tile, const DungeonColours& colours, int part);
// The top of a wall, with a rim on each side that borders something other than wall top (bits 1 north,
// 2 east, 4 south, 8 west).
void DrawWallTop(Canvas& tile, const DungeonColours& colours, int openSides);
// The brick face of a wall seen from the south, row 0 the upper and 1 the lower cell; endLeft and
// endRight shade the face where it turns a corner.
void DrawWallFace(Canvas& tile, const DungeonColours& colours, int row, bool endLeft, bool endRight,
                  int variant);

// A pillar standing on 2 x 2 cells; the reference point is the bottom-left corner of its cells.
constexpr int kPillarMarginLeft = 2;
constexpr int kPillarHeight = 58;
Canvas DrawPillar(const DungeonColours& colours);
// A torch on a wall face; the reference point is the middle of the bottom of the face's lower cell.
constexpr int kTorchFootX = 7;
constexpr int kTorchFootY = 30;
Canvas DrawTorch(const DungeonColours& colours);
// Things standing on one cell: the reference point is the middle of the bottom of the cell.
constexpr int kThingFootX = 10;
constexpr int kThingFootY = 22;
Canvas DrawBarrel(const DungeonColours& colours);
Canvas DrawCrate(const DungeonColours& colours);
// Things lying on the floor, drawn on the ground layer: reference point at the top-left of their cell.
Canvas DrawBones(const DungeonColours& colours);
Canvas DrawRubble(const DungeonColours& colours);
// The way in: a dark arch in a north wall's two-cell face and three cells of steps on the floor below
// it, drawn on the ground layer; the reference point is the top-left of the arch's cells.
Canvas DrawStairs(const DungeonColours& colours);
// A cobweb across a corridor three cells wide, drawn above everything; reference at its top-left.
Canvas DrawCobweb(const DungeonColours& colours);
