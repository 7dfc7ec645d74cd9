/*
 * Encodes small maps with EncodeMapFile, feeds the bytes to ParseMapFile and checks what comes
 * back: the same map, a refusal with a message on stderr, or a map with some placements dropped.
 * SampleMap is the usual starting point, and the damaged-field cases overwrite int16 values at
 * fixed byte offsets in its encoded form. Changing that map's size or tile count therefore moves
 * the fields those offsets must hit. PlacementDepthOffset is checked on its own, with no file
 * involved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/map_file.h"
#include "map_fixtures.h"

namespace {

// Stores the low byte first, as the file does, and keeps just the low 16 bits: -1 becomes FF FF
// and 2047 becomes FF 07. The vector must already reach to at + 1, since nothing is appended.
void PutInt16At(std::vector<uint8_t>& bytes, size_t at, int value) {
    bytes[at] = static_cast<uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

MapFileData SampleMap() {
    MapFileData map = MakeTestMap(5, 3, 2);
    map.attributes[4] = 1;
    map.sprites.push_back(MakeTestSprite(3, 2, 1, 1, 7));
    map.sprites.push_back(MakeTestSprite(1, 1, 0, 0, 1));
    // The fields are x, y, layer and sprite index. The second placement has a negative x so that
    // the round trip also covers the sign.
    map.placements.push_back({10, 20, 1, 0});
    map.placements.push_back({-4, 5, 2, 1});
    return map;
}

TEST(MapFile, EncodedMapReadsBackTheSame) {
    const MapFileData map = SampleMap();
    MapFileData read;
    ASSERT_TRUE(ParseMapFile(EncodeMapFile(map), "sample.tmp", read));
    EXPECT_EQ(read.width, 5);
    EXPECT_EQ(read.height, 3);
    EXPECT_EQ(read.tiles, map.tiles);
    EXPECT_EQ(read.tileNumbers, map.tileNumbers);
    EXPECT_EQ(read.attributes, map.attributes);
    ASSERT_EQ(read.sprites.size(), 2u);
    EXPECT_EQ(read.sprites[0].indices, map.sprites[0].indices);
    EXPECT_EQ(read.sprites[0].palette, map.sprites[0].palette);
    EXPECT_EQ(read.sprites[0].x, 1);
    ASSERT_EQ(read.placements.size(), 2u);
    EXPECT_EQ(read.placements[1].x, -4);
    EXPECT_EQ(read.placements[1].layer, 2);
    EXPECT_EQ(read.placements[1].sprite, 1);
}

TEST(MapFile, EveryTruncationIsRefusedWithOneLine) {
    const std::vector<uint8_t> whole = EncodeMapFile(SampleMap());
    // Tries every proper prefix, from no bytes up to one byte short; the full length is left out
    // because it parses.
    for (size_t length = 0; length < whole.size(); ++length) {
        testing::internal::CaptureStderr();
        // The output starts filled, so the checks for width 0 and no sprites prove that a refusal
        // clears it.
        MapFileData read = SampleMap();
        const bool ok = ParseMapFile(std::span(whole.data(), length), "cut.tmp", read);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_FALSE(ok) << "length " << length;
        EXPECT_EQ(err.rfind("map: cut.tmp: ", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(read.width, 0);
        EXPECT_TRUE(read.sprites.empty());
    }
}

struct BadField {
    const char* what;
    size_t offset; // of an int16 in the sample's file
    int value;
};

// Lets the test framework print a parameter by its description.
std::ostream& operator<<(std::ostream& out, const BadField& c) {
    return out << c.what;
}

class BadCounts : public testing::TestWithParam<BadField> {};

TEST_P(BadCounts, CountOrSizeOutOfRangeIsRefused) {
    std::vector<uint8_t> bytes = EncodeMapFile(SampleMap());
    PutInt16At(bytes, GetParam().offset, GetParam().value);
    MapFileData read;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ParseMapFile(bytes, "bad.tmp", read)) << GetParam().what;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("map: bad.tmp: "), std::string::npos);
}

// Layout of the sample: header 6 bytes, 2 tiles of 512 bytes, 15 tile numbers (30 bytes), 15 attributes,
// then the sprite count at 1075 and the first sprite's width at 1077.
INSTANTIATE_TEST_SUITE_P(
    Map, BadCounts,
    testing::Values(BadField{"negative tiles", 0, -1}, BadField{"more tiles than stored", 0, 5},
                    BadField{"zero width", 2, 0}, BadField{"negative width", 2, -5},
                    BadField{"width beyond the buckets", 2, 2047}, BadField{"zero height", 4, 0},
                    BadField{"height beyond the buckets", 4, 32767}, BadField{"negative sprites", 1075, -1},
                    BadField{"more sprites than stored", 1075, 3},
                    BadField{"negative sprite width", 1077, -3},
                    BadField{"sprite wider than stored", 1077, 400}));

TEST(MapFile, PlacementsOfMissingSpritesAreSkipped) {
    MapFileData map = SampleMap();
    // The sample has sprites 0 and 1, so index 2 is one past the end and -1 lies before the start.
    // Both are dropped with one summary message while the map is still accepted.
    map.placements.push_back({0, 0, 0, 2});
    map.placements.push_back({0, 0, 0, -1});
    MapFileData read;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(ParseMapFile(EncodeMapFile(map), "holes.tmp", read));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("map: holes.tmp: 2 placements"), std::string::npos) << err;
    ASSERT_EQ(read.placements.size(), 2u);
    EXPECT_EQ(read.placements[0].sprite, 0);
    EXPECT_EQ(read.placements[1].sprite, 1);
}

TEST(MapFile, LargestMapTheScenesHoldIsAccepted) {
    MapFileData map = MakeTestMap(kMaxMapSide, 1, 1);
    MapFileData read;
    EXPECT_TRUE(ParseMapFile(EncodeMapFile(map), "wide.tmp", read));
    EXPECT_EQ(read.width, kMaxMapSide);
}

TEST(MapFile, LayerDepths) {
    // Layer 0 adds nothing, layer 1 and the negative layers share 496, and layers 2 and 9 share
    // 960. The case -32768 is the lowest layer an int16 can carry.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 496}, {-1, 496}, {-32768, 496}, {2, 960}, {9, 960}};
    for (const auto& [layer, depth] : cases) {
        EXPECT_EQ(PlacementDepthOffset(layer), depth) << layer;
    }
}

} // namespace
