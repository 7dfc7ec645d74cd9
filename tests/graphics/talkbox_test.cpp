/*
 * Checks how dialogue text becomes a picture: TalkboxTextFontRelated draws glyph bits into a mask
 * of ink values, and TalkboxPicture samples that mask, maps the level through a colour ramp and
 * paints it over a copy of the talk box background. The fixture fills the globals FontPixelMap and
 * TalkboxImageVector with patterns that can be computed by hand, and sets a 5-6-5 pixel format
 * first, because the expected colours depend on it. The FontFile tests use no fixture, so those
 * that load files clear the same globals themselves before and after.
 */
#include "graphics/pixel_format.h"
#include "graphics/talkbox.h"

#include "graphics_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Value of an inked mask byte; the sampling scales it down, so a solid area comes out as level 30,
// not 31.
constexpr uint8_t kInk = 31;

// A font whose glyph n has row k = n XOR k, so every glyph and row is told apart, and whose '#' glyph is
// a solid block.
std::vector<uint8_t> PatternFont() {
    std::vector<uint8_t> font(kFontBytes);
    for (int n = 0; n < kGlyphCount; ++n) {
        for (int k = 0; k < kGlyphHeight; ++k) {
            font[static_cast<size_t>(n * kGlyphHeight + k)] = static_cast<uint8_t>(n ^ k);
        }
    }
    // Has to follow the loop, which would otherwise overwrite the solid block with the XOR
    // pattern.
    std::memset(font.data() + '#' * kGlyphHeight, 0xFF, kGlyphHeight);
    return font;
}

// Holds the shared setup; the font and picture are process-wide globals, so TearDown must drop
// them and reset the pixel format or they would leak into later tests.
class TalkboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        DerivePixelFormat(0xF800, 0x07E0, 0x001F);
        const std::vector<uint8_t> font = PatternFont();
        FontPixelMap = std::make_unique<uint8_t[]>(kFontBytes);
        std::memcpy(FontPixelMap.get(), font.data(), font.size());
        // A background that differs at every pixel of a row, so a pixel left alone is recognised.
        TalkboxImageVector = std::make_unique<int16_t[]>(kTalkboxWidth * kTalkboxHeight);
        for (int i = 0; i < kTalkboxWidth * kTalkboxHeight; ++i) {
            TalkboxImageVector[i] = static_cast<int16_t>(Background(i % kTalkboxWidth, i / kTalkboxWidth));
        }
    }
    void TearDown() override {
        ForgetDialogueFontAndTalkbox();
        ResetPixelFormat();
    }
    // Masking with 0x7FFF keeps bit 15 clear, while the 5-6-5 ink colours checked here have it
    // set, so background and text cannot be confused. For example (82, 20) gives 574 + 2620 =
    // 3194.
    static uint16_t Background(int x, int y) { return static_cast<uint16_t>((x * 7 + y * 131) & 0x7FFF); }
    // Pixels are stored signed; without the cast a bright one such as 0xF79E would be negative and
    // never equal the unsigned expected value.
    static uint16_t At(const int16_t* picture, int x, int y) {
        return static_cast<uint16_t>(picture[y * kTalkboxWidth + x]);
    }
};

TEST_F(TalkboxTest, MaskLinesStartSixteenRowsApartAndGlyphRowsFollowTheirBits) {
    std::vector<uint8_t> mask(kTextMaskWidth * kTextMaskHeight, 0);
    const std::string text = "AB|D";
    // The result is the number of lines: one '|' gives 2. The separator takes no column itself, so
    // D starts at column 0 of mask row 16.
    EXPECT_EQ(TalkboxTextFontRelated(mask.data(), kTextMaskWidth, FontPixelMap.get(), text.data(),
                                     static_cast<int>(text.size())),
              2);
    struct Glyph {
        char code;
        int column;
        int row;
    };
    for (const Glyph& g : {Glyph{'A', 0, 0}, Glyph{'B', 8, 0}, Glyph{'D', 0, 16}}) {
        for (int k = 0; k < kGlyphHeight; ++k) {
            // Row k of a glyph is its code XOR k: 'A' is 0x41, so row 1 is 0x40 and inks only
            // column 1. The highest bit is the leftmost pixel.
            const int bits = static_cast<uint8_t>(g.code) ^ k;
            for (int b = 0; b < kGlyphWidth; ++b) {
                const uint8_t expected = (bits & (0x80 >> b)) != 0 ? kInk : 0;
                ASSERT_EQ(mask[static_cast<size_t>((g.row + k) * kTextMaskWidth + g.column + b)], expected)
                    << g.code << " row " << k << " bit " << b;
            }
        }
    }
    // Nothing right of the D on its line.
    for (int k = 16; k < 32; ++k) {
        for (int x = 8; x < 16; ++x) {
            EXPECT_EQ(mask[static_cast<size_t>(k * kTextMaskWidth + x)], 0);
        }
    }
}

TEST_F(TalkboxTest, TextPastTheMaskIsLeftOutInsteadOfWrittenBeyondIt) {
    // A guard band after the mask catches any write past its end.
    std::vector<uint8_t> mask(kTextMaskWidth * kTextMaskHeight + 4096, 0);
    // Too long both ways: 70 glyphs of 8 columns need 560, and the six lines after them make
    // seven. The returned count still includes lines that found no room.
    const std::string text = std::string(70, '#') + "|#|#|#|#|#|#";
    EXPECT_EQ(TalkboxTextFontRelated(mask.data(), kTextMaskWidth, FontPixelMap.get(), text.data(),
                                     static_cast<int>(text.size())),
              7);
    for (size_t i = kTextMaskWidth * kTextMaskHeight; i < mask.size(); ++i) {
        ASSERT_EQ(mask[i], 0) << i;
    }
    // The first line is full to the mask's right edge and no further (no wrap into the next row).
    EXPECT_EQ(mask[kTextMaskWidth - 1], kInk);
    // Column 8 lies just right of the second line's block, so ink here could only have spilled
    // over from the last row of the overlong first line.
    EXPECT_EQ(mask[kTextMaskWidth * 16 + 8], 0);
    EXPECT_EQ(mask[kTextMaskWidth * 48], kInk); // the fourth line is drawn
}

TEST_F(TalkboxTest, MeasuredExtentCountsLongestLineAndLines) {
    struct Case {
        std::string text;
        int longest;
        int lines;
    };
    // Separators count towards lines but not towards length: "ab|cdef|g" has lengths 2, 4 and 1,
    // giving 4 and 3. Empty text is still one line, and "||" is three empty ones.
    for (const Case& c : {Case{"", 0, 1}, Case{"abc", 3, 1}, Case{"ab|cdef|g", 4, 3}, Case{"||", 0, 3}}) {
        const TextExtent extent = MeasureTalkText(c.text.data(), static_cast<int>(c.text.size()));
        EXPECT_EQ(extent.longestLine, c.longest) << c.text;
        EXPECT_EQ(extent.lines, c.lines) << c.text;
    }
}

TEST_F(TalkboxTest, RampsRunFromBlackToTheirBrightestEntry) {
    TalkboxPicture picture;
    struct Case {
        int level;
        int red, green, blue; // 8-bit values before packing
        bool highlight;
    };
    // On the plain ramp the checked levels are level * 8 on each channel, 30 giving 240. The
    // highlight ramp stays darker, ending at 217, 137, 63.
    for (const Case& c :
         {Case{0, 0, 0, 0, false}, Case{30, 240, 240, 240, false}, Case{31, 248, 248, 248, false},
          Case{0, 0, 0, 0, true}, Case{30, 210, 133, 61, true}, Case{31, 217, 137, 63, true}}) {
        const auto& ramp = c.highlight ? picture.HighlightRamp() : picture.PlainRamp();
        EXPECT_EQ(ramp[static_cast<size_t>(c.level)], PackPixel(c.red, c.green, c.blue))
            << c.level << (c.highlight ? " highlight" : " plain");
    }
}

// One solid block glyph: every sampled row of the line reads two inked mask rows, so a column is level 30
// where both of its mask columns are ink. Output column c reads mask column x = floor(c * 128 / 156):
// columns 0 .. 8 give x <= 6 (level 30); column 9 gives sx = 1890, x = 7, fx = 98, which blends ink with
// the empty column 8: (255 - 98) * 255 * 31 >> 16 = 18; from column 10 on nothing is inked.
TEST_F(TalkboxTest, OneBlockGlyphPaintsTheHandBuiltPicture) {
    TalkboxPicture picture;
    picture.Talkbox("#", 0);
    const int16_t* drawn = picture.Current();
    ASSERT_NE(drawn, nullptr);
    // With both mask columns inked the formula above gives 255 * 255 * 31 >> 16 = 30, and plain
    // level 30 is 240. The edge column's level 18 gives 18 * 8 = 144.
    const uint16_t full = PackPixel(240, 240, 240);
    const uint16_t edge = PackPixel(144, 144, 144);
    // Mismatches are counted over the whole picture, so stray pixels outside the glyph fail too,
    // with one message instead of one per pixel.
    int differences = 0;
    for (int y = 0; y < kTalkboxHeight; ++y) {
        for (int x = 0; x < kTalkboxWidth; ++x) {
            uint16_t expected = Background(x, y);
            // Text starts at output column 80, row 17, and a line is 15 rows high, so the block
            // covers rows 17 to 31.
            if (y >= 17 && y < 32 && x >= 80 && x <= 88) {
                expected = full;
            } else if (y >= 17 && y < 32 && x == 89) {
                expected = edge;
            }
            differences += At(drawn, x, y) != expected ? 1 : 0;
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST_F(TalkboxTest, ColourModesChooseTheRampOrNoText) {
    struct Case {
        char mode;
        bool inked;
        bool highlight;
    };
    // Modes other than 0 and 1 draw no text but still produce a picture, so Current() must not be
    // null for them.
    for (const Case& c :
         {Case{0, true, false}, Case{1, true, true}, Case{2, false, false}, Case{-1, false, false}}) {
        TalkboxPicture picture;
        picture.Talkbox("#", c.mode);
        ASSERT_NE(picture.Current(), nullptr);
        // A point well inside the block, away from the blended edge column, so its level is
        // exactly 30.
        const uint16_t centre = At(picture.Current(), 82, 20);
        if (!c.inked) {
            EXPECT_EQ(centre, Background(82, 20)) << int(c.mode);
        } else {
            EXPECT_EQ(centre, (c.highlight ? picture.HighlightRamp() : picture.PlainRamp())[30])
                << int(c.mode);
        }
    }
}

TEST_F(TalkboxTest, SuccessiveTextsAlternateBuffersAndStartFromTheCleanPicture) {
    TalkboxPicture picture;
    picture.Talkbox("#", 0);
    const int16_t* first = picture.Current();
    picture.Talkbox("", 0);
    const int16_t* second = picture.Current();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Two bytes per pixel. Empty text must give the untouched background, with no ink carried over
    // from the text before.
    EXPECT_EQ(std::memcmp(second, TalkboxImageVector.get(), kTalkboxWidth * kTalkboxHeight * 2), 0);
    picture.Talkbox("#", 0);
    // The third text reuses the first buffer, so a pointer from Current() only keeps its picture
    // until the second Talkbox call after it.
    EXPECT_EQ(picture.Current(), first);
}

TEST_F(TalkboxTest, LaterLinesAndTheFourthLineLandOnTheirRows) {
    TalkboxPicture picture;
    // Three separators put the block on the fourth line, 3 * 15 = 45 rows below the first. Column
    // 82 is inside the block, and row 17 + 44 belongs to the empty third line.
    picture.Talkbox("|||#", 0);
    // The fourth line's rows are 17 + 45 .. 17 + 59; its last row blends against the clear row below.
    EXPECT_EQ(At(picture.Current(), 82, 17 + 44), Background(82, 17 + 44));
    EXPECT_EQ(At(picture.Current(), 82, 17 + 46), picture.PlainRamp()[30]);
    EXPECT_EQ(At(picture.Current(), 82, 17 + 59), picture.PlainRamp()[30]);
    EXPECT_EQ(At(picture.Current(), 82, 17 + 60), Background(82, 17 + 60));
    // A fifth line is not drawn and nothing goes past the fourth.
    TalkboxPicture five;
    five.Talkbox("||||#", 0);
    for (int y = 17; y < kTalkboxHeight; ++y) {
        EXPECT_EQ(At(five.Current(), 82, y), Background(82, y)) << y;
    }
}

TEST_F(TalkboxTest, WithoutFontOrPictureNothingIsDrawn) {
    for (bool dropFont : {true, false}) {
        // The framework has already run SetUp once; running it again restores what the previous
        // pass removed, so each pass lacks just one of the two.
        SetUp();
        if (dropFont) {
            FontPixelMap.reset();
        } else {
            TalkboxImageVector.reset();
        }
        TalkboxPicture picture;
        picture.Talkbox("#", 0);
        EXPECT_EQ(picture.Current(), nullptr) << dropFont;
    }
}

TEST(FontFile, OnlyAFileOfExactlyTheFontsSizeIsRead) {
    // The 0xAA filling differs from the input's 1, so a rejected file that was copied anyway would
    // show in out[0].
    std::vector<uint8_t> out(kFontBytes, 0xAA);
    for (size_t size : {size_t{0}, size_t{4095}, size_t{4097}, size_t{8192}}) {
        std::vector<uint8_t> bytes(size, 1);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ParseFontBytes(bytes, "t.fnt", out.data())) << size;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("font: t.fnt: "), std::string::npos);
    }
    EXPECT_EQ(out[0], 0xAA);
    std::vector<uint8_t> bytes(kFontBytes);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Wraps modulo 256 and differs between neighbouring bytes, so a shifted or partial copy is
        // noticed.
        bytes[i] = static_cast<uint8_t>(i * 3);
    }
    ASSERT_TRUE(ParseFontBytes(bytes, "t.fnt", out.data()));
    EXPECT_EQ(out, bytes);
}

TEST(FontFile, MissingFilesLeaveTheGlobalsEmptyWithOneDiagnosticEach) {
    ScratchDirectory scratch;
    BmpLayout tiny;
    // A 1 x 1 bitmap, so the picture is present but has the wrong size, while efont.fnt is absent:
    // two different failures in one load.
    tiny.pixels = {0};
    scratch.Write("talkbox.bmp", BuildBmp(tiny));
    ForgetDialogueFontAndTalkbox();
    testing::internal::CaptureStderr();
    LoadDialogueFontAndTalkbox();
    // The second call must stay silent; the newline count of 2 below is one message per file, not
    // per attempt.
    LoadDialogueFontAndTalkbox();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(FontPixelMap, nullptr);
    EXPECT_EQ(TalkboxImageVector, nullptr);
    EXPECT_NE(err.find("font: efont.fnt: missing"), std::string::npos) << err;
    EXPECT_NE(err.find("talkbox: talkbox.bmp: 1 x 1 pixels"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    ForgetDialogueFontAndTalkbox();
}

TEST(FontFile, FontAndTalkBoxPictureLoadFromFiles) {
    ScratchDirectory scratch;
    scratch.Write("efont.fnt", std::vector<uint8_t>(kFontBytes, 0x81));
    BmpLayout layout;
    layout.width = kTalkboxWidth;
    layout.height = kTalkboxHeight;
    layout.palette = {{0, 0, 0}, {255, 0, 0}};
    layout.pixels.assign(kTalkboxWidth * kTalkboxHeight, 1);
    // One black pixel in a red picture marks the first position, so a picture loaded upside down
    // or shifted would fail.
    layout.pixels[0] = 0;
    scratch.Write("talkbox.bmp", BuildBmp(layout));
    // The format comes before the load because red is expected as 0xF800 straight afterwards.
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    ForgetDialogueFontAndTalkbox();
    LoadDialogueFontAndTalkbox();
    ASSERT_NE(FontPixelMap, nullptr);
    ASSERT_NE(TalkboxImageVector, nullptr);
    EXPECT_EQ(FontPixelMap[kFontBytes - 1], 0x81);
    EXPECT_EQ(static_cast<uint16_t>(TalkboxImageVector[0]), 0);
    EXPECT_EQ(static_cast<uint16_t>(TalkboxImageVector[1]), 0xF800);
    ForgetDialogueFontAndTalkbox();
    ResetPixelFormat();
}

} // namespace
