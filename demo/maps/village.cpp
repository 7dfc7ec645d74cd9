// The village: a road from west to east over a river, lanes to the houses north and south of it, a
// plaza with a well, a pond in the south-west and woods thickening towards the edges of the map.
#include "map_source.h"
#include "maps.h"
#include "noise.h"
#include "village_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 90;
// Each kind of choice adds its own offset to the seed, so that, for instance, a tree's column and
// row come from different hashes. Changing the seed moves trees and shores, and the checks in
// Build may then fail.
constexpr uint32_t kSeed = 0x7111A9E;

// The road's middle row, level where it crosses the river so the bridge is straight.
double RoadY(double x) {
    // Fades the bends out around x = 86: level is 0 there, 0.5 at 79 and 93, and 1 from 72 and 100
    // outwards, where the road swings up to 2 rows from row 45.
    const double level = std::clamp(std::fabs(x - 86) / 14, 0.0, 1.0);
    return 45 + 2 * std::sin(x / 19) * level;
}

// Two waves of different length add up to bends of at most 5 + 2.5 = 7.5 columns either side of
// column 86.
double RiverX(double y) {
    return 86 + 5 * std::sin(y / 13) + 2.5 * std::sin(y / 5.1 + 1.3);
}

struct Lane {
    double x;    // the lane's middle column
    double wave; // how far it sways
    double from; // first and last row it runs between
    double to;
};

// Each lane has one end at row 45, the row the road swings around, so that it runs into the road.
const Lane kLanes[] = {{38, 1.5, 6, 45}, {58, 2, 45, 84}, {112, 1, 18, 45}};

// What lies at a corner of the cell grid (vertex column vx, row vy).
Ground GroundAt(int vx, int vy) {
    const double x = vx;
    const double y = vy;
    // The half width stays between 3.2 - 0.6 - 0.5 = 2.1 and 3.2 + 0.6 + 0.5 = 4.3 columns; the
    // noise roughens the banks.
    const double riverHalf = 3.2 + 0.6 * std::sin(y / 9) + (SmoothNoise(x, y, 4, kSeed) - 0.5);
    // The pond is an ellipse around (20, 70), 7 rows up and down and 10 to 12 columns to each
    // side, depending on the noise.
    const double pondX = (x - 20) / (10 + 2 * SmoothNoise(x, y, 5, kSeed + 1));
    const double pondY = (y - 70) / 7.0;
    // Water wins over road and lanes, so the river first cuts the road; LayBridge covers the gap
    // afterwards.
    if (std::fabs(x - RiverX(y)) < riverHalf || pondX * pondX + pondY * pondY < 1) {
        return Ground::Water;
    }
    if (std::fabs(y - RoadY(x)) < 2.3 || std::hypot(x - 38, y - 45) < 7) {
        return Ground::Path;
    }
    for (const Lane& lane : kLanes) {
        if (y >= lane.from && y <= lane.to && std::fabs(x - lane.x - lane.wave * std::sin(y / 8)) < 1.6) {
            return Ground::Path;
        }
    }
    return Ground::Grass;
}

// The column and row are the upper left cell of the ground the house stands on; style is an index
// into kStyles and also the number in the sprite's name.
struct House {
    int column;
    int row;
    int style;
};

const HouseStyle kStyles[] = {{5, 4, 0, false}, {7, 4, 1, true}, {6, 5, 2, false}};

const House kHouses[] = {{8, 37, 0},  {18, 37, 1}, {47, 36, 2}, {62, 37, 0},  {70, 37, 0},
                         {44, 52, 1}, {64, 52, 0}, {64, 62, 2}, {45, 63, 0},  {29, 14, 2},
                         {42, 18, 0}, {27, 24, 1}, {99, 27, 0}, {103, 36, 0}, {96, 54, 1}};

class Village {
public:
    // ground holds a value per cell corner, 121 x 91 of them, while used holds a flag per cell.
    Village() : colours(palette), source(kWidth, kHeight), ground((kWidth + 1) * (kHeight + 1)) {
        for (int vy = 0; vy <= kHeight; ++vy) {
            for (int vx = 0; vx <= kWidth; ++vx) {
                ground[vy * (kWidth + 1) + vx] = GroundAt(vx, vy);
            }
        }
        used.assign(static_cast<size_t>(kWidth) * kHeight, false);
    }

    bool Build(const std::string& directory) {
        // The order matters: ground first, because it sets every cell anew; then houses, which
        // fail on an occupied cell; then fences and trees, which give way to whatever is there.
        LayGround();
        if (!PlaceHouses()) {
            return false;
        }
        PlaceWell();
        PlaceFences();
        PlaceTrees();
        // Every door opens on ground that joins the road at the west edge of the map.
        for (const House& house : kHouses) {
            const HouseStyle& style = kStyles[house.style];
            const int doorColumn = house.column + style.width / 2;
            // Runs after everything that blocks has been placed. The start covers columns 1 and 2
            // of rows 44 and 45. The goal's upper left cell is the door's column in the first row
            // below the house, so the cell to its right and the two below must be open too.
            if (!source.Reachable(1, 44, doorColumn, house.row + style.depth)) {
                std::fprintf(stderr, "demo-maps: village: the door of the house at %d %d cannot be reached\n",
                             house.column, house.row);
                return false;
            }
        }
        return source.Write(directory, "village", palette);
    }

private:
    Ground Corner(int vx, int vy) const { return ground[vy * (kWidth + 1) + vx]; }
    std::array<Ground, 4> Corners(int c, int r) const {
        return {Corner(c, r), Corner(c + 1, r), Corner(c, r + 1), Corner(c + 1, r + 1)};
    }
    bool AllGrass(int c, int r) const {
        // A cell outside is not grass; this also keeps Corners from reading past the end of
        // ground.
        if (c < 0 || r < 0 || c >= kWidth || r >= kHeight) {
            return false;
        }
        const auto corners = Corners(c, r);
        return std::all_of(corners.begin(), corners.end(), [](Ground g) { return g == Ground::Grass; });
    }
    // AllGrass comes first because it rejects cells outside the map, for which the index into used
    // would be wrong.
    bool Free(int c, int r) const { return AllGrass(c, r) && !used[static_cast<size_t>(r) * kWidth + c]; }
    // Cells outside are ignored, so a caller may pass an area that runs over the map's edge.
    void Use(int c, int r) {
        if (c >= 0 && r >= 0 && c < kWidth && r < kHeight) {
            used[static_cast<size_t>(r) * kWidth + c] = true;
        }
    }

    void SetGround(int c, int r, const std::array<Ground, 4>& corners, int variant, uint8_t attribute) {
        // Cells with equal corners and variant share one tile. The lambda may hold references
        // because SetCell calls it, if at all, before returning.
        std::string key = "g";
        for (Ground g : corners) {
            key += static_cast<char>('0' + static_cast<int>(g));
        }
        key += static_cast<char>('0' + variant);
        source.SetCell(
            c, r, key, [&](Canvas& tile) { DrawGroundTile(tile, colours, corners, variant); }, attribute);
    }

    // Plain grass under something standing on it, blocking as given.
    void BlockGrass(int c, int r, uint8_t attribute) {
        // Callers test Free beforehand, so the corners are grass. Variant 0 replaces the one
        // LayGround picked, so all blocked grass shares one picture.
        SetGround(c, r, Corners(c, r), 0, attribute);
        Use(c, r);
    }

    void LayGround() {
        for (int r = 0; r < kHeight; ++r) {
            for (int c = 0; c < kWidth; ++c) {
                const auto corners = Corners(c, r);
                const int water = static_cast<int>(std::count(corners.begin(), corners.end(), Ground::Water));
                const bool uniform =
                    std::all_of(corners.begin(), corners.end(), [&](Ground g) { return g == corners[0]; });
                int variant = 0;
                if (uniform && corners[0] == Ground::Grass) {
                    // Of the plain grass cells about 30 % get variant 1, 8 % variant 2 and the
                    // rest variant 0. Cells of mixed ground keep variant 0, which holds down the
                    // number of tile letters Write needs.
                    const double pick = HashUnit(c, r, kSeed + 2);
                    variant = pick < 0.3 ? 1 : pick < 0.38 ? 2 : 0;
                } else if (uniform) {
                    variant = HashUnit(c, r, kSeed + 4) < 0.35 ? 1 : 0;
                }
                // A character stands on 2 x 2 cells: a cell more than a corner in the water is not ground.
                SetGround(c, r, corners, variant, water >= 2 ? kLowWall : kFloor);
            }
        }
        // Has to follow the loop, whose SetCell calls would otherwise put the water back.
        LayBridge();
    }

    // Finds the columns that touch water anywhere in rows 42 to 47 and lays the bridge from one
    // column before them to one after, so that both ends rest on the banks. With no water found
    // the loop would run from 119 to 0 and lay nothing.
    void LayBridge() {
        const int top = 42;
        const int bottom = 47;
        int first = kWidth;
        int last = -1;
        for (int c = 0; c < kWidth; ++c) {
            for (int r = top; r <= bottom; ++r) {
                const auto corners = Corners(c, r);
                if (std::find(corners.begin(), corners.end(), Ground::Water) != corners.end()) {
                    first = std::min(first, c);
                    last = std::max(last, c);
                }
            }
        }
        for (int c = first - 1; c <= last + 1; ++c) {
            for (int r = top; r <= bottom; ++r) {
                // Rows 42 and 47 carry the rails, -1 north and 1 south, and block walking; rows 43
                // to 46 are the deck.
                const int rail = r == top ? -1 : r == bottom ? 1 : 0;
                source.SetCell(
                    c, r, "bridge" + std::to_string(rail),
                    [&](Canvas& tile) { DrawBridgeTile(tile, colours, rail); },
                    rail == 0 ? kFloor : kLowWall);
                Use(c, r);
            }
        }
    }

    bool PlaceHouses() {
        for (size_t s = 0; s < std::size(kStyles); ++s) {
            // The reference point lies 18 pixels further down the picture than the house is deep,
            // and is placed on the front edge of its cells. The picture's top therefore comes out
            // 18 pixels above the first of its rows.
            source.AddSprite("house" + std::to_string(s), DrawHouse(colours, kStyles[s]), kHouseMarginLeft,
                             kStyles[s].depth * kCell + 18);
        }
        source.AddSprite("flowers0", DrawFlowers(colours, 0), 0, 0);
        source.AddSprite("flowers1", DrawFlowers(colours, 3), 0, 0);
        for (const House& house : kHouses) {
            const HouseStyle& style = kStyles[house.style];
            for (int r = house.row; r < house.row + style.depth; ++r) {
                for (int c = house.column; c < house.column + style.width; ++c) {
                    // Cells are claimed as they pass, so a house overlapping an earlier one or its
                    // yard is reported here and ends the build.
                    if (!Free(c, r)) {
                        std::fprintf(stderr,
                                     "demo-maps: village: the house at %d %d stands on %d %d, not grass\n",
                                     house.column, house.row, c, r);
                        return false;
                    }
                    BlockGrass(c, r, kWall);
                }
            }
            // Keep a yard around the house free of trees, and the way to the door open.
            for (int r = house.row - 1; r < house.row + style.depth + 3; ++r) {
                for (int c = house.column - 2; c < house.column + style.width + 2; ++c) {
                    // This closes the yard to fences, trees and later houses but leaves its
                    // attributes alone, so one can still walk there.
                    Use(c, r);
                }
            }
            source.Place("house" + std::to_string(house.style), house.column * kCell,
                         (house.row + style.depth) * kCell, 1);
            const int front = (house.row + style.depth) * kCell;
            // The two flower pictures swap sides with the parity of the column: a house at column
            // 8 has flowers0 on the left and flowers1 on the right, one at 47 the reverse.
            source.Place("flowers" + std::to_string(house.column % 2), house.column * kCell, front, 0);
            source.Place("flowers" + std::to_string(1 - house.column % 2),
                         (house.column + style.width - 1) * kCell, front, 0);
        }
        return true;
    }

    void PlaceWell() {
        source.AddSprite("well", DrawWell(colours), kWellFootX, kWellFootY);
        // The well blocks 2 x 2 cells in the middle of the plaza. They need no entry in used,
        // because path is never Free.
        for (int r = 44; r <= 45; ++r) {
            for (int c = 37; c <= 38; ++c) {
                source.SetAttribute(c, r, kLowWall);
            }
        }
        // The bottom middle of those cells: x = 38 * 16 = 608, y = 46 * 16 = 736.
        source.Place("well", 38 * kCell, 46 * kCell, 1);
    }

    // Garden fences south of the road, each a row of one-cell pieces.
    void PlaceFences() {
        source.AddSprite("fence", DrawFence(colours), 0, kCell);
        const int rows[][3] = {{50, 6, 30}, {50, 72, 79}, {60, 38, 44}, {74, 64, 71}};
        for (const auto& [row, from, to] : rows) {
            for (int c = from; c <= to; ++c) {
                // An occupied cell is skipped without an error and leaves a gap in the fence.
                if (Free(c, row)) {
                    BlockGrass(c, row, kLowWall);
                    // The reference point is one cell down the picture, so the piece at column 6
                    // of row 50, placed at (96, 816), has its top at 800, the top of its cell.
                    source.Place("fence", c * kCell, (row + 1) * kCell, 1);
                }
            }
        }
    }

    // Woods near the map's edges and in two groves, single trees, bushes and rocks elsewhere.
    void PlaceTrees() {
        for (int v = 0; v < 3; ++v) {
            source.AddSprite("tree" + std::to_string(v), DrawRoundTree(colours, v), kTreeFootX, kTreeFootY);
        }
        source.AddSprite("pine", DrawPineTree(colours), kTreeFootX, kTreeFootY);
        source.AddSprite("bush", DrawBush(colours), kSmallFootX, kSmallFootY);
        source.AddSprite("rock", DrawRock(colours), kSmallFootX, kSmallFootY);
        for (int by = 0; by < kHeight; by += 3) {
            for (int bx = 0; bx < kWidth; bx += 3) {
                // One candidate per 3 x 3 block, shifted by 0 to 2 cells each way. Both map sides
                // are multiples of 3, so it stays inside the map.
                const int c = bx + static_cast<int>(Hash(bx, by, kSeed + 5) % 3);
                const int r = by + static_cast<int>(Hash(bx, by, kSeed + 6) % 3);
                const double edge = std::min({c, r, kWidth - 1 - c, kHeight - 1 - r});
                const double grove = std::max(1 - std::hypot(c - 12.0, r - 12.0) / 16,
                                              1 - std::hypot(c - 104.0, r - 76.0) / 18);
                // The edge's share falls from 1 at the border to 0 seven cells in; a grove's falls
                // from 1 at its centre to 0 at 16 or 18 cells. In open country what remains is
                // between -0.1 and 0.25, so trees stand singly there.
                const double density =
                    std::max({1 - edge / 7, grove, 0.0}) + 0.35 * SmoothNoise(c, r, 7, kSeed + 7) - 0.1;
                const double roll = HashUnit(c, r, kSeed + 8);
                if (roll < density && AreaFree(c - 1, r - 2, 3, 4)) {
                    PlaceTree(c, r, HashUnit(c, r, kSeed + 9));
                } else if (roll > 0.97 && AreaFree(c - 1, r - 1, 3, 3)) {
                    // True when any cell of the 7 x 7 around it touches something other than
                    // grass. Paths count as well as water, so rocks also line the road.
                    const bool nearWater = !AreaGrass(c - 3, r - 3, 7, 7);
                    const char* kind = nearWater || HashUnit(c, r, kSeed + 10) < 0.3 ? "rock" : "bush";
                    BlockGrass(c, r, kLowWall);
                    source.Place(kind, c * kCell + 8, r * kCell + 14, 1);
                }
            }
        }
    }

    void PlaceTree(int c, int r, double kind) {
        // Reserves 3 x 4 cells, one row more above the trunk than below it, though the trunk's
        // cell alone blocks walking.
        for (int dr = -2; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                Use(c + dc, r + dr);
            }
        }
        BlockGrass(c, r, kLowWall);
        // Below 0.3 it is a pine; otherwise the first decimal picks the tree, so 0.52 gives 5 % 3
        // = 2 and "tree2".
        const std::string sprite =
            kind < 0.3 ? "pine" : "tree" + std::to_string(static_cast<int>(kind * 10) % 3);
        source.Place(sprite, c * kCell + 8, r * kCell + 14, 1);
    }

    // An area that reaches over the map's edge is not free, which keeps trees off the outermost
    // cells.
    bool AreaFree(int c, int r, int w, int h) const {
        for (int y = r; y < r + h; ++y) {
            for (int x = c; x < c + w; ++x) {
                if (!Free(x, y)) {
                    return false;
                }
            }
        }
        return true;
    }
    bool AreaGrass(int c, int r, int w, int h) const {
        for (int y = r; y < r + h; ++y) {
            for (int x = c; x < c + w; ++x) {
                // Cells outside are passed over here, so the map's edge does not count as water
                // for a bush close to it.
                if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && !AllGrass(x, y)) {
                    return false;
                }
            }
        }
        return true;
    }

    // colours is built from the palette, and Write saves the pictures with it; it has to be
    // declared first to be initialised first.
    Palette palette;
    VillageColours colours;
    MapSource source;
    std::vector<Ground> ground;
    std::vector<bool> used; // cells taken by houses, their yards, trees and the bridge
};

} // namespace

bool WriteVillage(const std::string& directory) {
    Village village;
    return village.Build(directory);
}
