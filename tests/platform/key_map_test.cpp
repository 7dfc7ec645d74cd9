#include "platform/frame_math.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr int kKeyCount = 512;

class KeyMapTest : public ::testing::Test {
protected:
    bool Down(int virtualKey) const {
        return VirtualKeyDown(virtualKey, keys.data(), kKeyCount, left, right);
    }

    std::array<bool, kKeyCount> keys{};
    bool left = false;
    bool right = false;
};

struct KeyCase {
    int virtualKey;
    int scanCode;
};

class MappedKeyTest : public ::testing::TestWithParam<KeyCase> {};

// Each mapped key reads exactly its own scan code: down with it, up without it, and not disturbed by every
// other key being down.
TEST_P(MappedKeyTest, ReadsItsOwnScanCode) {
    const KeyCase c = GetParam();
    std::array<bool, kKeyCount> keys{};
    keys[size_t(c.scanCode)] = true;
    EXPECT_TRUE(VirtualKeyDown(c.virtualKey, keys.data(), kKeyCount, false, false));
    keys.fill(true);
    keys[size_t(c.scanCode)] = false;
    EXPECT_FALSE(VirtualKeyDown(c.virtualKey, keys.data(), kKeyCount, true, true));
}

INSTANTIATE_TEST_SUITE_P(Keys, MappedKeyTest,
                         ::testing::Values(KeyCase{27, 41}, KeyCase{32, 44}, KeyCase{37, 80}, KeyCase{38, 82},
                                           KeyCase{39, 79}, KeyCase{40, 81}, KeyCase{49, 30}, KeyCase{50, 31},
                                           KeyCase{51, 32}, KeyCase{52, 33}, KeyCase{53, 34}, KeyCase{67, 6},
                                           KeyCase{70, 9}, KeyCase{73, 12}, KeyCase{75, 14}, KeyCase{77, 16},
                                           KeyCase{80, 19}, KeyCase{85, 24}, KeyCase{87, 26},
                                           KeyCase{112, 58}, KeyCase{113, 59}, KeyCase{114, 60},
                                           KeyCase{115, 61}, KeyCase{122, 68}));

TEST_F(KeyMapTest, EitherShiftKeyHoldsShiftDown) {
    keys[225] = true; // left Shift
    keys[229] = true; // right Shift
    EXPECT_TRUE(Down(16));
    keys[225] = false; // releasing the left one keeps Shift down
    EXPECT_TRUE(Down(16));
    keys[229] = false;
    EXPECT_FALSE(Down(16));
}

TEST_F(KeyMapTest, EitherControlKeyHoldsControlDown) {
    keys[228] = true; // right Control alone
    EXPECT_TRUE(Down(17));
    keys[228] = false;
    keys[224] = true;
    EXPECT_TRUE(Down(17));
}

TEST_F(KeyMapTest, MouseButtonsComeFromTheMouseState) {
    keys.fill(true);
    EXPECT_FALSE(Down(1));
    EXPECT_FALSE(Down(2));
    left = true;
    EXPECT_TRUE(Down(1));
    EXPECT_FALSE(Down(2));
    right = true;
    EXPECT_TRUE(Down(2));
}

TEST_F(KeyMapTest, UnmappedKeysAreNeverDown) {
    keys.fill(true);
    left = right = true;
    for (int virtualKey : {0, 3, 4, 13, 65, 48, 54, 116, 121, 123, 255, -1, 100000}) {
        EXPECT_FALSE(Down(virtualKey)) << virtualKey;
    }
}

// A keyboard array shorter than a scan code (or none at all) reads as up rather than past its end.
TEST(KeyMap, ShortOrMissingKeyboardArrayReadsUp) {
    std::array<bool, 40> shortKeys{};
    shortKeys.fill(true);
    EXPECT_TRUE(VirtualKeyDown(67, shortKeys.data(), 40, false, false)); // C is scan code 6
    EXPECT_FALSE(VirtualKeyDown(16, shortKeys.data(), 40, false, false));
    EXPECT_FALSE(VirtualKeyDown(27, shortKeys.data(), 40, false, false)); // Escape is 41
    EXPECT_FALSE(VirtualKeyDown(27, nullptr, 0, false, false));
    EXPECT_TRUE(VirtualKeyDown(1, nullptr, 0, true, false));
}

} // namespace
