/*
 * Checks how the global channel offsets and RgbMask are derived from surface masks, and how
 * colours convert with them. The placements are shared by the whole process, so every test sets
 * the format it needs first and the fixture resets it afterwards.
 */
#include "graphics/pixel_format.h"

#include <gtest/gtest.h>

namespace {

class PixelFormatTest : public ::testing::Test {
protected:
    void TearDown() override { ResetPixelFormat(); }
};

TEST_F(PixelFormatTest, StartsAs555AndDerives565FromTheSurfaceMasks) {
    ResetPixelFormat();
    EXPECT_EQ(RedOffset1, 10);
    EXPECT_EQ(GreenOffset1, 5);
    EXPECT_EQ(InvGreenOffset, 3);
    // The mask clears the lowest bit of each channel: 0x7FFF without bits 10, 5 and 0 is 0x7BDE. A
    // masked pixel can then be halved with one shift without a bit falling into the channel below.
    EXPECT_EQ(RgbMask, 0x7BDE);
    EXPECT_EQ(PackPixel(255, 255, 255), 0x7FFF);

    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(RedOffset1, 11);
    EXPECT_EQ(GreenOffset1, 5);
    EXPECT_EQ(BlueOffset1, 0);
    EXPECT_EQ(InvRedOffset, 3);
    // The inverse offset is the number of low bits an 8-bit channel loses: 2 for a 6-bit channel,
    // 3 for a 5-bit one.
    EXPECT_EQ(InvGreenOffset, 2);
    EXPECT_EQ(InvBlueOffset, 3);
    EXPECT_EQ(RgbMask, 0xF7DE);

    // A layout with blue on top derives its own placement the same way.
    DerivePixelFormat(0x001F, 0x07E0, 0xF800);
    EXPECT_EQ(RedOffset1, 0);
    EXPECT_EQ(BlueOffset1, 11);
    EXPECT_EQ(PackPixel(0, 0, 255), 0xF800);
}

struct ConversionCase {
    int red, green, blue;
    uint16_t pixel;
};

TEST_F(PixelFormatTest, ChannelsPackInto565AndComeBackWithTheLowBitsZero) {
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    // Values 7, 3 and 7 lie just below the first step of each channel and pack to 0. One more in
    // each sets the lowest bits: 0x0800 + 0x0020 + 0x0001 = 0x0821.
    const ConversionCase cases[] = {
        {255, 255, 255, 0xFFFF}, {248, 252, 248, 0xFFFF}, {0, 0, 0, 0}, {255, 0, 0, 0xF800},
        {0, 255, 0, 0x07E0},     {0, 0, 255, 0x001F},     {7, 3, 7, 0}, {8, 4, 8, 0x0821},
    };
    for (const ConversionCase& c : cases) {
        EXPECT_EQ(PackPixel(c.red, c.green, c.blue), c.pixel) << c.red << "," << c.green << "," << c.blue;
        EXPECT_EQ(PixelRed(c.pixel), c.red & 0xF8);
        EXPECT_EQ(PixelGreen(c.pixel), c.green & 0xFC);
        EXPECT_EQ(PixelBlue(c.pixel), c.blue & 0xF8);
    }
}

TEST_F(PixelFormatTest, SpriteFileColoursAreReadAs565WhateverTheDisplay) {
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(FileColorToPixel(0xF81F), 0xF81F);
    ResetPixelFormat();
    // The same file colour on a 5-5-5 display loses the lowest green bit.
    EXPECT_EQ(FileColorToPixel(0x07E0), 0x03E0);
    EXPECT_EQ(FileColorToPixel(0xF800), 0x7C00);
}

} // namespace
