/*
 * Checks GridHandler from the outside: maps are sized, filled through cell attributes, region
 * writes or text, and read back. Two resolutions are in play: collision and attributes are kept
 * per cell, sight and visibility per block of two by two cells, so cell (5, 7) belongs to block
 * (2, 3). Sizing a grid comes first in each test, since it turns all cells back into walls and
 * clears visibility. The attribute and region rules are tables of cases, each run by one
 * parameterised test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid_text.h"
#include "scene/grid_handler.h"

namespace {

TEST(GridMaps, FreshGridIsAllWallWithSightBlockedOnTheBorder) {
    GridHandler grid;
    grid.InitializeGridMaps(11, 8);
    EXPECT_EQ(grid.HalfWidth(), 8); // 11 / 2 + 3
    EXPECT_EQ(grid.HalfHeight(), 7);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 11; ++x) {
            ASSERT_EQ(grid.GetCollisionMapValueAtCoordindate(x, y), kCollisionWall);
            ASSERT_EQ(grid.AttributeAt(x, y), 5);
        }
    }
    // Sight is blocked in row 0, column 0, columns from 11 / 2 = 5 and rows from 8 / 2 = 4.
    std::string sight;
    // The blocks are written out as lines of text, so a failure prints the whole map. The loops
    // also cover the three spare blocks that each half size adds, and those must stop sight.
    for (int by = 0; by < grid.HalfHeight(); ++by) {
        for (int bx = 0; bx < grid.HalfWidth(); ++bx) {
            sight += grid.SightAt(bx, by) != 0 ? '1' : '0';
            ASSERT_EQ(grid.VisibilityAt(bx, by), 0);
        }
        sight += '\n';
    }
    EXPECT_EQ(sight, "11111111\n"
                     "10000111\n"
                     "10000111\n"
                     "10000111\n"
                     "11111111\n"
                     "11111111\n"
                     "11111111\n");
}

TEST(GridMaps, ReinitialisingForgetsThePreviousMap) {
    GridHandler grid;
    FillWalledFloor(grid, 10, 10);
    grid.SetVisibilityAtPosition(2, 2, 1);
    // The new map is smaller, yet cell and block (2, 2) lie inside both, so the old floor and
    // viewer would show if they were kept.
    grid.InitializeGridMaps(6, 6);
    EXPECT_EQ(grid.GetCollisionMapValueAtCoordindate(2, 2), kCollisionWall);
    EXPECT_EQ(grid.VisibilityAt(2, 2), 0);
}

TEST(GridMaps, OversizedOrNegativeSizesLeaveAnEmptyMapOfWalls) {
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{-4, 10}, {10, -1}, {GridHandler::kMaxGridSide + 1, 4}}) {
        GridHandler grid;
        testing::internal::CaptureStderr();
        grid.InitializeGridMaps(w, h);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("grid: "), std::string::npos);
        EXPECT_EQ(grid.Width(), 0);
        EXPECT_EQ(grid.GetCollisionMapValueAtCoordindate(0, 0), kCollisionWall);
        // With no cells at all, a 3 x 3 region lies wholly outside, and outside counts as wall.
        EXPECT_EQ(grid.HasUnoccupiedTileInRectangularRegion(0, 0, 3, 3), 1);
    }
}

// The attribute byte of a cell decides its collision and whether its sight block stops sight.
struct AttributeCase {
    uint8_t attribute;
    int collision;
    int sight;
};

class CellAttributes : public testing::TestWithParam<AttributeCase> {};

TEST_P(CellAttributes, AttributeSetsCollisionAndSight) {
    const AttributeCase& c = GetParam();
    GridHandler grid;
    grid.InitializeGridMaps(12, 12);
    grid.SetCellAttribute(5, 7, c.attribute);
    EXPECT_EQ(grid.AttributeAt(5, 7), c.attribute);
    EXPECT_EQ(grid.GetCollisionMapValueAtCoordindate(5, 7), c.collision);
    EXPECT_EQ(grid.SightAt(2, 3), c.sight);
    EXPECT_EQ(grid.GetCollisionMapValueAtCoordindate(4, 7), kCollisionWall); // neighbours untouched
}

// The low four bits decide: 0x11 acts like 0x01 and 0xF0 like 0x00. Bit 4 or 8 lets sight pass
// where 0x01 or 0x02 alone would stop it, as 0x05 and 0x0A show.
INSTANTIATE_TEST_SUITE_P(
    Attributes, CellAttributes,
    testing::Values(AttributeCase{0x00, kCollisionFree, 0}, AttributeCase{0x01, kCollisionWall, 1},
                    AttributeCase{0x02, kCollisionFree, 1}, AttributeCase{0x03, kCollisionFree, 1},
                    AttributeCase{0x05, kCollisionWall, 0}, // 4: sight passes
                    AttributeCase{0x0A, kCollisionFree, 0}, AttributeCase{0x11, kCollisionWall, 1},
                    AttributeCase{0xF0, kCollisionFree, 0}));

TEST(GridMaps, SightOfABlockFollowsTheLastCellThatDecidesIt) {
    GridHandler grid;
    grid.InitializeGridMaps(12, 12);
    grid.SetCellAttribute(4, 4, 0x01); // block (2, 2) stops sight
    grid.SetCellAttribute(5, 4, 0x00); // plain floor leaves it as it is
    EXPECT_EQ(grid.SightAt(2, 2), 1);
    grid.SetCellAttribute(4, 5, 0x04); // a see-through cell opens the block again
    EXPECT_EQ(grid.SightAt(2, 2), 0);
}

TEST(GridMaps, CellsOutsideTheMapReadAsWallAndIgnoreWrites) {
    GridHandler grid;
    FillWalledFloor(grid, 8, 8);
    // Columns and rows -3 to 16 are cut to 0 to 7, so the border walls are overwritten as well,
    // which cell (7, 7) shows.
    grid.SetCollisionValueInRectangularRegion(-3, -3, 20, 20, 7); // clipped to the map
    EXPECT_EQ(grid.GetCollisionMapValueAtCoordindate(7, 7), 7);
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {8, 0}, {0, 8}, {1 << 30, 3}}) {
        EXPECT_EQ(grid.GetCollisionMapValueAtCoordindate(x, y), kCollisionWall) << x << "," << y;
        grid.SetCellAttribute(x, y, 0); // dropped
    }
    EXPECT_EQ(grid.SetVisibilityAtPosition(-1, 900, 1), 1);
    EXPECT_EQ(grid.HasVisibleTileInRectangularRegion(0, 0, 8, 8), 0);
}

// Regions over this map (object ids 3, 4 and 7 stand on it):
//   0123456
// 0 #######
// 1 #..3..#
// 2 #.#.4.#
// 3 #...77#
// 4 #######
const std::vector<std::string> kRegionMap = {
    "#######", "#..3..#", "#.#.4.#", "#...77#", "#######",
};

struct RegionCase {
    const char* name;
    int x, y, w, h;
    // This id is skipped in the object search; -1 excludes no object, and -1 as firstObject means
    // that nothing was found.
    int excluded;
    int firstObject; // HasUnoccupiedTileExcludingTypeInRectangularRegion
    int hasWall;     // HasUnoccupiedTileInRectangularRegion
};

class Regions : public testing::TestWithParam<RegionCase> {};

TEST_P(Regions, QueriesScanTheCoveredCells) {
    const RegionCase& c = GetParam();
    GridHandler grid;
    FillGridFromText(grid, kRegionMap);
    EXPECT_EQ(grid.HasUnoccupiedTileExcludingTypeInRectangularRegion(c.x, c.y, c.w, c.h, c.excluded),
              c.firstObject);
    EXPECT_EQ(grid.HasUnoccupiedTileInRectangularRegion(c.x, c.y, c.w, c.h), c.hasWall);
}

// Row 1 of the first region, columns 3 to 5, begins with 3; with 3 excluded the search goes on to
// 4 in row 2. The huge region starts at -5 and must be cut to the map, or the scan would walk
// through billions of cells.
INSTANTIATE_TEST_SUITE_P(Map, Regions,
                         testing::Values(RegionCase{"RowsBeforeColumns", 3, 1, 3, 3, -1, 3, 0},
                                         RegionCase{"ExcludedIdIsSkipped", 3, 1, 3, 3, 3, 4, 0},
                                         RegionCase{"LaterRowFound", 1, 2, 6, 2, 4, 7, 1},
                                         RegionCase{"FloorOnly", 1, 1, 2, 1, -1, -1, 0},
                                         RegionCase{"OneWallCell", 2, 2, 1, 1, -1, -1, 1},
                                         RegionCase{"ZeroWidth", 3, 1, 0, 3, -1, -1, 0},
                                         RegionCase{"ZeroHeight", 3, 1, 3, 0, -1, -1, 0},
                                         RegionCase{"NegativeSize", 3, 1, -2, 3, -1, -1, 0},
                                         RegionCase{"PartlyOutsideIsWall", 5, 3, 4, 4, -1, 7, 1},
                                         RegionCase{"HugeRegion", -5, -5, 0x7fffffff, 0x7fffffff, -1, 3, 1}),
                         [](const testing::TestParamInfo<RegionCase>& info) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores, so the names in the table have no spaces.
                             return std::string(info.param.name);
                         });

TEST(GridMaps, VisibilityCountsViewersPerBlock) {
    GridHandler grid;
    FillWalledFloor(grid, 12, 12);
    EXPECT_EQ(grid.HasVisibleTileInRectangularRegion(4, 4, 2, 2), 0);
    EXPECT_EQ(grid.SetVisibilityAtPosition(2, 2, 1), 1);
    // A value other than 0 adds one viewer, so 5 counts as one: two calls make 2.
    EXPECT_EQ(grid.SetVisibilityAtPosition(2, 2, 5), 1);
    EXPECT_EQ(grid.VisibilityAt(2, 2), 2);
    // Block (2, 2) covers cells 4..5; a region touching cell (5, 5) sees it, one next to it does not.
    EXPECT_EQ(grid.HasVisibleTileInRectangularRegion(5, 5, 3, 3), 1);
    EXPECT_EQ(grid.HasVisibleTileInRectangularRegion(6, 4, 2, 2), 0);
    EXPECT_EQ(grid.HasVisibleTileInRectangularRegion(4, 4, 0, 2), 0);
    EXPECT_EQ(grid.SetVisibilityAtPosition(2, 2, 0), -1);
    EXPECT_EQ(grid.SetVisibilityAtPosition(2, 2, 0), -1);
    EXPECT_EQ(grid.VisibilityAt(2, 2), 0);
    // A removal without a matching viewer is not held at 0, so each one has to be paired with an
    // earlier addition.
    EXPECT_EQ(grid.SetVisibilityAtPosition(2, 2, 0), -1);
    EXPECT_EQ(grid.VisibilityAt(2, 2), 255); // wraps at 8 bits
}

} // namespace
