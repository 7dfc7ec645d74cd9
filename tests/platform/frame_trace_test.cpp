// Frame hashes and replay shots: the FNV-1a values, the row cache that must never change a hash, and the
// screenshot layout of the BMP writer.
#include "platform/frame_trace.h"
#include "platform/shot_bmp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

uint64_t HashOfText(const char* text) {
    return Fnv1a64(reinterpret_cast<const uint8_t*>(text), std::strlen(text));
}

TEST(Fnv1a64, MatchesThePublishedValues) {
    EXPECT_EQ(HashOfText(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(HashOfText("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(HashOfText("foobar"), 0x85944171f73967e8ull);
    // Hashing in two pieces continues the same state.
    EXPECT_EQ(Fnv1a64(reinterpret_cast<const uint8_t*>("bar"), 3, HashOfText("foo")), HashOfText("foobar"));
}

TEST(TraceLine, HoldsTickFrameAndSixteenHexDigits) {
    EXPECT_EQ(FormatTraceLine(12, 3, 0xab), "12 3 00000000000000ab");
    EXPECT_EQ(FormatTraceLine(-1, 1, 0xcbf29ce484222325ull), "-1 1 cbf29ce484222325");
}

// The reference: FNV-1a over the packed frame's bytes, each pixel low byte first.
uint64_t DirectHash(const std::vector<uint16_t>& packed) {
    std::vector<uint8_t> bytes;
    for (uint16_t p : packed) {
        bytes.push_back(static_cast<uint8_t>(p & 0xFF));
        bytes.push_back(static_cast<uint8_t>(p >> 8));
    }
    return Fnv1a64(bytes.data(), bytes.size());
}

// The frame laid out with `pad` spare pixels at the end of every row, as a surface with a wider pitch.
std::vector<uint16_t> WithPitch(const std::vector<uint16_t>& packed, int width, int pad) {
    std::vector<uint16_t> out;
    for (size_t i = 0; i < packed.size(); i += static_cast<size_t>(width)) {
        out.insert(out.end(), packed.begin() + static_cast<long>(i),
                   packed.begin() + static_cast<long>(i) + width);
        out.insert(out.end(), static_cast<size_t>(pad), 0xBEEF); // must not be hashed
    }
    return out;
}

TEST(PresentedFrame, TheRowCacheNeverChangesAHash) {
    const int width = 37;
    const int height = 23;
    const int pad = 5;
    std::vector<uint16_t> frame(static_cast<size_t>(width * height));
    uint32_t seed = 7;
    for (uint16_t& p : frame) {
        seed = seed * 1664525u + 1013904223u;
        p = static_cast<uint16_t>(seed >> 16);
    }
    struct Change {
        const char* what;
        int row; // -1: no change
        int column;
    };
    const Change changes[] = {
        {"first frame", -1, 0}, {"same frame again", -1, 0}, {"first row", 0, 3}, {"last row", 22, 36},
        {"middle row", 11, 0},  {"first row again", 0, 0},   {"nothing", -1, 0},  {"second row", 1, 20},
    };
    PresentedFrame presented;
    for (const Change& change : changes) {
        if (change.row >= 0) {
            frame[static_cast<size_t>(change.row * width + change.column)] ^= 0x1234;
        }
        std::vector<uint16_t> source = WithPitch(frame, width, pad);
        presented.Update(source.data(), width, height, (width + pad) * 2);
        EXPECT_EQ(presented.Hash(), DirectHash(frame)) << change.what;
        EXPECT_EQ(presented.Pixels(), frame) << change.what;
    }
    // A frame of another size starts over.
    std::vector<uint16_t> small(6, 0x0102);
    presented.Update(small.data(), 3, 2, 6);
    EXPECT_EQ(presented.Hash(), DirectHash(small));
    EXPECT_EQ(presented.Width(), 3);
    EXPECT_EQ(presented.Height(), 2);
}

uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(ShotBmp, AFullFrameHasTheScreenshotLayout) {
    std::vector<uint16_t> frame(640 * 480, 0);
    frame[0] = 0xF800;             // top-left: pure red
    frame[639] = 0xFFFF;           // top-right: white
    frame[479 * 640] = 0x07E0;     // bottom-left: pure green
    frame[479 * 640 + 1] = 0x001F; // then pure blue
    std::vector<uint8_t> file = EncodeShotBmp(frame.data(), 640, 480);
    ASSERT_EQ(file.size(), 921654u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(U32At(file, 2), 921654u);
    EXPECT_EQ(U32At(file, 6), 0u);
    EXPECT_EQ(U32At(file, 10), 54u);
    EXPECT_EQ(U32At(file, 14), 40u);
    EXPECT_EQ(U32At(file, 18), 640u);
    EXPECT_EQ(U32At(file, 22), 480u);
    EXPECT_EQ(file[26] | (file[27] << 8), 1);
    EXPECT_EQ(file[28] | (file[29] << 8), 24);
    for (size_t at = 30; at < 54; at += 4) {
        EXPECT_EQ(U32At(file, at), 0u) << at;
    }
    // The file starts with the picture's bottom row.
    const std::vector<uint8_t> bottomLeft = {0, 252, 0, 248, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54, file.begin() + 60), bottomLeft);
    const size_t lastRow = 54 + 479 * 1920;
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + static_cast<long>(lastRow),
                                   file.begin() + static_cast<long>(lastRow) + 3),
              (std::vector<uint8_t>{0, 0, 248}));
    EXPECT_EQ(std::vector<uint8_t>(file.end() - 3, file.end()), (std::vector<uint8_t>{248, 252, 248}));
}

TEST(ShotBmp, NarrowRowsArePaddedToFourBytes) {
    const std::vector<uint16_t> frame = {0x001F, 0x0000, 0xF800, 0x07E0, 0xFFFF, 0x0000};
    std::vector<uint8_t> file = EncodeShotBmp(frame.data(), 3, 2);
    ASSERT_EQ(file.size(), 54u + 2 * 12);
    EXPECT_EQ(U32At(file, 2), file.size());
    const std::vector<uint8_t> rows = {
        0,   252, 0, 248, 252, 248, 0, 0, 0,   0, 0, 0, // bottom row, 3 padding bytes
        248, 0,   0, 0,   0,   0,   0, 0, 248, 0, 0, 0, // top row
    };
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54, file.end()), rows);
}

} // namespace
