/*
 * Checks the screen fade and the screenshot writer on a 640 x 480 surface in system memory. Both
 * work on the global DirectDrawSurface, which ScreenFixture points at its own surface; the fade
 * tests swap in a RecordingSurface to see each picture between the steps and must put the
 * fixture's surface back. Fade expectations come from unpacking a pixel, scaling its channels and
 * packing it again, and screenshots are read back from a scratch directory and compared byte by
 * byte.
 */
#include "graphics/pixel_format.h"
#include "graphics/screen_fade.h"
#include "graphics/screenshot.h"

#include "graphics_fixtures.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// A surface that keeps a copy of what each unlock shows.
class RecordingSurface : public CImpIDirectDrawSurface {
public:
    RecordingSurface() : CImpIDirectDrawSurface(nullptr, 640, 480) {}
    HRESULT Unlock(RECT* rect) override {
        // The copy is taken before the base class unlocks, while the picture is as the fade left
        // it. It treats the rows as 640 adjacent pixels, with no gap between them.
        shown.emplace_back(Pixels(), Pixels() + 640 * 480);
        return CImpIDirectDrawSurface::Unlock(rect);
    }
    std::vector<std::vector<uint16_t>> shown;
};

class FadeTest : public ScreenFixture {};

TEST_F(FadeTest, TheTableScalesEachChannelAndTruncates) {
    std::vector<uint16_t> table;
    // Step equal to count is full brightness, so the table must map each pixel to itself.
    BuildFadeTable(8, 8, table);
    ASSERT_EQ(table.size(), 65536u);
    for (uint32_t p : {0u, 0xFFFFu, 0xF800u, 0x1234u, 0x07E0u}) {
        EXPECT_EQ(table[p], p);
    }
    BuildFadeTable(1, 2, table);
    // White's channels 248, 252, 248 become 124, 126, 124.
    EXPECT_EQ(table[0xFFFF], PackPixel(124, 126, 124));
    BuildFadeTable(1, 3, table);
    EXPECT_EQ(table[PackPixel(8, 8, 8)], PackPixel(2, 2, 2)); // 8 / 3 truncates to 2, which packs to 0
    EXPECT_EQ(table[PackPixel(8, 8, 8)], 0);
    BuildFadeTable(0, 8, table);
    EXPECT_EQ(table[0xFFFF], 0);
}

TEST_F(FadeTest, EveryTableEntryIsItsPixelScaledChannelByChannel) {
    struct Format {
        uint32_t red, green, blue;
    };
    // The second format is 5-5-5, where green has 5 bits and bit 15 belongs to no channel. The
    // loop still visits pixels with that bit set, and their entries must equal what PackPixel
    // makes of the three channels.
    for (const Format& format : {Format{0xF800, 0x07E0, 0x001F}, Format{0x7C00, 0x03E0, 0x001F}}) {
        DerivePixelFormat(format.red, format.green, format.blue);
        for (auto [step, count] : {std::pair{5, 8}, std::pair{24, 46}, std::pair{31, 32}}) {
            std::vector<uint16_t> table;
            BuildFadeTable(step, count, table);
            for (uint32_t p = 0; p < 65536; ++p) {
                const uint16_t expected = PackPixel(PixelRed(p) * step / count, PixelGreen(p) * step / count,
                                                    PixelBlue(p) * step / count);
                ASSERT_EQ(table[p], expected)
                    << std::hex << format.red << " " << step << "/" << count << " " << p;
            }
        }
    }
    // ScreenFixture::TearDown does not touch the pixel format, so the test puts 5-6-5 back itself.
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
}

TEST_F(FadeTest, StepsShowCountDownToLastEndingAtItsBrightness) {
    struct Case {
        int count, last;
        size_t pictures;
    };
    // Both ends are shown, so a fade has count - last + 1 pictures: 8 to 0 gives 9, 46 to 24 gives
    // 23, and 16 to 16 gives 1.
    for (const Case& c : {Case{8, 0, 9}, Case{46, 24, 23}, Case{16, 16, 1}}) {
        RecordingSurface recording;
        for (int i = 0; i < 640 * 480; ++i) {
            // Since 7 is odd, i * 7 cut to 16 bits runs through all 65536 pixel values before
            // repeating.
            recording.Pixels()[i] = static_cast<uint16_t>(i * 7);
        }
        const std::vector<uint16_t> original(recording.Pixels(), recording.Pixels() + 640 * 480);
        DirectDrawSurface = &recording;
        PixelCalculations_DirectDrawSurface(c.count, c.last);
        // The recording surface dies at the end of this pass, so the global must stop pointing at
        // it first.
        DirectDrawSurface = surface.get();
        // The first unlock only ends the read of the picture; then one per step.
        ASSERT_EQ(recording.shown.size(), c.pictures + 1) << c.count;
        // The first step is count / count, so it shows the picture unchanged.
        EXPECT_EQ(recording.shown[1], original) << c.count;
        std::vector<uint16_t> table;
        BuildFadeTable(c.last, c.count, table);
        for (size_t k = 0; k < original.size(); k += 997) {
            ASSERT_EQ(recording.shown.back()[k], table[original[k]]) << c.count << " pixel " << k;
        }
    }
}

// Every step between the first and the last, computed from the rule and not from the fade's own table:
// step i shows each channel c of the saved picture as c * i / count, truncated.
TEST_F(FadeTest, EveryStepShowsThePictureAtItsBrightness) {
    struct Case {
        int count, last;
    };
    const uint16_t samples[] = {0xFFFF, 0xF800, 0x07E0, 0x001F, 0x1234, 0x8410, 0x0821, 0x0000};
    for (const Case& c : {Case{8, 0}, Case{46, 24}, Case{32, 0}, Case{16, 0}}) {
        RecordingSurface recording;
        for (int i = 0; i < 640 * 480; ++i) {
            // The 8 samples divide 307200 pixels evenly, so the last 8 pixels hold them in the
            // same order as the first 8.
            recording.Pixels()[i] = samples[i % std::size(samples)];
        }
        DirectDrawSurface = &recording;
        PixelCalculations_DirectDrawSurface(c.count, c.last);
        DirectDrawSurface = surface.get();
        // One unlock for the read plus count - last + 1 steps: 46 to 24 gives 24.
        ASSERT_EQ(recording.shown.size(), size_t(c.count - c.last + 2)) << c.count;
        for (int step = c.count; step >= c.last; --step) {
            // Index 0 is the read, so step count sits at 1 and later steps follow: for 46 to 24,
            // step 24 is at 23.
            const std::vector<uint16_t>& picture = recording.shown[size_t(1 + c.count - step)];
            for (size_t k = 0; k < std::size(samples); ++k) {
                const uint16_t p = samples[k];
                const uint16_t expected =
                    PackPixel(PixelRed(p) * step / c.count, PixelGreen(p) * step / c.count,
                              PixelBlue(p) * step / c.count);
                // The same pixel at the start and at the end of the picture.
                ASSERT_EQ(picture[k], expected) << c.count << " step " << step << " pixel " << std::hex << p;
                ASSERT_EQ(picture[640 * 480 - std::size(samples) + k], expected)
                    << c.count << " step " << step;
            }
        }
    }
}

TEST_F(FadeTest, AFadeToZeroEndsBlackAndNoSurfaceDoesNothing) {
    Fill(0xFFFF);
    PixelCalculations_DirectDrawSurface(8, 0);
    EXPECT_EQ(Pixel(0, 0), 0);
    EXPECT_EQ(Pixel(639, 479), 0);
    DirectDrawSurface = nullptr;
    PixelCalculations_DirectDrawSurface(8, 0); // must not crash
    DirectDrawSurface = surface.get();
}

class ScreenshotTest : public ScreenFixture {};

uint32_t U32(const std::vector<uint8_t>& f, size_t at) {
    // Bytes promote to int, and a top byte of 0x80 or more shifted by 24 would reach the sign bit,
    // so that one is widened to unsigned first.
    return f[at] | f[at + 1] << 8 | f[at + 2] << 16 | static_cast<uint32_t>(f[at + 3]) << 24;
}

TEST_F(ScreenshotTest, HeaderAndBottomUpRowsOfBlueGreenRed) {
    SetPixel(0, 0, 0xF800);   // top-left pure red
    SetPixel(1, 479, 0x07E0); // bottom row, second pixel pure green
    SetPixel(639, 479, 0x001F);
    // Declared before the stream, so the file is closed before the directory is removed.
    ScratchDirectory scratch;
    SaveScreenshot("morvik#0.bmp");
    std::ifstream in("morvik#0.bmp", std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(file.size(), kScreenshotFileSize);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(U32(file, 2), kScreenshotFileSize);
    EXPECT_EQ(U32(file, 10), 54u);
    EXPECT_EQ(U32(file, 14), 40u);
    EXPECT_EQ(U32(file, 18), 640u);
    EXPECT_EQ(U32(file, 22), 480u);
    EXPECT_EQ(file[26] | file[27] << 8, 1);
    EXPECT_EQ(file[28] | file[29] << 8, 24);
    // The six remaining header fields, bytes 30 to 53, are expected to be zero.
    for (size_t at = 30; at < 54; at += 4) {
        EXPECT_EQ(U32(file, at), 0u) << at;
    }
    // The file's first row is the picture's bottom row.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 57, file.begin() + 60), (std::vector<uint8_t>{0, 252, 0}));
    // Pixel 639 of the bottom row ends the first stored row. Blue comes first, and a full 5-bit
    // channel reads as 31 * 8 = 248.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54 + 639 * 3, file.begin() + 54 + 640 * 3),
              (std::vector<uint8_t>{248, 0, 0}));
    // A row takes 640 * 3 = 1920 bytes, a multiple of 4, so no padding enters the offset. The top
    // row is stored last, after 479 others.
    const size_t lastRow = 54 + 479 * 640 * 3;
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + lastRow, file.begin() + lastRow + 3),
              (std::vector<uint8_t>{0, 0, 248}));
}

TEST_F(ScreenshotTest, NoSurfaceOrAnUncreatableFileWritesNothing) {
    ScratchDirectory scratch;
    // The first failure is said on standard error, later ones are not: a key held into a folder that
    // refuses files does not flood the terminal.
    testing::internal::CaptureStderr();
    SaveScreenshot("missing-folder/shot.bmp");
    SaveScreenshot("missing-folder/again.bmp");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "screenshot: missing-folder/shot.bmp: cannot be written (No such file or directory); no more "
              "screenshots are reported\n");
    EXPECT_FALSE(std::filesystem::exists("missing-folder"));
    // Without a surface there is no picture to save, so no file may appear, not even an empty one.
    DirectDrawSurface = nullptr;
    SaveScreenshot("none.bmp");
    EXPECT_FALSE(std::filesystem::exists("none.bmp"));
    DirectDrawSurface = surface.get();
}

} // namespace
