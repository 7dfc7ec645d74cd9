// The forest path: a small clearing north of the village, a path running north through the trees and a
// stream across it that only a bridge of sliding planks (scene objects, not map tiles) lets one cross.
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

// Each map vertex gets a ground kind, and the four vertices around a cell then choose its tile.
constexpr int kWidth = 40;
constexpr int kHeight = 30;
constexpr uint32_t kSeed = 0xF0BE57;

// The stream's middle row: straight where the path crosses it, so the planks span it evenly.
double StreamY(double x) {
    // The sway fades in with distance from column 20: none there, half at x = 17, full from x = 14
    // and x = 26 outwards. Near the path the middle thus stays close to row 14, and the vertices
    // of rows 13 to 15 are water.
    const double level = std::clamp(std::fabs(x - 20) / 6, 0.0, 1.0);
    return 14 + 2 * std::sin(x / 5) * level;
}

// Water is tested before the path, so the stream cuts the path in two. The clearing is an ellipse
// around (20, 5), reaching 6 cells sideways and 6 / 1.4, about 4.3, up and down.
Ground GroundAt(int vx, int vy) {
    const double x = vx;
    const double y = vy;
    if (std::fabs(y - StreamY(x)) < 1.6) {
        return Ground::Water;
    }
    const double pathX = 20 + 1.2 * std::sin(y / 4);
    if (std::fabs(x - pathX) < 1.6 || std::hypot(x - 20, (y - 5) * 1.4) < 6) {
        return Ground::Path;
    }
    return Ground::Grass;
}

class Forest {
public:
    // Ground kinds belong to cell corners, hence one more column and row than the map: 41 x 31
    // values. Neighbouring cells read the same corners, so their tiles agree along the shared
    // edge.
    Forest() : colours(palette), source(kWidth, kHeight), ground((kWidth + 1) * (kHeight + 1)) {
        for (int vy = 0; vy <= kHeight; ++vy) {
            for (int vx = 0; vx <= kWidth; ++vx) {
                ground[vy * (kWidth + 1) + vx] = GroundAt(vx, vy);
            }
        }
    }

    bool Build(const std::string& directory) {
        for (int r = 0; r < kHeight; ++r) {
            for (int c = 0; c < kWidth; ++c) {
                const auto corners = Corners(c, r);
                const int water = static_cast<int>(std::count(corners.begin(), corners.end(), Ground::Water));
                const int variant = HashUnit(c, r, kSeed) < 0.3 ? 1 : 0;
                // Two corners in water are enough to block a cell. At the crossing this closes
                // rows 12 to 15, so the stands tested below stop at rows 10 and 16, one on each
                // bank.
                SetGround(c, r, corners, variant, water >= 2 ? kLowWall : kFloor);
            }
        }
        // Trees follow the ground, as SetGround would overwrite a trunk's attribute, and precede
        // the path check, so that trunks count as obstacles.
        PlaceTrees();
        // The path joins the south edge to the stream's south bank, and the clearing to its north bank.
        if (!source.Reachable(19, 27, 19, 16) || !source.Reachable(19, 3, 19, 10)) {
            std::fprintf(stderr, "demo-maps: forest: the path is blocked\n");
            return false;
        }
        return source.Write(directory, "forest", palette);
    }

private:
    std::array<Ground, 4> Corners(int c, int r) const {
        auto at = [&](int vx, int vy) { return ground[vy * (kWidth + 1) + vx]; };
        return {at(c, r), at(c + 1, r), at(c, r + 1), at(c + 1, r + 1)};
    }
    bool AllGrass(int c, int r) const {
        if (c < 0 || r < 0 || c >= kWidth || r >= kHeight) {
            return false;
        }
        const auto corners = Corners(c, r);
        return std::all_of(corners.begin(), corners.end(), [](Ground g) { return g == Ground::Grass; });
    }
    void SetGround(int c, int r, const std::array<Ground, 4>& corners, int variant, uint8_t attribute) {
        // SetCell draws the tile of a key just once, so the key has to hold everything the drawing
        // depends on: the four corners in order and the variant.
        std::string key = "g";
        for (Ground g : corners) {
            key += static_cast<char>('0' + static_cast<int>(g));
        }
        key += static_cast<char>('0' + variant);
        source.SetCell(
            c, r, key, [&](Canvas& tile) { DrawGroundTile(tile, colours, corners, variant); }, attribute);
    }

    // Trees thicken away from the path; each takes the cells around its trunk.
    void PlaceTrees() {
        for (int v = 0; v < 3; ++v) {
            source.AddSprite("tree" + std::to_string(v), DrawRoundTree(colours, v), kTreeFootX, kTreeFootY);
        }
        source.AddSprite("pine", DrawPineTree(colours), kTreeFootX, kTreeFootY);
        std::vector<bool> used(static_cast<size_t>(kWidth) * kHeight, false);
        // One candidate per 3 x 3 block, shifted 0 to 2 cells each way. It may fall outside the
        // map, as column 39 + 2 = 41 does; AllGrass then rejects it, and is tested before used so
        // that the index stays in range.
        for (int by = 0; by < kHeight; by += 3) {
            for (int bx = 0; bx < kWidth; bx += 3) {
                const int c = bx + static_cast<int>(Hash(bx, by, kSeed + 1) % 3);
                const int r = by + static_cast<int>(Hash(bx, by, kSeed + 2) % 3);
                // At column 20 the density is at most 0 - 0.2 + 0.3 = 0.1; from nine columns away
                // it is at least 0.8.
                const double density =
                    std::min(1.0, std::fabs(c - 20) / 9) - 0.2 + 0.3 * SmoothNoise(c, r, 6, kSeed + 3);
                bool room = true;
                for (int y = r - 2; y <= r + 1 && room; ++y) {
                    for (int x = c - 1; x <= c + 1 && room; ++x) {
                        room = AllGrass(x, y) && !used[static_cast<size_t>(y) * kWidth + x];
                    }
                }
                if (!room || HashUnit(c, r, kSeed + 4) > density) {
                    continue;
                }
                for (int y = r - 2; y <= r + 1; ++y) {
                    for (int x = c - 1; x <= c + 1; ++x) {
                        used[static_cast<size_t>(y) * kWidth + x] = true;
                    }
                }
                // Just the trunk's cell blocks walking; the rest of the 3 x 4 area is merely
                // closed to other trees.
                source.SetAttribute(c, r, kLowWall);
                const double kind = HashUnit(c, r, kSeed + 5);
                source.Place(kind < 0.45 ? "pine" : "tree" + std::to_string(static_cast<int>(kind * 10) % 3),
                             c * kCell + 8, r * kCell + 14, 1);
            }
        }
    }

    // Must stay declared before colours, which is built from it: members are initialised in
    // declaration order.
    Palette palette;
    VillageColours colours;
    MapSource source;
    std::vector<Ground> ground;
};

} // namespace

bool WriteForest(const std::string& directory) {
    Forest forest;
    return forest.Build(directory);
}
