#include <gtest/gtest.h>

#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "grid_text.h"
#include "scene/grid_handler.h"
#include "scene/object_list.h"
#include "scene/pathfinding_state.h"

namespace {

using Cell = std::pair<int, int>;

bool BodyStepPasses(const GridHandler& grid, Cell from, const PathfindingMove& move, bool wallsOnly) {
    for (int i = 0; i < move.newCellCount; ++i) {
        const int value = grid.GetCollisionMapValueAtCoordindate(from.first + move.newCells[i][0],
                                                                 from.second + move.newCells[i][1]);
        if (wallsOnly ? value == kCollisionWall : value != kCollisionFree) {
            return false;
        }
    }
    return true;
}

// Shortest number of body moves from start to target by a plain breadth-first search; -1 if unreachable.
int ReferenceDistance(const GridHandler& grid, Cell start, Cell target, bool wallsOnly) {
    std::vector<int> distance(static_cast<size_t>(grid.Width()) * grid.Height(), -1);
    std::queue<Cell> open;
    distance[start.second * grid.Width() + start.first] = 0;
    open.push(start);
    while (!open.empty()) {
        const Cell cell = open.front();
        open.pop();
        if (cell == target) {
            return distance[cell.second * grid.Width() + cell.first];
        }
        for (const PathfindingMove& move : PathfindingDirectionLookup) {
            const Cell next{cell.first + move.dx, cell.second + move.dy};
            if (next.first < 0 || next.second < 0 || next.first >= grid.Width() ||
                next.second >= grid.Height() || distance[next.second * grid.Width() + next.first] >= 0 ||
                !BodyStepPasses(grid, cell, move, wallsOnly)) {
                continue;
            }
            distance[next.second * grid.Width() + next.first] =
                distance[cell.second * grid.Width() + cell.first] + 1;
            open.push(next);
        }
    }
    return -1;
}

// The cells of a found path, first step first, ending at the node.
std::vector<Cell> PathCells(const PathfindingNode* node) {
    std::vector<Cell> cells;
    for (; node != nullptr; node = node->parent) {
        cells.insert(cells.begin(), {node->x, node->y});
    }
    return cells;
}

struct SearchResult {
    PathfindingNode* node;
    int calls;
};

// Calls the search once per "frame" until it finds the target or reports that there is no path.
SearchResult RunPathSearch(PathfindingState& state, bool wallsOnly) {
    for (int calls = 1; calls < 10000; ++calls) {
        PathfindingNode* node =
            wallsOnly ? state.FindPath_AvoidWallsOnly() : state.FindPath_AvoidWallsAndUnits();
        if (node != nullptr || state.CurrentNode() == nullptr) {
            return {node, calls};
        }
    }
    ADD_FAILURE() << "the search never ended";
    return {nullptr, 0};
}

// Every step of the path is a move of the table whose newly covered cells pass the search's test.
void ExpectWalkablePath(const GridHandler& grid, Cell start, const std::vector<Cell>& path, bool wallsOnly) {
    Cell at = start;
    for (const Cell& next : path) {
        const PathfindingMove* used = nullptr;
        for (const PathfindingMove& move : PathfindingDirectionLookup) {
            if (at.first + move.dx == next.first && at.second + move.dy == next.second) {
                used = &move;
            }
        }
        ASSERT_NE(used, nullptr) << "jump from " << at.first << "," << at.second;
        EXPECT_TRUE(BodyStepPasses(grid, at, *used, wallsOnly))
            << "blocked step to " << next.first << "," << next.second;
        at = next;
    }
}

// Wall column at x = 6 with a gap a body fits through only at the bottom (rows 8 and 9); the gap at row
// 1 is one cell high. A character (id 5) blocks the corridor of the second map.
const std::vector<std::string> kWallMap = {
    "##############", "#............#", "#.....#......#", "#.....#......#",
    "#.....#......#", "#.....#......#", "#.....#......#", "#.....#......#",
    "#............#", "#............#", "##############",
};
const std::vector<std::string> kCorridorMap = {
    "############",
    "#.....55...#",
    "#.....55...#",
    "############",
};

struct PathCase {
    const char* name;
    const std::vector<std::string>* map;
    Cell start;
    Cell target;
    bool wallsOnly;
    bool reachable;
};

class PathSearch : public testing::TestWithParam<PathCase> {};

TEST_P(PathSearch, FindsAShortestWalkablePathOrEndsWithoutOne) {
    const PathCase& c = GetParam();
    GridHandler grid;
    FillGridFromText(grid, *c.map);
    PathfindingState state(&grid);
    const int key =
        state.SetStartAndTargetCoordinates(c.start.first, c.start.second, c.target.first, c.target.second);
    EXPECT_EQ(key, c.target.second * 65536 + c.target.first);
    const SearchResult result = RunPathSearch(state, c.wallsOnly);
    if (!c.reachable) {
        EXPECT_EQ(result.node, nullptr);
        EXPECT_EQ(state.CurrentNode(), nullptr);
        // A finished search stays finished instead of expanding stale state.
        EXPECT_EQ(c.wallsOnly ? state.FindPath_AvoidWallsOnly() : state.FindPath_AvoidWallsAndUnits(),
                  nullptr);
        return;
    }
    ASSERT_NE(result.node, nullptr);
    const std::vector<Cell> path = PathCells(result.node);
    EXPECT_EQ(path.back(), c.target);
    EXPECT_EQ(static_cast<int>(path.size()), ReferenceDistance(grid, c.start, c.target, c.wallsOnly));
    EXPECT_EQ(result.node->g, static_cast<int>(path.size()) - 1);
    ExpectWalkablePath(grid, c.start, path, c.wallsOnly);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, PathSearch,
    testing::Values(PathCase{"AroundAWall", &kWallMap, {2, 3}, {9, 3}, false, true},
                    PathCase{"AroundAWallWallsOnly", &kWallMap, {2, 3}, {9, 2}, true, true},
                    PathCase{"WallTargetIsNeverReached", &kWallMap, {2, 3}, {6, 4}, false, false},
                    PathCase{"UnitBlocksTheCorridor", &kCorridorMap, {1, 1}, {9, 1}, false, false},
                    PathCase{"WallsOnlyWalksThroughTheUnit", &kCorridorMap, {1, 1}, {9, 1}, true, true},
                    // The start gets no node, and from the first level the move back is never tried.
                    PathCase{"StartCellIsNeverEntered", &kWallMap, {2, 3}, {2, 3}, true, false}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(PathSearch, LongSearchAdvancesFiveLevelsPerCall) {
    GridHandler grid;
    FillWalledFloor(grid, 40, 8);
    PathfindingState state(&grid);
    state.SetStartAndTargetCoordinates(2, 2, 22, 2); // 20 steps east: a node of level 19
    for (int call = 1; call <= 3; ++call) {
        EXPECT_EQ(state.FindPath_AvoidWallsAndUnits(), nullptr) << "call " << call;
        ASSERT_NE(state.CurrentNode(), nullptr) << "call " << call;
    }
    const PathfindingNode* found = state.FindPath_AvoidWallsAndUnits();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->g, 19);
    EXPECT_EQ(PathCells(found).size(), 20u);
}

int CountFreeBlocks() {
    int count = 0;
    for (const PathfindingNodeBlock* block = FreeNodeBlocks; block != nullptr; block = block->next) {
        ++count;
    }
    return count;
}

TEST(PathNodes, LargeSearchChainsBlocksAndTheNextResetReturnsThem) {
    GridHandler grid;
    FillWalledFloor(grid, 72, 72); // 69 x 69 body positions: three blocks of 2,048 nodes
    {
        // Put a few spare blocks on the shared list so that the counts below are exact.
        PathfindingState a(&grid), b(&grid), c(&grid), d(&grid);
    }
    const int freeBefore = CountFreeBlocks();
    ASSERT_GE(freeBefore, 4);
    PathfindingState state(&grid);
    EXPECT_EQ(CountFreeBlocks(), freeBefore - 1);
    state.SetStartAndTargetCoordinates(3, 3, 0, 0); // unreachable: the search visits every position
    EXPECT_EQ(RunPathSearch(state, false).node, nullptr);
    EXPECT_EQ(CountFreeBlocks(), freeBefore - 3);
    state.SetStartAndTargetCoordinates(3, 3, 4, 4); // the reset keeps only the first block
    EXPECT_EQ(CountFreeBlocks(), freeBefore - 1);
    EXPECT_NE(RunPathSearch(state, false).node, nullptr);
    state.ReturnMemoryPool();
    EXPECT_EQ(CountFreeBlocks(), freeBefore);
}

// Only the nodes of the last ten levels count: (5, 5) and (21, 5) share a hash bucket.
TEST(PathNodes, VisitedTestLooksBackTenLevels) {
    GridHandler grid;
    PathfindingState state(&grid); // a new state is ready without a reset
    const int key = 5 * 65536 + 5;
    EXPECT_EQ(state.PushOpenNode(nullptr, 5, 5, 0, 0), key);
    EXPECT_EQ(state.PushOpenNode(nullptr, 5, 5, 0, 0), 0);
    EXPECT_EQ(state.PushOpenNode(nullptr, 21, 5, 0, 10), 5 * 65536 + 21);
    EXPECT_EQ(state.IsCoordinateVisited(key, PathfindingState::BucketOf(5, 5)), 0); // level 0 <= 10 - 10
    EXPECT_EQ(state.PushOpenNode(nullptr, 6, 6, 0, 9), 6 * 65536 + 6);
    EXPECT_EQ(state.IsCoordinateVisited(key, PathfindingState::BucketOf(5, 5)), 1);

    // The open queue hands the nodes back oldest first.
    EXPECT_EQ(state.PopHighestPriorityNodeFromOpenList()->key, key);
    EXPECT_EQ(state.PopHighestPriorityNodeFromOpenList()->x, 21);
    EXPECT_EQ(state.PopHighestPriorityNodeFromOpenList()->x, 6);
    EXPECT_EQ(state.PopHighestPriorityNodeFromOpenList(), nullptr);
}

TEST(PathNodes, NodesOfAFinishedSearchStayValidUntilTheNextReset) {
    GridHandler grid;
    FillWalledFloor(grid, 72, 72);
    PathfindingState state(&grid);
    state.SetStartAndTargetCoordinates(2, 2, 68, 68);
    const SearchResult result = RunPathSearch(state, true);
    ASSERT_NE(result.node, nullptr);
    const std::vector<Cell> path = PathCells(result.node);
    EXPECT_EQ(path.size(), 66u); // diagonal all the way
    ExpectWalkablePath(grid, {2, 2}, path, true);
}

// Stepping aside on an open floor: depth 1 gives the first move of the table that the body can make.
struct AsideCase {
    const char* name;
    std::vector<std::string> map;
    int depth;
    bool found;
    Cell cell;
};

class SteppingAside : public testing::TestWithParam<AsideCase> {};

TEST_P(SteppingAside, ReturnsTheFirstCellAtTheDepth) {
    const AsideCase& c = GetParam();
    GridHandler grid;
    FillGridFromText(grid, c.map);
    PathfindingState state(&grid);
    const PathfindingNode* node = state.AStarPathfinding_NavigateAroundObjects(3, 2, c.depth);
    if (!c.found) {
        EXPECT_EQ(node, nullptr);
        return;
    }
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Cell(node->x, node->y), c.cell);
    EXPECT_EQ(node->g, c.depth - 1);
}

// The character stands at (3, 2) covering (3..4, 2..3); other characters (digits) do not stop it.
INSTANTIATE_TEST_SUITE_P(
    Floors, SteppingAside,
    testing::Values(
        AsideCase{"SouthFirst",
                  {"########", "#......#", "#......#", "#......#", "#......#", "#......#", "########"},
                  1,
                  true,
                  {3, 3}},
        AsideCase{"WestWhenSouthIsWall",
                  {"########", "#......#", "#......#", "#......#", "#..##..#", "#......#", "########"},
                  1,
                  true,
                  {2, 2}},
        AsideCase{"ThroughACharacter",
                  {"########", "#......#", "#......#", "#......#", "#..77..#", "#......#", "########"},
                  1,
                  true,
                  {3, 3}},
        AsideCase{"ThreeSouth",
                  {"########", "#......#", "#......#", "#......#", "#......#", "#......#", "#......#",
                   "#......#", "########"},
                  3,
                  true,
                  {3, 5}},
        AsideCase{"BoxedIn", {"#######", "#######", "###..##", "###..##", "#######"}, 1, false, {0, 0}},
        AsideCase{"ZeroDepth",
                  {"########", "#......#", "#......#", "#......#", "#......#", "########"},
                  0,
                  false,
                  {0, 0}}),
    [](const testing::TestParamInfo<AsideCase>& info) { return std::string(info.param.name); });

// Object searches over one map. Ids: 1 hostile at (6, 3), 2 party member at (7, 6), 3 neutral at (2, 1),
// 4 party member right next to the left edge at (2, 5).
//   0123456789
// 0 ##########
// 1 #.3......#
// 2 #..#.....#
// 3 #..#..1..#
// 4 #..#.....#
// 5 #.4......#
// 6 #......2.#
// 7 ##########
const std::vector<std::string> kObjectMap = {
    "##########", "#.3......#", "#..#.....#", "#..#..1..#",
    "#..#.....#", "#.4......#", "#......2.#", "##########",
};

class ObjectSearches : public testing::Test {
protected:
    void SetUp() override {
        ResetObjectList();
        FillGridFromText(grid, kObjectMap);
        ObjectList[1].flags = 0x01;
        ObjectList[2].flags = 0x82;
        ObjectList[3].flags = 0x30;
        ObjectList[4].flags = 0x82;
    }
    GridHandler grid;
};

struct FlagsCase {
    const char* name;
    Cell from;
    int depth;
    int flags;
    int found;
};

class FindByFlags : public ObjectSearches, public testing::WithParamInterface<FlagsCase> {};

TEST_P(FindByFlags, FindsTheNearestObjectOfTheOppositeSide) {
    const FlagsCase& c = GetParam();
    PathfindingState state(&grid);
    EXPECT_EQ(state.FindObjectByFlags(c.from.first, c.from.second, c.depth, c.flags), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, FindByFlags,
    testing::Values(FlagsCase{"PartyFindsHostileAroundTheWall", {2, 3}, 10, 0x82, 1},
                    FlagsCase{"HostileFindsNearestPartyMember", {6, 5}, 10, 0x01, 2},
                    FlagsCase{"NeutralFindsNothing", {2, 3}, 20, 0x30, -1},
                    FlagsCase{"BothSideBitsFindNothing", {2, 3}, 20, 0x03, -1},
                    // The hostile object is 5 cells away around the wall: a node of level 4, looked at
                    // only when the search may pop nodes of that level.
                    FlagsCase{"TooShallow", {2, 3}, 5, 0x82, -1}, FlagsCase{"DeepEnough", {2, 3}, 6, 0x82, 1},
                    FlagsCase{"ZeroDepth", {5, 3}, 0, 0x82, -1},
                    // A cell next to the left edge is looked at but not expanded.
                    FlagsCase{"StartAtTheEdgeIsNotExpanded", {1, 4}, 10, 0x01, -1},
                    FlagsCase{"StartBesideTheEdgeIsExpanded", {2, 4}, 10, 0x01, 4}),
    [](const testing::TestParamInfo<FlagsCase>& info) { return std::string(info.param.name); });

TEST_F(ObjectSearches, NearestObjectSkipsTheExcludedOne) {
    FillGridFromText(grid, {"#########", "#.......#", "#.......#", "#..1..2.#", "#.......#", "#########"});
    PathfindingState state(&grid);
    EXPECT_EQ(state.SearchForNearestObject(2, 2, 10, 0, -1), 1);
    EXPECT_EQ(state.SearchForNearestObject(2, 2, 10, 0, 1), 2);
    EXPECT_EQ(state.SearchForNearestObject(2, 2, 3, 0, 1), -1); // id 2 is a node of level 3
    EXPECT_EQ(state.SearchForNearestObject(2, 2, 0, 0, -1), -1);
    FillGridFromText(grid, {"#####", "#...#", "#...#", "#####"});
    EXPECT_EQ(state.SearchForNearestObject(2, 2, 10, 0, -1), -1); // the queue runs empty
}

TEST_F(ObjectSearches, VisionTargetLeadsBackToTheSearcher) {
    PathfindingState state(&grid);
    const PathfindingNode* node = state.VisionTargetSearch(4, 1, 12, 0x02);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Cell(node->x, node->y), Cell(6, 3));
    const std::vector<Cell> path = PathCells(node);
    ExpectWalkablePath(grid, {4, 1}, path, true);

    // With too little depth it ends on the first cell of the last level, which holds no enemy.
    const PathfindingNode* shallow = state.VisionTargetSearch(4, 1, 1, 0x02);
    ASSERT_NE(shallow, nullptr);
    EXPECT_EQ(Cell(shallow->x, shallow->y), Cell(4, 2));
    EXPECT_EQ(state.VisionTargetSearch(4, 1, 0, 0x02), nullptr);
}

} // namespace
