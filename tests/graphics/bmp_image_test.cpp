/*
 * Checks the BMP reader against files that BuildBmp assembles in memory from a BmpLayout, so the
 * expected pixels and colours are known exactly. Good layouts are parsed and compared with their
 * source, including the 16-bit colour map made from the table; damaged ones must give a null
 * bitmap and a single line on standard error. The colour expectations depend on the shared pixel
 * format, which the fixture sets to 5-6-5 before each test and resets afterwards.
 */
#include "graphics/bmp_image.h"
#include "graphics/pixel_format.h"

#include "graphics_fixtures.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

class BmpTest : public ::testing::Test {
protected:
    void SetUp() override { DerivePixelFormat(0xF800, 0x07E0, 0x001F); }
    void TearDown() override { ResetPixelFormat(); }
};

TEST_F(BmpTest, RowsComeTopFirstWithTheirPaddingSkippedForEveryWidthModFour) {
    // Widths 1, 2, 3 and 4 need 3, 2, 1 and 0 padding bytes per row; 5, 7 and 8 repeat the
    // remainders 1, 3 and 0 with longer rows.
    for (int width : {1, 2, 3, 4, 5, 7, 8}) {
        BmpLayout layout;
        layout.width = width;
        layout.height = 3;
        layout.pixels.resize(static_cast<size_t>(width * 3));
        // Counting up from 10 gives each pixel its own value, at most 33 for width 8, so a swapped
        // row or a 0xEE padding byte taken for a pixel cannot match.
        std::iota(layout.pixels.begin(), layout.pixels.end(), uint8_t{10});
        const std::vector<uint8_t> file = BuildBmp(layout);
        BitmapHandle bitmap = UnpackedFileBitmap::ParseBmpBytes(file, "rows.bmp");
        ASSERT_NE(bitmap, nullptr) << "width " << width;
        EXPECT_EQ(bitmap->width, width);
        EXPECT_EQ(bitmap->height, 3);
        EXPECT_TRUE(std::equal(layout.pixels.begin(), layout.pixels.end(), bitmap->pixels))
            << "width " << width;
    }
}

TEST_F(BmpTest, ColoursUsedSetsTheTableLengthAndThePixelsFollowIt) {
    BmpLayout layout;
    layout.width = 2;
    layout.height = 1;
    layout.coloursUsedField = 16;
    layout.palette.assign(16, RgbColor{0, 0, 0});
    layout.palette[3] = RgbColor{255, 0, 0};
    // These are the largest channel values 5-6-5 can hold, hence the 0xFFFF expected below.
    layout.palette[15] = RgbColor{248, 252, 248};
    layout.pixels = {3, 15};
    BitmapHandle bitmap = UnpackedFileBitmap::ParseBmpBytes(BuildBmp(layout), "small.bmp");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->pixels[0], 3);
    EXPECT_EQ(bitmap->pixels[1], 15);
    EXPECT_EQ(bitmap->palette[3].red, 255);
    EXPECT_EQ(bitmap->colourMap[3], static_cast<int16_t>(0xF800));
    EXPECT_EQ(bitmap->colourMap[15], static_cast<int16_t>(0xFFFF));
    // Entries the table does not give stay black.
    EXPECT_EQ(bitmap->colourMap[200], 0);
}

TEST_F(BmpTest, TheColourMapCoversAll256EntriesWhateverTheCount) {
    RgbColor palette[256];
    for (int i = 0; i < 256; ++i) {
        palette[i] = RgbColor{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 0};
    }
    int16_t map[256] = {};
    // The count passed is 4, yet entry 255 must be converted too, because a pixel index can be any
    // byte.
    UnpackedFileBitmap::Calculate2ByteColorMap(palette, map, 4);
    EXPECT_EQ(static_cast<uint16_t>(map[255]), PackPixel(255, 0, 0));
    EXPECT_EQ(static_cast<uint16_t>(map[0]), PackPixel(0, 255, 0));

    const uint8_t indices[] = {255, 0, 255, 0, 0, 255};
    std::unique_ptr<int16_t[]> image = Create16BitImageFromPalette(indices, 3, 2, map);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(image[k], map[indices[k]]);
    }
}

struct BadBmp {
    const char* what;
    std::vector<uint8_t> bytes;
};

std::vector<BadBmp> BadFiles() {
    BmpLayout good;
    good.width = 3;
    good.height = 2;
    good.pixels.assign(6, 1);
    std::vector<BadBmp> cases;
    // Each variant changes a fresh copy of the good layout, so one case's defect does not leak
    // into the next.
    auto variant = [&](const char* what, auto change) {
        BmpLayout layout = good;
        change(layout);
        cases.push_back({what, BuildBmp(layout)});
    };
    variant("24 bits per pixel", [](BmpLayout& s) { s.bitsPerPixel = 24; });
    // BuildBmp really writes 257 entries here, so the count itself has to be refused, not a table
    // that ends early.
    variant("colour table of 257 entries", [](BmpLayout& s) { s.coloursUsedField = 257; });
    variant("huge colours-used", [](BmpLayout& s) { s.coloursUsedField = 0xFFFFFFFF; });
    variant("width 0", [](BmpLayout& s) {
        s.width = 0;
        s.pixels.clear();
    });
    variant("top-down height", [](BmpLayout& s) {
        s.height = -2;
        s.pixels.clear();
    });
    std::vector<uint8_t> wide = BuildBmp(good);
    // The width is patched in the finished bytes, low byte first (0x1001 = 4097), since BuildBmp
    // would read 4097 pixels per row from the layout.
    wide[18] = 0x01; // width 4097
    wide[19] = 0x10;
    cases.push_back({"width 4097", wide});
    std::vector<uint8_t> file = BuildBmp(good);
    file[30] = 1; // run-length compressed, 8 bits per pixel
    cases.push_back({"RLE-compressed rows", file});
    file = BuildBmp(good);
    file[0] = 'M';
    cases.push_back({"signature MB", file});
    file = BuildBmp(good);
    // A row is 3 pixels and 1 padding byte, so dropping 4 bytes removes exactly the last stored
    // row, which is the picture's top one.
    file.resize(file.size() - 4);
    cases.push_back({"last row cut short", file});
    // 40 bytes end inside the 54 bytes of the two headers.
    file.resize(40);
    cases.push_back({"header cut short", file});
    cases.push_back({"empty file", {}});
    return cases;
}

TEST_F(BmpTest, BadFilesGiveNullAndOneDiagnostic) {
    for (const BadBmp& bad : BadFiles()) {
        ::testing::internal::CaptureStderr();
        BitmapHandle bitmap = UnpackedFileBitmap::ParseBmpBytes(bad.bytes, "bad.bmp");
        const std::string diagnostic = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(bitmap, nullptr) << bad.what;
        // A reverse search from position 0 can match only at the very start, so this is a prefix
        // test.
        EXPECT_EQ(diagnostic.rfind("bmp: bad.bmp: ", 0), 0u) << bad.what << ": " << diagnostic;
        EXPECT_EQ(std::count(diagnostic.begin(), diagnostic.end(), '\n'), 1) << bad.what;
    }
}

TEST_F(BmpTest, FilesAreOpenedThroughTheResourceLookup) {
    ScratchDirectory scratch;
    BmpLayout layout;
    layout.width = 2;
    layout.height = 2;
    layout.pixels = {1, 2, 3, 4};
    scratch.Write("talk.bmp", BuildBmp(layout));
    BitmapHandle bitmap = UnpackedFileBitmap::ParseBmpFile("talk.bmp");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->pixels[3], 4);
    EXPECT_EQ(UnpackedFileBitmap::ParseBmpFile("absent.bmp"), nullptr);
}

} // namespace
