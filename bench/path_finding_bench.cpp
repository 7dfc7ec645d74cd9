// The path finder on a 256 x 256-cell maze against a textbook breadth-first search (std::queue and a
// visited bitmap) with the same moves in the same order, so both find the same paths; and the sight flood.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <queue>
#include <utility>
#include <vector>

#include "scene/grid_handler.h"
#include "scene/pathfinding_state.h"

namespace {

constexpr int kSide = 256;
constexpr int kRoom = 4; // maze cells of 4 x 4 map cells: 2-cell corridors, 2-cell walls

struct Lcg {
    uint32_t state;
    int Next(int bound) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(bound));
    }
};

// A depth-first maze over 63 x 63 rooms with one wall in twelve knocked through, so that the corridors
// form loops as the corridors of a dungeon do.
void BuildMaze(GridHandler& grid) {
    grid.InitializeGridMaps(kSide, kSide);
    constexpr int rooms = (kSide - 2) / kRoom;
    std::vector<uint8_t> seen(rooms * rooms, 0);
    std::vector<std::pair<int, int>> stack{{0, 0}};
    Lcg rng{12345};
    auto open = [&](int x, int y) {
        grid.SetCollisionValueInRectangularRegion(1 + x, 1 + y, 2, 2, kCollisionFree);
    };
    seen[0] = 1;
    open(0, 0);
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!stack.empty()) {
        const auto [rx, ry] = stack.back();
        int choices[4];
        int count = 0;
        for (int d = 0; d < 4; ++d) {
            const int nx = rx + steps[d][0];
            const int ny = ry + steps[d][1];
            if (nx >= 0 && ny >= 0 && nx < rooms && ny < rooms && !seen[ny * rooms + nx]) {
                choices[count++] = d;
            }
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        const int d = choices[rng.Next(count)];
        const int nx = rx + steps[d][0];
        const int ny = ry + steps[d][1];
        seen[ny * rooms + nx] = 1;
        // Open the room and the wall between the two rooms.
        open(nx * kRoom, ny * kRoom);
        open(rx * kRoom + steps[d][0] * 2, ry * kRoom + steps[d][1] * 2);
        stack.push_back({nx, ny});
    }
    for (int ry = 0; ry < rooms; ++ry) {
        for (int rx = 0; rx + 1 < rooms; ++rx) {
            if (rng.Next(12) == 0) {
                open(rx * kRoom + 2, ry * kRoom);
            }
            if (rng.Next(12) == 0) {
                open(ry * kRoom, rx * kRoom + 2);
            }
        }
    }
}

// The textbook search: same move order, same step test (every newly covered cell free floor), goal
// tested when a cell is first reached. Returns the path length, 0 when there is none.
class TextbookSearch {
public:
    explicit TextbookSearch(const GridHandler& grid)
        : grid(grid), visited(static_cast<size_t>(grid.Width()) * grid.Height()),
          parent(static_cast<size_t>(grid.Width()) * grid.Height()) {}

    int Find(int x0, int y0, int x1, int y1) {
        std::fill(visited.begin(), visited.end(), false);
        std::queue<std::pair<int, int>> open;
        open.push({x0, y0});
        const int w = grid.Width();
        const int target = y1 * w + x1;
        while (!open.empty()) {
            const auto [x, y] = open.front();
            open.pop();
            for (const PathfindingMove& move : PathfindingDirectionLookup) {
                const int nx = x + move.dx;
                const int ny = y + move.dy;
                if (visited[ny * w + nx] || (nx == x0 && ny == y0)) {
                    continue;
                }
                bool passes = true;
                for (int i = 0; i < move.newCellCount && passes; ++i) {
                    passes = grid.GetCollisionMapValueAtCoordindate(
                                 x + move.newCells[i][0], y + move.newCells[i][1]) == kCollisionFree;
                }
                if (!passes) {
                    continue;
                }
                visited[ny * w + nx] = true;
                parent[ny * w + nx] = y * w + x;
                if (ny * w + nx == target) {
                    int length = 1;
                    for (int at = parent[target]; at != y0 * w + x0; at = parent[at]) {
                        ++length;
                    }
                    return length;
                }
                open.push({nx, ny});
            }
        }
        return 0;
    }

    // The cells of the last path found, target first, as y * width + x.
    std::vector<int> PathTo(int x0, int y0, int x1, int y1) const {
        const int w = grid.Width();
        std::vector<int> cells;
        for (int at = y1 * w + x1; at != y0 * w + x0; at = parent[at]) {
            cells.push_back(at);
        }
        return cells;
    }

private:
    const GridHandler& grid;
    std::vector<bool> visited;
    std::vector<int> parent;
};

// Runs a whole search, one five-level slice after another; returns the node at the target or null.
const PathfindingNode* EngineSearch(PathfindingState& state, int x0, int y0, int x1, int y1) {
    state.SetStartAndTargetCoordinates(x0, y0, x1, y1);
    for (;;) {
        const PathfindingNode* node = state.FindPath_AvoidWallsAndUnits();
        if (node != nullptr || state.CurrentNode() == nullptr) {
            return node;
        }
    }
}

struct Trip {
    int x0, y0, x1, y1;
};

struct Maze {
    GridHandler grid;
    std::vector<Trip> trips;
    Maze() {
        BuildMaze(grid);
        TextbookSearch textbook(grid);
        PathfindingState state(&grid);
        Lcg rng{777};
        constexpr int rooms = (kSide - 2) / kRoom;
        while (trips.size() < 64) {
            const Trip trip{1 + rng.Next(rooms) * kRoom, 1 + rng.Next(rooms) * kRoom,
                            1 + rng.Next(rooms) * kRoom, 1 + rng.Next(rooms) * kRoom};
            const int length = textbook.Find(trip.x0, trip.y0, trip.x1, trip.y1);
            if (length < 40 || length > 120) {
                continue;
            }
            std::vector<int> enginePath;
            for (const PathfindingNode* node = EngineSearch(state, trip.x0, trip.y0, trip.x1, trip.y1);
                 node != nullptr; node = node->parent) {
                enginePath.push_back(node->y * kSide + node->x);
            }
            if (enginePath != textbook.PathTo(trip.x0, trip.y0, trip.x1, trip.y1)) {
                std::fprintf(stderr, "path_finding_bench: the two searches disagree\n");
                std::abort();
            }
            trips.push_back(trip);
        }
    }
};

Maze& TheMaze() {
    static Maze maze;
    return maze;
}

void BM_PathfindingState(benchmark::State& s) {
    Maze& maze = TheMaze();
    PathfindingState state(&maze.grid);
    size_t i = 0;
    for (auto _ : s) {
        const Trip& t = maze.trips[i++ % maze.trips.size()];
        benchmark::DoNotOptimize(EngineSearch(state, t.x0, t.y0, t.x1, t.y1));
    }
}
BENCHMARK(BM_PathfindingState);

void BM_TextbookSearch(benchmark::State& s) {
    Maze& maze = TheMaze();
    TextbookSearch textbook(maze.grid);
    size_t i = 0;
    for (auto _ : s) {
        const Trip& t = maze.trips[i++ % maze.trips.size()];
        benchmark::DoNotOptimize(textbook.Find(t.x0, t.y0, t.x1, t.y1));
    }
}
BENCHMARK(BM_TextbookSearch);

// A flood of radius 10 blocks (range 20 cells) in an open hall, withdrawing the previous one each time.
void BM_SightFlood(benchmark::State& s) {
    GridHandler grid;
    grid.InitializeGridMaps(96, 96);
    grid.SetCollisionValueInRectangularRegion(1, 1, 94, 94, kCollisionFree);
    PathfindingState sight(&grid);
    for (auto _ : s) {
        sight.GenerateInitialPathNodes(48, 48, 20);
    }
    benchmark::DoNotOptimize(grid.VisibilityAt(24, 24));
}
BENCHMARK(BM_SightFlood);

} // namespace

BENCHMARK_MAIN();
