// The dungeon: twelve rooms on a 4 x 3 grid joined by corridors three cells wide (a character stands on
// 2 x 2 cells), carved out of solid rock whose walls block walking and sight. Big rooms have pillars and a
// carpet, the north walls carry torches, cobwebs hang across long corridors.
#include "dungeon_art.h"
#include "map_source.h"
#include "maps.h"
#include "noise.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 80;
constexpr int kRoomColumns = 4;
constexpr int kRoomRows = 3;
// 100 / 4 = 25 columns for each room's region. Three regions of 26 rows use 78 of the 80 rows.
constexpr int kRegionWidth = kWidth / kRoomColumns;
constexpr int kRegionHeight = 26;
constexpr uint32_t kSeed = 0xD0DE0;

struct Room {
    int x, y, w, h; // cells
    // Integer halves: a room at x = 4 with a width of 13 has its centre at column 10. Corridors,
    // carpets, stairs and the reachability check all use this same cell.
    int CentreX() const { return x + w / 2; }
    int CentreY() const { return y + h / 2; }
};

// A straight stretch of corridor, for the cobwebs.
struct Stretch {
    int x, y, w, h;
};

// Builds the map in two phases. The carving steps work on the rock grid alone; LayTiles then turns
// that grid into tiles and attributes in the map source, and the placing steps add sprites and
// overwrite attributes there. The rock grid is not changed after LayTiles, so later steps can
// still ask it where walls and faces are. One object serves for one Build, as rooms and stretches
// are only ever appended to.
class Dungeon {
public:
    Dungeon()
        : colours(palette), source(kWidth, kHeight), rock(static_cast<size_t>(kWidth) * kHeight, true) {}

    // The order matters. Walls must be thickened before tiles are chosen from them, and tiles laid
    // before carpets, pillars and things overwrite single cells. Rubble looks for cells still
    // marked as floor, so it follows the pillars, and cobwebs follow everything that can block a
    // corridor. The reachability check comes last to see all obstacles; if it fails, the map is
    // not written.
    bool Build(const std::string& directory) {
        CarveRooms();
        CarveCorridors();
        ThickenWalls();
        LayTiles();
        LayCarpets();
        PlacePillars();
        PlaceTorches();
        PlaceThings();
        PlaceCobwebs();
        PlaceStairs();
        for (const Room& room : rooms) {
            if (!source.Reachable(rooms[0].CentreX(), rooms[0].CentreY(), room.CentreX(), room.CentreY())) {
                std::fprintf(stderr, "demo-maps: dungeon: the room at %d %d cannot be reached\n", room.x,
                             room.y);
                return false;
            }
        }
        return source.Write(directory, "dungeon", palette);
    }

private:
    // Everything outside the map counts as rock, so callers can look at neighbours of edge cells
    // without a range check of their own.
    bool Rock(int c, int r) const {
        return c < 0 || r < 0 || c >= kWidth || r >= kHeight || rock[static_cast<size_t>(r) * kWidth + c];
    }
    void Carve(int x, int y, int w, int h) {
        // Clamped to leave the outermost ring of cells as rock, whatever rectangle is asked for.
        for (int r = std::max(y, 1); r < std::min(y + h, kHeight - 1); ++r) {
            for (int c = std::max(x, 1); c < std::min(x + w, kWidth - 1); ++c) {
                rock[static_cast<size_t>(r) * kWidth + c] = false;
            }
        }
    }

    void CarveRooms() {
        LayoutRandom random(kSeed);
        for (int j = 0; j < kRoomRows; ++j) {
            for (int i = 0; i < kRoomColumns; ++i) {
                Room room{};
                room.w = random.Range(10, 18);
                room.h = random.Range(8, 15);
                // Keeps at least two columns of the region free on either side, so rooms side by
                // side have at least four columns of rock between them. Downwards it is three rows
                // above and one below, again four, enough for a two-cell wall face with a top
                // above it.
                room.x = i * kRegionWidth + random.Range(2, kRegionWidth - 2 - room.w);
                room.y = j * kRegionHeight + random.Range(3, kRegionHeight - 1 - room.h);
                Carve(room.x, room.y, room.w, room.h);
                // Rooms are stored row by row, so the room in column i of row j has index j * 4 +
                // i. CarveCorridors relies on that numbering.
                rooms.push_back(room);
            }
        }
    }

    // A spanning tree over the grid's neighbouring rooms in a shuffled order, and a few more links
    // for loops, each an L of a horizontal and a vertical stretch.
    void CarveCorridors() {
        // Nine links across and eight down make 17.
        std::vector<std::pair<int, int>> links;
        for (int j = 0; j < kRoomRows; ++j) {
            for (int i = 0; i < kRoomColumns; ++i) {
                const int k = j * kRoomColumns + i;
                if (i + 1 < kRoomColumns) {
                    links.emplace_back(k, k + 1);
                }
                if (j + 1 < kRoomRows) {
                    links.emplace_back(k, k + kRoomColumns);
                }
            }
        }
        LayoutRandom random(kSeed + 1);
        for (size_t i = links.size() - 1; i > 0; --i) {
            std::swap(links[i], links[static_cast<size_t>(random.Range(0, static_cast<int>(i)))]);
        }
        std::vector<int> group(rooms.size());
        std::iota(group.begin(), group.end(), 0);
        auto find = [&](int k) {
            // Follows the parents to the root of the group. Two rooms with the same root are
            // already connected.
            while (group[k] != k) {
                k = group[k];
            }
            return k;
        };
        // The tree over 12 rooms uses 11 links. Of the six that would close a loop, the first
        // three in shuffled order are carved as well and the rest dropped, which makes 14
        // corridors.
        int extra = 3;
        for (const auto& [a, b] : links) {
            const int ga = find(a);
            const int gb = find(b);
            if (ga != gb) {
                group[ga] = gb;
            } else if (extra-- <= 0) {
                continue;
            }
            Join(rooms[a], rooms[b]);
        }
    }

    void Join(const Room& a, const Room& b) {
        const int x0 = std::min(a.CentreX(), b.CentreX());
        const int x1 = std::max(a.CentreX(), b.CentreX());
        const int y0 = std::min(a.CentreY(), b.CentreY());
        const int y1 = std::max(a.CentreY(), b.CentreY());
        // The horizontal part runs along a's centre row and the vertical part down b's centre
        // column, both widened by one cell all round so that the corner is filled. Centres (12,
        // 10) and (37, 14) give columns 11 to 38 of rows 9 to 11, then columns 36 to 38 of rows 9
        // to 15.
        Carve(x0 - 1, a.CentreY() - 1, x1 - x0 + 3, 3);
        Carve(b.CentreX() - 1, y0 - 1, 3, y1 - y0 + 3);
        // The stretch may still run through the rooms at its ends; PlaceCobwebs checks for itself
        // that there are walls on both sides.
        if (y1 - y0 > 10) {
            stretches.push_back({b.CentreX() - 1, y0 + 1, 3, y1 - y0 - 1});
        }
    }

    // The brick faces are two cells high with the wall's top above them: a wall between two floors that
    // is thinner than three cells becomes floor.
    void ThickenWalls() {
        for (int c = 0; c < kWidth; ++c) {
            int r = 0;
            while (r < kHeight) {
                if (!Rock(c, r)) {
                    ++r;
                    continue;
                }
                int end = r;
                while (end < kHeight && Rock(c, end)) {
                    ++end;
                }
                // Only a run with floor both above and below is opened; runs touching the map's
                // edge stay. One pass is enough, because opening a run merges two floors of the
                // same column and leaves its other runs as thick as they were.
                if (r > 0 && end < kHeight && end - r < 3) {
                    Carve(c, r, 1, end - r);
                }
                r = end;
            }
        }
    }

    void LayTiles() {
        for (int r = 0; r < kHeight; ++r) {
            for (int c = 0; c < kWidth; ++c) {
                if (!Rock(c, r)) {
                    const double pick = HashUnit(c, r, kSeed + 2);
                    // About 8 cells in 100 get the cracked variant 2, 42 get variant 1 and the
                    // remaining half variant 0.
                    const int variant = pick < 0.08 ? 2 : pick < 0.5 ? 1 : 0;
                    const bool top = Rock(c, r - 1);
                    const bool left = Rock(c - 1, r);
                    // The name has to encode every value the drawing depends on, so that different
                    // pictures never share one. Variant 1 below a wall but open to the left is 1 *
                    // 4 + 2 + 0, "f6".
                    source.SetCell(
                        c, r, "f" + std::to_string(variant * 4 + top * 2 + left),
                        [&](Canvas& tile) { DrawFloorTile(tile, colours, variant, top, left); }, kFloor);
                } else if (FaceRow(c, r) >= 0) {
                    const int row = FaceRow(c, r);
                    // r + 1 - row is the lower row of the face for either half. The upper cell
                    // thus also counts as an end when only the cell beside its lower half is open,
                    // and the shading runs down the whole face.
                    const bool endLeft = !Rock(c - 1, r) || !Rock(c - 1, r + 1 - row);
                    const bool endRight = !Rock(c + 1, r) || !Rock(c + 1, r + 1 - row);
                    const int variant = row == 1 && HashUnit(c, r, kSeed + 3) < 0.25 ? 1 : 0;
                    source.SetCell(
                        c, r,
                        "w" + std::to_string(row) + std::to_string(endLeft) + std::to_string(endRight) +
                            std::to_string(variant),
                        [&](Canvas& tile) { DrawWallFace(tile, colours, row, endLeft, endRight, variant); },
                        kWall);
                } else {
                    auto open = [&](int dc, int dr) {
                        return !Rock(c + dc, r + dr) || FaceRow(c + dc, r + dr) >= 0;
                    };
                    // Bits 1, 2, 4 and 8 stand for north, east, south and west, as DrawWallTop
                    // reads them. A wall face counts as open, so the top also gets a rim where it
                    // meets its own face.
                    const int sides = open(0, -1) * 1 | open(1, 0) * 2 | open(0, 1) * 4 | open(-1, 0) * 8;
                    source.SetCell(
                        c, r, "t" + std::to_string(sides),
                        [&](Canvas& tile) { DrawWallTop(tile, colours, sides); }, kWall);
                }
            }
        }
    }

    // 1 for the lower cell of a wall's face (floor below it), 0 for the upper, -1 for no face.
    int FaceRow(int c, int r) const {
        // With floor in row 10, row 9 gives 1, row 8 gives 0 and row 7 gives -1. Floor cells and
        // the bottom row of the map have no face.
        if (!Rock(c, r) || r + 1 >= kHeight) {
            return -1;
        }
        if (!Rock(c, r + 1)) {
            return 1;
        }
        return r + 2 < kHeight && !Rock(c, r + 2) ? 0 : -1;
    }

    // The pillared halls have a runner down the middle between the pillars.
    void LayCarpets() {
        for (const Room& room : rooms) {
            if (!Pillared(room)) {
                continue;
            }
            for (int r = room.y; r < room.y + room.h; ++r) {
                for (int part = 0; part < 3; ++part) {
                    source.SetCell(
                        room.CentreX() - 1 + part, r, "c" + std::to_string(part),
                        [&](Canvas& tile) { DrawCarpetTile(tile, colours, part); }, kFloor);
                }
            }
        }
    }

    // 13 is the narrowest width at which pillars and runner fit side by side: pillars on columns 3
    // and 4, carpet on 5 to 7, pillars on 8 and 9. At 12 the second pillar would stand on the
    // carpet.
    static bool Pillared(const Room& room) { return room.w >= 13 && room.h >= 10; }

    void PlacePillars() {
        source.AddSprite("pillar", DrawPillar(colours), kPillarMarginLeft, kPillarHeight);
        for (const Room& room : rooms) {
            if (!Pillared(room)) {
                continue;
            }
            // Two rows of pillars in a tall room, one row across the middle of a low one.
            std::vector<int> rows{room.y + 3, room.y + room.h - 5};
            // With a height of 11 the two rows would stand at 3 and 6, leaving a single free cell
            // between pillars, too little for a character of 2 x 2. At 12 the gap is two cells.
            if (room.h < 12) {
                rows = {room.CentreY() - 1};
            }
            for (int px : {room.x + 3, room.x + room.w - 5}) {
                for (int py : rows) {
                    for (int r = py; r < py + 2; ++r) {
                        for (int c = px; c < px + 2; ++c) {
                            source.SetAttribute(c, r, kWall);
                        }
                    }
                    source.Place("pillar", px * kCell, (py + 2) * kCell, 1);
                }
            }
        }
    }

    void PlaceTorches() {
        source.AddSprite("torch", DrawTorch(colours), kTorchFootX, kTorchFootY);
        for (const Room& room : rooms) {
            for (int c = room.x + 2; c < room.x + room.w - 2; c += 6) {
                const bool byTheArch = &room == &rooms[0] && std::abs(c - room.CentreX()) <= 2;
                // A face is missing where a corridor enters through the north wall, so no torch
                // hangs in the opening. In the first room the places within two cells of the
                // centre are left to the stairs.
                if (FaceRow(c, room.y - 1) == 1 && !byTheArch) {
                    source.Place("torch", c * kCell + 8, room.y * kCell, 1);
                }
            }
        }
    }

    // Barrels and crates in the corners of some rooms, bones and rubble on their floors.
    void PlaceThings() {
        source.AddSprite("barrel", DrawBarrel(colours), kThingFootX, kThingFootY);
        source.AddSprite("crate", DrawCrate(colours), kThingFootX, kThingFootY);
        source.AddSprite("bones", DrawBones(colours), 0, 0);
        source.AddSprite("rubble", DrawRubble(colours), 0, 0);
        for (size_t k = 0; k < rooms.size(); ++k) {
            const Room& room = rooms[k];
            // The group fills the north-east corner: a barrel in the corner itself, a crate to its
            // left, and a second barrel one cell further left and one down.
            if (k % 3 != 1) {
                for (int i = 0; i < 3; ++i) {
                    const int c = room.x + room.w - 1 - i;
                    const int r = room.y + (i == 2 ? 1 : 0);
                    PlaceThing(i == 1 ? "crate" : "barrel", c, r);
                }
            }
            if (k % 4 == 2) {
                PlaceThing("barrel", room.x, room.y + room.h - 1);
                PlaceThing("crate", room.x + 1, room.y + room.h - 1);
            }
            for (int i = 0; i < 4; ++i) {
                // The remainder is 0 to w - 3, so the column lies between x + 1 and x + w - 2, one
                // cell clear of the walls. The row works the same way.
                const int c = room.x + 1 + static_cast<int>(Hash(k, i, kSeed + 4) % (room.w - 2));
                const int r = room.y + 1 + static_cast<int>(Hash(k, i, kSeed + 5) % (room.h - 2));
                if (source.Attribute(c, r) == kFloor) {
                    source.Place(i % 2 == 0 ? "rubble" : "bones", c * kCell, r * kCell, 0);
                }
            }
        }
    }

    void PlaceThing(const char* sprite, int c, int r) {
        source.SetAttribute(c, r, kLowWall);
        source.Place(sprite, c * kCell + 8, (r + 1) * kCell - 2, 1);
    }

    // A cobweb across the middle of each long north-south corridor: it can be walked through, but
    // nobody sees past it.
    void PlaceCobwebs() {
        source.AddSprite("cobweb", DrawCobweb(colours), 0, 0);
        for (const Stretch& s : stretches) {
            const int r = s.y + s.h / 2;
            // Rock on both sides proves that this row is corridor and not room. The floor test
            // also skips a row that already has a web, since placing one changes the attribute.
            bool clear = Rock(s.x - 1, r) && Rock(s.x + s.w, r);
            for (int c = s.x; c < s.x + s.w; ++c) {
                clear = clear && source.Attribute(c, r) == kFloor;
            }
            if (!clear) {
                continue;
            }
            for (int c = s.x; c < s.x + s.w; ++c) {
                source.SetAttribute(c, r, kSightBlocker);
            }
            // The picture is two cells high, so starting one row up puts its lower half on the
            // blocked row.
            source.Place("cobweb", s.x * kCell, (r - 1) * kCell, 2);
        }
    }

    // The way in, in the middle of the first room's north wall.
    void PlaceStairs() {
        source.AddSprite("stairs", DrawStairs(colours), 0, 0);
        const Room& first = rooms[0];
        // The picture is four cells high: the upper two cover the wall's face and the lower two
        // the first floor rows.
        source.Place("stairs", (first.CentreX() - 1) * kCell, (first.y - 2) * kCell, 0);
    }

    // Members are initialised in the order they are declared. The palette must stay ahead of the
    // colours, whose constructor adds to it.
    Palette palette;
    DungeonColours colours;
    MapSource source;
    std::vector<bool> rock;
    std::vector<Room> rooms;
    std::vector<Stretch> stretches;
};

} // namespace

bool WriteDungeon(const std::string& directory) {
    Dungeon dungeon;
    return dungeon.Build(directory);
}
