/*
 * Encodes indexed frames with MovieEncoder and decodes them again with MovieDecoder, so the two
 * are tested against each other. Correctness is judged by the decoded 5-6-5 pixels, and economy by
 * the packet and byte counts in the decoder's statistics. Frames must be added in display order,
 * because the encoder writes each one as the difference from the picture and palette before it.
 */
#include "graphics/movie_decoder.h"
#include "graphics/movie_encoder.h"
#include "movie_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

constexpr int kWidth = MovieEncoder::kWidth;
constexpr int kPixels = MovieEncoder::kPixels;

using Palette = std::array<uint8_t, 768>;

// Only green depends on shift, and changing it from 0 to 50 alters every entry. Entry 10 of
// Ramp(0) is (10, 70, 245).
Palette Ramp(int shift) {
    Palette palette{};
    for (int i = 0; i < 256; ++i) {
        palette[i * 3] = static_cast<uint8_t>(i);
        palette[i * 3 + 1] = static_cast<uint8_t>((i * 7 + shift) & 0xFF);
        palette[i * 3 + 2] = static_cast<uint8_t>(255 - i);
    }
    return palette;
}

// A moving gradient box over a noisy backdrop: literals, runs and skips all occur.
std::vector<uint8_t> SceneFrame(int t) {
    std::vector<uint8_t> indices(kPixels);
    // The noise restarts from the same seed for each frame, so the top 20 rows are identical in
    // all of them and can be skipped.
    uint32_t noise = 12345;
    for (int p = 0; p < kPixels; ++p) {
        const int x = p % kWidth;
        const int y = p / kWidth;
        noise = noise * 1103515245u + 12345u;
        uint8_t value = (y < 20) ? static_cast<uint8_t>((noise >> 16) & 0xFF) : 7;
        // The box is 80 pixels wide and moves right by 9 per frame: columns 100 to 179 at t = 0,
        // 145 to 224 at t = 5. Its values run from 100 to 179 in each frame because the gradient
        // moves along with it.
        if (x >= 100 + t * 9 && x < 180 + t * 9 && y >= 40 && y < 120) {
            value = static_cast<uint8_t>(x - t * 9);
        }
        indices[p] = value;
    }
    return indices;
}

std::vector<uint16_t> Expected(const Palette& palette, const std::vector<uint8_t>& indices) {
    std::vector<uint16_t> out(kPixels);
    for (int p = 0; p < kPixels; ++p) {
        const uint8_t* c = &palette[indices[p] * 3];
        out[p] = TestPixel(c[0], c[1], c[2]);
    }
    return out;
}

TEST(MovieEncoder, DecodedFramesShowEveryEncodedFrame) {
    MovieEncoder encoder;
    std::vector<Palette> palettes;
    std::vector<std::vector<uint8_t>> frames;
    for (int t = 0; t < 6; ++t) {
        // The palette changes at frame 3 only: unchanged indices must still be redrawn in the new colours.
        palettes.push_back(Ramp(t < 3 ? 0 : 50));
        frames.push_back(SceneFrame(t));
        ASSERT_TRUE(encoder.AddFrame(palettes.back(), frames.back()));
    }
    MovieDecoder decoder(encoder.Bytes(), TestPixel);
    ASSERT_EQ(decoder.FrameCount(), 6);
    for (int t = 0; t < 6; ++t) {
        SCOPED_TRACE(t);
        ASSERT_TRUE(decoder.DecodeNextFrame()) << decoder.Error();
        // Entry 255 differs both from the initial black and between the two ramps, so frames 0 and
        // 3 carry all 256 entries. The other frames repeat the palette and carry none.
        EXPECT_EQ(decoder.LastFrameStats().paletteCount, (t == 0 || t == 3) ? 256 : 0);
        ASSERT_EQ(std::vector<uint16_t>(decoder.Frame(), decoder.Frame() + kPixels),
                  Expected(palettes[t], frames[t]));
    }
    EXPECT_FALSE(decoder.DecodeNextFrame());
    EXPECT_FALSE(decoder.Failed());
}

TEST(MovieEncoder, PaletteChangesStopAtTheLastChangedEntry) {
    MovieEncoder encoder;
    Palette palette{};
    std::vector<uint8_t> black(kPixels, 0);
    ASSERT_TRUE(encoder.AddFrame(palette, black));
    // Changes the green of entry 5. A palette change always starts at entry 0, so entries 0 to 5
    // are sent, six in all.
    palette[5 * 3 + 1] = 200;
    ASSERT_TRUE(encoder.AddFrame(palette, black));
    MovieDecoder decoder(encoder.Bytes(), TestPixel);
    ASSERT_TRUE(decoder.DecodeNextFrame());
    EXPECT_EQ(decoder.LastFrameStats().paletteCount, 0) << "the palette starts black";
    ASSERT_TRUE(decoder.DecodeNextFrame());
    EXPECT_EQ(decoder.LastFrameStats().paletteCount, 6);
    EXPECT_EQ(decoder.Palette()[5], TestPixel(0, 200, 0));
}

TEST(MovieEncoder, UnchangedAndSolidFramesCostFewBytes) {
    MovieEncoder encoder;
    Palette palette = Ramp(0);
    std::vector<uint8_t> solid(kPixels, 9);
    ASSERT_TRUE(encoder.AddFrame(palette, solid));
    ASSERT_TRUE(encoder.AddFrame(palette, solid));
    std::vector<uint8_t> dot = solid;
    dot[50000] = 10;
    ASSERT_TRUE(encoder.AddFrame(palette, dot));
    MovieDecoder decoder(encoder.Bytes(), TestPixel);
    ASSERT_TRUE(decoder.DecodeNextFrame());
    // Runs of 127 pixels at two bytes each, plus the palette.
    EXPECT_EQ(decoder.LastFrameStats().runPackets, (kPixels + 126) / 127);
    EXPECT_EQ(decoder.LastFrameStats().literalPackets, 0);
    ASSERT_TRUE(decoder.DecodeNextFrame());
    // Two bytes hold the palette count and three each skip; one skip cannot cover more than 65535
    // pixels.
    EXPECT_EQ(decoder.LastFrameStats().bytes, 2 + 3 * 2) << "an unchanged frame is two skips";
    ASSERT_TRUE(decoder.DecodeNextFrame());
    // The skips cover 50000 and 52399 pixels, so one is enough on each side of the dot. The
    // literal takes a length byte and an index.
    EXPECT_EQ(decoder.LastFrameStats().bytes, 2 + 3 + 2 + 3) << "skip, one literal pixel, skip";
    EXPECT_EQ(decoder.Frame()[50000], TestPixel(10, 70, 245));
}

TEST(MovieEncoder, RefusesFramesOfTheWrongSize) {
    MovieEncoder encoder;
    Palette palette{};
    std::vector<uint8_t> small(kPixels - 1, 0);
    EXPECT_FALSE(encoder.AddFrame(palette, small));
    std::vector<uint8_t> frame(kPixels, 0);
    // The frame has the right size here, so the refusal comes from the palette being one byte
    // short of 768.
    EXPECT_FALSE(encoder.AddFrame(std::span<const uint8_t>(palette).first(767), frame));
    EXPECT_EQ(encoder.FrameCount(), 0);
}

} // namespace
