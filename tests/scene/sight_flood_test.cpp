#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "grid_text.h"
#include "scene/grid_handler.h"
#include "scene/pathfinding_state.h"

namespace {

std::vector<int> VisibilitySnapshot(const GridHandler& grid) {
    std::vector<int> values;
    for (int by = 0; by < grid.HalfHeight(); ++by) {
        for (int bx = 0; bx < grid.HalfWidth(); ++bx) {
            values.push_back(grid.VisibilityAt(bx, by));
        }
    }
    return values;
}

class SightFlood : public testing::Test {
protected:
    void SetUp() override { FillWalledFloor(grid, 40, 40); } // blocks 1..19 look through, the border does not
    GridHandler grid;
};

struct RangeCase {
    int range;
    int radius; // Chebyshev radius of the seen square, in blocks
};

class OpenFloor : public SightFlood, public testing::WithParamInterface<RangeCase> {};

TEST_P(OpenFloor, SeesASquareAroundItsBlock) {
    const RangeCase& c = GetParam();
    PathfindingState sight(&grid);
    sight.GenerateInitialPathNodes(21, 20, c.range); // block (10, 10)
    for (int by = 0; by < grid.HalfHeight(); ++by) {
        for (int bx = 0; bx < grid.HalfWidth(); ++bx) {
            const bool inside = std::abs(bx - 10) <= c.radius && std::abs(by - 10) <= c.radius;
            ASSERT_EQ(grid.VisibilityAt(bx, by), inside ? 1 : 0) << bx << "," << by;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, OpenFloor,
                         testing::Values(RangeCase{0, 1}, RangeCase{1, 2}, RangeCase{2, 2}, RangeCase{6, 4},
                                         RangeCase{7, 5}));

TEST_F(SightFlood, RefloodingAddsAndWithdrawsOnlyItsOwnView) {
    PathfindingState first(&grid);
    PathfindingState second(&grid);
    const std::vector<int> empty = VisibilitySnapshot(grid);

    first.GenerateInitialPathNodes(10, 10, 8);
    const std::vector<int> seenFromA = VisibilitySnapshot(grid);
    first.GenerateInitialPathNodes(10, 10, 8);
    EXPECT_EQ(VisibilitySnapshot(grid), seenFromA);

    second.GenerateInitialPathNodes(14, 10, 8);
    EXPECT_EQ(grid.VisibilityAt(6, 5), 2); // seen by both
    first.GenerateInitialPathNodes(0, 0, -1);
    const std::vector<int> seenFromB = VisibilitySnapshot(grid);
    EXPECT_EQ(grid.VisibilityAt(6, 5), 1);

    // Moving the first viewer away and back must not leave anything of the way behind.
    first.GenerateInitialPathNodes(30, 30, 12);
    first.GenerateInitialPathNodes(0, 0, -1);
    EXPECT_EQ(VisibilitySnapshot(grid), seenFromB);
    second.GenerateInitialPathNodes(0, 0, -1);
    EXPECT_EQ(VisibilitySnapshot(grid), empty);
}

TEST_F(SightFlood, BlocksThatStopSightAreSeenButNotLookedThrough) {
    for (int by = 0; by < grid.HalfHeight(); ++by) {
        grid.SetSightAt(13, by, 1);
    }
    PathfindingState sight(&grid);
    sight.GenerateInitialPathNodes(20, 20, 20);
    for (int by = 0; by < grid.HalfHeight(); ++by) {
        for (int bx = 0; bx < grid.HalfWidth(); ++bx) {
            const bool seen = bx <= 13 && by <= 20;
            ASSERT_EQ(grid.VisibilityAt(bx, by), seen ? 1 : 0) << bx << "," << by;
        }
    }
}

// A slit that opens south from the viewer's block (10, 10) and then turns south-west: (10, 11), (10, 12),
// (9, 13). Everything else stops sight. Block (10, 12) is reached by a move south, and the flood skips
// from it the move at that place in the table that the reverse direction names (place 4, south-west), not
// the move back north: so (9, 13) stays unseen while the blocks around the slit are seen.
TEST_F(SightFlood, SkippedMoveIsTheTablePlaceOfTheReverseDirection) {
    for (int by = 0; by < grid.HalfHeight(); ++by) {
        for (int bx = 0; bx < grid.HalfWidth(); ++bx) {
            grid.SetSightAt(bx, by, 1);
        }
    }
    for (const auto& [bx, by] : std::vector<std::pair<int, int>>{{10, 10}, {10, 11}, {10, 12}, {9, 13}}) {
        grid.SetSightAt(bx, by, 0);
    }
    PathfindingState sight(&grid);
    sight.GenerateInitialPathNodes(20, 20, 20);
    EXPECT_EQ(grid.VisibilityAt(10, 12), 1);
    EXPECT_EQ(grid.VisibilityAt(9, 12), 1);
    EXPECT_EQ(grid.VisibilityAt(10, 13), 1);
    EXPECT_EQ(grid.VisibilityAt(11, 13), 1);
    EXPECT_EQ(grid.VisibilityAt(9, 13), 0);
    EXPECT_EQ(grid.VisibilityAt(10, 14), 0); // two blocks beyond the slit's end
}

TEST_F(SightFlood, ViewersAtOrBeyondTheEdgesStayInsideTheMaps) {
    PathfindingState sight(&grid);
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{0, 0}, {1, 39}, {-7, 5}, {10000, 4}, {4, 1 << 29}}) {
        sight.GenerateInitialPathNodes(x, y, 30);
        for (int value : VisibilitySnapshot(grid)) {
            ASSERT_LE(value, 1) << x << "," << y;
        }
        sight.GenerateInitialPathNodes(x, y, -1);
        for (int value : VisibilitySnapshot(grid)) {
            ASSERT_EQ(value, 0) << x << "," << y;
        }
    }
}

} // namespace
