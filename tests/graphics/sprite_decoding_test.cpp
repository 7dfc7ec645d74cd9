/*
 * Tests that sprite pixels survive the path from run-length packets to decoded rows and whole
 * sprite sets. The packet tests run the decoder alone and then against the encoder. The sprite
 * tests pass index arrays straight to the solid and shadow decoders and read the resulting rows
 * back as plain words. The data file tests build a file in memory, with the encoder or byte by
 * byte, and decode it into a set held by the fixture, which also installs the pixel format that
 * the expected colours depend on.
 */
#include "graphics/pixel_format.h"
#include "graphics/rle_packets.h"
#include "graphics/sprite_data_file.h"
#include "graphics/sprite_data_writer.h"
#include "graphics/sprite_image.h"

#include "graphics_fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <memory>

namespace {

struct SpriteDeleter {
    // Sprites returned by the decoders are released through FreeSprite, not delete. Sprites inside
    // a SpriteSet must not be wrapped this way, since FreeSpriteSet releases those.
    void operator()(ImageVectorWithHeader* sprite) const { FreeSprite(sprite); }
};
using SpritePtr = std::unique_ptr<ImageVectorWithHeader, SpriteDeleter>;

// The words of one encoded row, up to its closing segment or its right edge.
std::vector<int> RowWords(const ImageVectorWithHeader& sprite, int row) {
    // A row is a chain of segments: a skip count, a pixel count, then that many pixels. The row
    // stores no length, so the walk has to add up columns to know where to stop.
    std::vector<int> words;
    const int16_t* p = sprite.rows[row];
    int column = 0;
    while (column < sprite.width) {
        words.push_back(p[0]);
        words.push_back(p[1]);
        column += p[0] + p[1];
        // A pixel count of 0 closes the row after its trailing transparent columns. A row painted
        // up to its right edge has no such segment, so there the column test ends the loop and
        // reading on would leave the row.
        if (p[1] == 0) {
            break;
        }
        for (int i = 0; i < p[1]; ++i) {
            words.push_back(p[2 + i]);
        }
        p += 2 + p[1];
    }
    return words;
}

TEST(RlePackets, LiteralAndRepeatPacketsProduceTheirBytes) {
    struct Case {
        const char* what;
        std::vector<uint8_t> packets;
        size_t count;
        std::vector<uint8_t> expected;
        RleResult result;
    };
    // A control byte of 0x80 announces 128 literal bytes, while a larger one repeats the next byte
    // by its low seven bits: 0x83, 0x07 gives 7, 7, 7. Literals therefore reach 128 but repeats
    // stop at 127.
    std::vector<uint8_t> literal128{0x80};
    for (int i = 0; i < 128; ++i) {
        literal128.push_back(static_cast<uint8_t>(i));
    }
    std::vector<uint8_t> bytes128(128);
    for (int i = 0; i < 128; ++i) {
        bytes128[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    }
    const Case cases[] = {
        {"repeat 0x83", {0x83, 0x07}, 3, {7, 7, 7}, RleResult::Complete},
        {"literal 128", literal128, 128, bytes128, RleResult::Complete},
        {"empty packets are skipped", {0x00, 0x02, 5, 6, 0x00}, 2, {5, 6}, RleResult::Complete},
        {"longest repeat", {0xFF, 9}, 127, std::vector<uint8_t>(127, 9), RleResult::Complete},
        {"repeat cut at the end", {0x85, 4}, 2, {4, 4}, RleResult::Overran},
        {"literal cut at the end", {0x03, 1, 2, 3}, 2, {1, 2}, RleResult::Overran},
        {"data ends early", {0x84}, 4, {}, RleResult::Truncated},
        {"literal ends early", {0x04, 1, 2}, 4, {1, 2}, RleResult::Truncated},
    };
    for (const Case& c : cases) {
        // The eight spare bytes hold a marker value, so a write past the requested count shows up
        // as a changed byte instead of corrupting memory.
        std::vector<uint8_t> out(c.count + 8, 0xCC);
        size_t pos = 0;
        // Complete means the count was met, Overran that a packet held more than was still wanted,
        // and Truncated that the data ran out first. 0x85, 4 with a count of 2 writes two fours
        // and reports Overran.
        EXPECT_EQ(DecodeRlePackets(c.packets, pos, out.data(), c.count), c.result) << c.what;
        // Compares just the bytes listed, so the truncated cases say nothing about the rest of the
        // output.
        EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), out.begin())) << c.what;
        // Nothing is written past the count.
        EXPECT_EQ(out[c.count], 0xCC) << c.what;
        EXPECT_LE(pos, c.packets.size()) << c.what;
    }
}

TEST(RlePackets, TheEncoderRoundTripsEveryRunShape) {
    std::vector<uint8_t> bytes;
    // The lengths sit around the repeat limit of 127; 128 and 300 need more than one packet. The
    // byte value is the length cut to eight bits, so 300 is stored as 44 and neighbouring runs
    // still differ.
    for (int run : {1, 2, 3, 126, 127, 128, 300}) {
        bytes.insert(bytes.end(), static_cast<size_t>(run), static_cast<uint8_t>(run));
    }
    for (int i = 0; i < 400; ++i) {
        // Steps of 7 modulo 256 never give two equal neighbours, so this stretch has no runs and,
        // at 400 bytes, exceeds a single literal packet.
        bytes.push_back(static_cast<uint8_t>(i * 7));
    }
    std::vector<uint8_t> packets;
    EncodeRlePackets(bytes, packets);
    EXPECT_LT(packets.size(), bytes.size());
    std::vector<uint8_t> decoded(bytes.size());
    size_t pos = 0;
    EXPECT_EQ(DecodeRlePackets(packets, pos, decoded.data(), decoded.size()), RleResult::Complete);
    // The decoder must end exactly at the end of the packets, which shows that the encoder left no
    // surplus bytes behind.
    EXPECT_EQ(pos, packets.size());
    EXPECT_EQ(decoded, bytes);
}

TEST(SpriteImage, RowsEncodeAsSkipAndCountSegments) {
    // Index 5 maps to 500, so a painted pixel can be told from the skip and pixel counts around
    // it. Row 0, 0, 5, 5, 0 becomes skip 2, count 2, 500, 500, then skip 1, count 0.
    const int16_t palette[256] = {0, 0, 0, 0, 0, 500};
    struct Case {
        std::vector<uint8_t> row;
        std::vector<int> words;
    };
    const Case cases[] = {
        {{0, 0, 5, 5, 0}, {2, 2, 500, 500, 1, 0}},
        {{5, 0, 0, 0, 5}, {0, 1, 500, 3, 1, 500}},
        {{0, 0, 0, 0, 0}, {5, 0}},
        {{5, 5, 5, 5, 5}, {0, 5, 500, 500, 500, 500, 500}},
    };
    for (const Case& c : cases) {
        // Painted rows above and below keep an all-transparent row from being trimmed away.
        std::vector<uint8_t> indices(5, 5);
        indices.insert(indices.end(), c.row.begin(), c.row.end());
        indices.insert(indices.end(), 5, 5);
        SpritePtr sprite(DecodeSolidSprite(indices.data(), 5, 3, 0, palette, 0, 0));
        ASSERT_EQ(sprite->height, 3);
        EXPECT_EQ(RowWords(*sprite, 1), c.words);
    }
}

TEST(SpriteImage, TrimmedRowsMoveTheReferencePointWithThem) {
    const int16_t palette[256] = {0, 0, 0, 0, 0, 0, 0, 77};
    std::vector<uint8_t> indices(6 * 7, 0);
    indices[3 * 6 + 2] = 7; // the first three rows are empty
    indices[6 * 6 + 0] = 7; // the last row is painted
    indices[4 * 6 + 5] = 1; // one shadow pixel
    SpritePtr solid(DecodeSolidSprite(indices.data(), 6, 7, 0, palette, 4, 5));
    EXPECT_EQ(solid->height, 4);
    // Dropping three empty rows from the top lowers y by the same three, from 5 to 2, so the
    // remaining pixels keep their place on screen.
    EXPECT_EQ(solid->y, 5 - 3);
    EXPECT_EQ(solid->x, 4);
    EXPECT_EQ(RowWords(*solid, 0), (std::vector<int>{2, 1, 77, 3, 0}));
    // Source row 5 is empty but lies between painted rows 3 and 6, so it stays as one full-width
    // skip.
    EXPECT_EQ(RowWords(*solid, 2), (std::vector<int>{6, 0}));

    // Only the shadow pixel's row is kept, trimmed from both ends.
    SpritePtr shadow(DecodeShadowSprite(indices.data(), 6, 7, 1, 0, 4, 5));
    EXPECT_EQ(shadow->height, 1);
    EXPECT_EQ(shadow->y, 5 - 4);
    EXPECT_EQ(RowWords(*shadow, 0), (std::vector<int>{5, 1, 0}));

    std::vector<uint8_t> noShadow(12, 7);
    SpritePtr empty(DecodeShadowSprite(noShadow.data(), 4, 3, 1, 0, 0, 0));
    EXPECT_EQ(empty->height, 0);
    // With no shadow pixels the decoder still returns a sprite, but one without a row table, so
    // callers must check the height before touching rows.
    EXPECT_EQ(empty->rows, nullptr);
}

class SpriteDataFileTest : public ::testing::Test {
protected:
    // Masks for 5-6-5 pixels. They have to be in place before a file is decoded, because the
    // palette colours are converted with them: pure red becomes 0xF800.
    void SetUp() override { DerivePixelFormat(0xF800, 0x07E0, 0x001F); }
    void TearDown() override {
        // Also runs after tests that already freed the set themselves, so FreeSpriteSet has to
        // leave a set that can be freed again. The pixel format is shared state and is reset for
        // the tests that follow.
        FreeSpriteSet(set);
        ResetPixelFormat();
    }
    bool Decode(const std::vector<uint8_t>& file, int xAdjust = 0, int yAdjust = 0) {
        return DecodeSpriteDataFile(file, "test.spr", xAdjust, yAdjust, set);
    }
    SpriteSet set;
};

TEST_F(SpriteDataFileTest, PaletteCountZeroKeepsThePreviousColoursAndShorterPalettesKeepTheTail) {
    std::vector<SpriteSourceImage> images;
    images.push_back(SolidImage(1, 1, 2));
    images[0].palette = {0, 0, ToFileColor(255, 0, 0), ToFileColor(0, 255, 0)};
    images.push_back(SolidImage(1, 1, 2)); // palette count 0
    images.push_back(SolidImage(2, 1, 2));
    images[2].indices[1] = 3;
    images[2].palette = {0, 0, ToFileColor(0, 0, 255)}; // entry 3 keeps its green
    std::vector<uint8_t> file;
    EncodeSpriteDataFile(images, file);
    ASSERT_TRUE(Decode(file));
    ASSERT_EQ(set.ImageCount(), 3);
    // The list holds one entry more than there are images, a null that marks its end.
    EXPECT_EQ(set.solid.size(), 4u);
    EXPECT_EQ(set.solid[3], nullptr);
    // Words 0 and 1 of a row are the skip and the count, so the first pixel is word 2. Image 1
    // brings no palette and still shows the red of image 0.
    EXPECT_EQ(static_cast<uint16_t>(set.solid[1]->rows[0][2]), 0xF800);
    EXPECT_EQ(static_cast<uint16_t>(set.solid[2]->rows[0][2]), 0x001F);
    EXPECT_EQ(static_cast<uint16_t>(set.solid[2]->rows[0][3]), 0x07E0);
}

TEST_F(SpriteDataFileTest, ShadowPixelsGoToTheShadowSpriteOnlyAndAdjustmentsMoveBoth) {
    SpriteSourceImage image = SolidImage(3, 2, 0, 10, 20);
    image.indices = {1, 4, 4, 0, 1, 0};
    image.palette = {0, 0, 0, 0, ToFileColor(255, 255, 255)};
    std::vector<uint8_t> file;
    EncodeSpriteDataFile({image}, file);
    ASSERT_TRUE(Decode(file, 3, 5));
    const ImageVectorWithHeader& solid = *set.solid[0];
    const ImageVectorWithHeader& shadow = *set.shadow[0];
    // Adjustments are subtracted from the stored point: 10 - 3 = 7 and 20 - 5 = 15. The second row
    // has no solid pixel and is trimmed, but being at the bottom it leaves y alone.
    EXPECT_EQ(solid.x, 7);
    EXPECT_EQ(solid.y, 15);
    EXPECT_EQ(solid.height, 1);
    // White fills all sixteen bits, which reads as -1 in a signed word. The shadow pixel in column
    // 0 counts as transparent here.
    EXPECT_EQ(RowWords(solid, 0), (std::vector<int>{1, 2, -1, -1}));
    EXPECT_EQ(shadow.height, 2);
    EXPECT_EQ(RowWords(shadow, 0), (std::vector<int>{0, 1, 0, 2, 0}));
    EXPECT_EQ(RowWords(shadow, 1), (std::vector<int>{1, 1, 0, 1, 0}));
}

TEST_F(SpriteDataFileTest, AdjustmentsOfAnyValueKeepTheReferencePointWithinReach) {
    // Descriptors may hold any 32-bit adjustment; a reference point further than 2^24 pixels from its
    // image is clamped there, which no window can show either way.
    constexpr int kReach = 1 << 24;
    struct Case {
        int x, y; // stored in the sprite data file
        int xAdjust, yAdjust;
        int refX, refY; // the decoded sprites' reference point
    };
    // Subtracting INT32_MIN from 0 does not fit in 32 bits, so the difference must be clamped
    // without overflowing first. The last row lands one short of the limit on both axes, 1 + (2^24
    // - 2) = 2^24 - 1, and must come through unclamped.
    const Case kCases[] = {
        {10, 20, 3, 5, 7, 15},
        {0, 52, INT32_MIN, 0, kReach, 52},
        {52, 0, 0, INT32_MIN, 52, kReach},
        {-5, 7, INT32_MAX, INT32_MAX, -kReach, -kReach},
        {32767, -32768, -kReach, kReach, kReach, -kReach},
        {1, -1, -(kReach - 2), kReach - 2, kReach - 1, -(kReach - 1)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.xAdjust << " " << c.yAdjust);
        SpriteSourceImage image = SolidImage(2, 1, 4, c.x, c.y);
        image.indices = {4, 1};
        image.palette = {0, 0, 0, 0, ToFileColor(255, 255, 255)};
        std::vector<uint8_t> file;
        EncodeSpriteDataFile({image}, file);
        FreeSpriteSet(set);
        ASSERT_TRUE(Decode(file, c.xAdjust, c.yAdjust));
        EXPECT_EQ(set.solid[0]->x, c.refX);
        EXPECT_EQ(set.solid[0]->y, c.refY);
        EXPECT_EQ(set.shadow[0]->x, c.refX);
        EXPECT_EQ(set.shadow[0]->y, c.refY);
    }
}

TEST_F(SpriteDataFileTest, BadCountsEndTheLoadCleanlyKeepingTheImagesBefore) {
    std::vector<uint8_t> good;
    EncodeSpriteDataFile({SolidImage(2, 2, 5)}, good);
    struct Case {
        const char* what;
        std::vector<uint8_t> tail; // appended after one good image, with the count raised to 2
    };
    // Numbers are 16-bit, low byte first. An image starts with its palette count, and with an
    // empty palette the width is at byte 6 and the height at byte 8: 0x88, 0x13 is 5000. The
    // packet case asks for 4 by 4 pixels but supplies three.
    const Case cases[] = {
        {"palette count 257", {0x01, 0x01}},
        {"negative palette count", {0xFF, 0xFF}},
        {"negative width", {0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 1, 0}},
        {"width 5000", {0, 0, 0, 0, 0, 0, 0x88, 0x13, 1, 0}},
        {"packets end early", {0, 0, 0, 0, 0, 0, 4, 0, 4, 0, 0x83, 2}},
        {"header cut", {0, 0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = good;
        file[0] = 2;
        file.insert(file.end(), c.tail.begin(), c.tail.end());
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(Decode(file)) << c.what;
        const std::string diagnostic = ::testing::internal::GetCapturedStderr();
        // Finding the prefix at position 0 means the message starts with it. Images are numbered
        // from 0, so the bad tail is image 1.
        EXPECT_EQ(diagnostic.rfind("act: test.spr: image 1: ", 0), 0u) << c.what << ": " << diagnostic;
        // The failed image still counts and keeps null entries in both lists, so code that walks a
        // set has to test each sprite.
        ASSERT_EQ(set.ImageCount(), 2) << c.what;
        EXPECT_NE(set.solid[0], nullptr) << c.what;
        EXPECT_EQ(set.solid[1], nullptr) << c.what;
        EXPECT_EQ(set.shadow[1], nullptr) << c.what;
        FreeSpriteSet(set);
    }
}

TEST_F(SpriteDataFileTest, APacketRunningPastTheImageIsCutAndTheNextImageStillReads) {
    // Image 0 is 2 by 1 pixels, but its packet 0x85, 6 repeats five times. Three repeats are
    // dropped, and reading resumes after the packet's value byte, where image 1 begins.
    std::vector<uint8_t> file = {2,
                                 0,
                                 /*image 0*/ 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 2,
                                 0,
                                 1,
                                 0,
                                 0x85,
                                 6,
                                 /*image 1*/ 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 1,
                                 0,
                                 1,
                                 0,
                                 0x01,
                                 9};
    ::testing::internal::CaptureStderr();
    // An overlong packet is reported on stderr yet the load succeeds, unlike packets that end
    // early.
    EXPECT_TRUE(Decode(file));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cut"), std::string::npos);
    ASSERT_EQ(set.ImageCount(), 2);
    EXPECT_EQ(set.solid[0]->width, 2);
    EXPECT_EQ(set.solid[1]->width, 1);
    EXPECT_EQ(set.solid[1]->height, 1);
}

TEST_F(SpriteDataFileTest, AnEmptyOrNegativeCountGivesASetWithoutImages) {
    for (const std::vector<uint8_t>& file : {std::vector<uint8_t>{}, std::vector<uint8_t>{0xFF, 0xFF}}) {
        ::testing::internal::CaptureStderr();
        // The file without any bytes and the one with a count of -1 both fail, yet leave a list
        // holding just its closing null, so it can still be walked.
        EXPECT_FALSE(Decode(file));
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(set.ImageCount(), 0);
        ASSERT_EQ(set.solid.size(), 1u);
        EXPECT_EQ(set.solid[0], nullptr);
        FreeSpriteSet(set);
    }
}

} // namespace
