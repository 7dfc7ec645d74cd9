#include "platform/frame_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

struct LetterboxCase {
    int windowWidth;
    int windowHeight;
    Letterbox expected;
    PlatScale mode = PlatScale::Fit;
};

class LetterboxTest : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxTest, FitsTheFrameCentredWithUniformScale) {
    const LetterboxCase& c = GetParam();
    const Letterbox box = ComputeLetterbox(c.windowWidth, c.windowHeight, c.mode);
    EXPECT_FLOAT_EQ(box.scale, c.expected.scale);
    EXPECT_FLOAT_EQ(box.x, c.expected.x);
    EXPECT_FLOAT_EQ(box.y, c.expected.y);
    EXPECT_FLOAT_EQ(box.width, c.expected.width);
    EXPECT_FLOAT_EQ(box.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, LetterboxTest,
    ::testing::Values(LetterboxCase{640, 480, {1.0f, 0, 0, 640, 480}},
                      LetterboxCase{1280, 720, {1.5f, 160, 0, 960, 720}},
                      LetterboxCase{640, 960, {1.0f, 0, 240, 640, 480}},
                      LetterboxCase{1920, 1080, {2.25f, 240, 0, 1440, 1080}},
                      LetterboxCase{320, 480, {0.5f, 0, 120, 320, 240}},
                      // A window without a size must not yield scale 0.
                      LetterboxCase{0, 0, {1.0f, 0, 0, 640, 480}},
                      LetterboxCase{800, 0, {1.0f, 0, 0, 640, 480}},
                      // Integer scaling: the largest whole factor, on whole pixels.
                      LetterboxCase{640, 480, {1, 0, 0, 640, 480}, PlatScale::Integer},
                      // 2x (1280x960) does not fit 720 rows: 1x, centred.
                      LetterboxCase{1280, 720, {1, 320, 120, 640, 480}, PlatScale::Integer},
                      LetterboxCase{1920, 1080, {2, 320, 60, 1280, 960}, PlatScale::Integer},
                      LetterboxCase{2560, 1440, {3, 320, 0, 1920, 1440}, PlatScale::Integer},
                      // An odd margin leaves the extra pixel on the right and bottom.
                      LetterboxCase{1281, 961, {2, 0, 0, 1280, 960}, PlatScale::Integer},
                      LetterboxCase{643, 485, {1, 1, 2, 640, 480}, PlatScale::Integer},
                      // Smaller than the frame: no whole factor fits, so it fits.
                      LetterboxCase{320, 480, {0.5f, 0, 120, 320, 240}, PlatScale::Integer},
                      LetterboxCase{0, 0, {1, 0, 0, 640, 480}, PlatScale::Integer}));

struct PointerCase {
    int windowWidth;
    int windowHeight;
    float mx;
    float my;
    int x;
    int y;
    PlatScale mode = PlatScale::Fit;
};

class PointerMappingTest : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerMappingTest, MapsIntoTheFrameAndClamps) {
    const PointerCase& c = GetParam();
    int x = -1;
    int y = -1;
    MapPointerToFrame(c.mx, c.my, ComputeLetterbox(c.windowWidth, c.windowHeight, c.mode), &x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, PointerMappingTest,
    ::testing::Values(PointerCase{1280, 720, 160, 0, 0, 0},         // top-left corner of the picture
                      PointerCase{1280, 720, 1119, 719, 639, 479},  // bottom-right pixel
                      PointerCase{1280, 720, 100, 300, 0, 200},     // over the left bar
                      PointerCase{1280, 720, 1270, 10, 639, 6},     // over the right bar
                      PointerCase{1280, 720, 161.4f, 1.6f, 0, 1},   // floor, not round
                      PointerCase{640, 960, 320, 100, 320, 0},      // above the picture
                      PointerCase{640, 960, 320, 959, 320, 479},    // below it
                      PointerCase{640, 480, -5, -0.5f, 0, 0},       // left of and above the window
                      PointerCase{640, 480, 1e12f, -1e12f, 639, 0}, // far outside: no int overflow
                      PointerCase{0, 0, 12, 34, 12, 34},            // no main window: scale 1
                      // Integer scaling, the picture's corners and what lies round it.
                      PointerCase{1280, 720, 320, 120, 0, 0, PlatScale::Integer},
                      PointerCase{1280, 720, 959, 599, 639, 479, PlatScale::Integer},
                      PointerCase{1280, 720, 319, 119, 0, 0, PlatScale::Integer},
                      PointerCase{1280, 720, 960, 600, 639, 479, PlatScale::Integer},
                      PointerCase{1920, 1080, 320, 60, 0, 0, PlatScale::Integer},
                      PointerCase{1920, 1080, 321, 61, 0, 0, PlatScale::Integer}, // one frame pixel is 2x2
                      PointerCase{1920, 1080, 322, 62, 1, 1, PlatScale::Integer},
                      PointerCase{1920, 1080, 1599, 1019, 639, 479, PlatScale::Integer},
                      PointerCase{1920, 1080, 960, 540, 320, 240, PlatScale::Integer}));

TEST(PointerMapping, NotANumberClampsToTheOrigin) {
    int x = -1;
    int y = -1;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MapPointerToFrame(nan, nan, ComputeLetterbox(640, 480), &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

struct PixelCase {
    uint16_t in;
    uint32_t out;
};

class PixelConversionTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PixelConversionTest, WidensToOpaqueXrgb) {
    EXPECT_EQ(Convert565To8888(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Pixels, PixelConversionTest,
                         ::testing::Values(PixelCase{0xFFFF, 0xFFFFFFFF}, PixelCase{0xF800, 0xFFFF0000},
                                           PixelCase{0x07E0, 0xFF00FF00}, PixelCase{0x001F, 0xFF0000FF},
                                           PixelCase{0x0000, 0xFF000000}, PixelCase{0x0801, 0xFF080008},
                                           PixelCase{0x0020, 0xFF000400}, PixelCase{0x8410, 0xFF848284}));

// Every channel keeps its source bits on top and spans 0..255 without steps backwards, so no colour of the
// 5-6-5 range is lost or reordered.
TEST(PixelConversion, EveryChannelValueKeepsItsBitsAndOrder) {
    for (uint32_t r = 0; r < 32; ++r) {
        const uint32_t out = (Convert565To8888(r << 11) >> 16) & 0xFF;
        EXPECT_EQ(out >> 3, r);
        if (r > 0) {
            EXPECT_GT(out, (Convert565To8888((r - 1) << 11) >> 16) & 0xFF);
        }
    }
    for (uint32_t g = 0; g < 64; ++g) {
        const uint32_t out = (Convert565To8888(g << 5) >> 8) & 0xFF;
        EXPECT_EQ(out >> 2, g);
    }
    EXPECT_EQ(Convert565To8888(31) & 0xFF, 255u);
    EXPECT_EQ(Convert565To8888(63 << 5) & 0xFF00, 0xFF00u);
}

// The source rows have padding that must be skipped, and the output rows follow without gaps.
TEST(FrameConversion, SkipsRowPaddingAndPacksTheOutput) {
    constexpr int kWidth = 3;
    constexpr int kHeight = 2;
    constexpr int kPitch = 8; // 6 bytes of pixels and 2 of padding per row
    const uint16_t source[] = {0xF800, 0x07E0, 0x001F, 0xBEEF, 0x0000, 0xFFFF, 0x0801, 0xBEEF};
    std::vector<uint32_t> out(kWidth * kHeight + 1, 0x12345678);
    Convert565Frame(source, kPitch, kWidth, kHeight, out.data());
    const uint32_t expected[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000, 0xFFFFFFFF, 0xFF080008};
    for (int i = 0; i < kWidth * kHeight; ++i) {
        EXPECT_EQ(out[i], expected[i]) << "pixel " << i;
    }
    EXPECT_EQ(out[kWidth * kHeight], 0x12345678u) << "wrote past the frame";
}

// The frame converter computes the widening differently from the single-pixel rule (on 16-bit lanes);
// every one of the 65,536 colours must come out the same, in rows whose width is not a multiple of any
// vector width and whose pitch has padding.
TEST(FrameConversion, EveryColourMatchesThePixelRule) {
    constexpr int kWidth = 257;
    constexpr int kHeight = 256;
    constexpr int kPitch = 520; // 514 bytes of pixels and 6 of padding per row
    std::vector<unsigned char> source(size_t(kPitch) * kHeight + 2);
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const uint16_t p = uint16_t(i * 40503); // visits every 16-bit value in the first 65,536 pixels
        std::memcpy(&source[size_t(i / kWidth) * kPitch + size_t(i % kWidth) * 2], &p, 2);
    }
    std::vector<uint32_t> out(size_t(kWidth) * kHeight);
    Convert565Frame(source.data(), kPitch, kWidth, kHeight, out.data());
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint16_t p;
            std::memcpy(&p, &source[size_t(y) * kPitch + size_t(x) * 2], 2);
            ASSERT_EQ(out[size_t(y) * kWidth + x], Convert565To8888(p)) << x << "," << y;
        }
    }
}

struct SampleCase {
    float in;
    int16_t out;
};

class SampleConversionTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleConversionTest, ClampsScalesAndTruncates) {
    EXPECT_EQ(MixSampleTo16(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleConversionTest,
                         ::testing::Values(SampleCase{2.0f, 32767}, SampleCase{-3.0f, -32767},
                                           SampleCase{1.0f, 32767}, SampleCase{-1.0f, -32767},
                                           SampleCase{0.0f, 0}, SampleCase{0.5f, 16383},
                                           SampleCase{-0.5f, -16383}, SampleCase{0.99999f, 32766},
                                           SampleCase{std::numeric_limits<float>::infinity(), 32767},
                                           SampleCase{-std::numeric_limits<float>::infinity(), -32767},
                                           SampleCase{std::numeric_limits<float>::quiet_NaN(), 0}));

} // namespace
