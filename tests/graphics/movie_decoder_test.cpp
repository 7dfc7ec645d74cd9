/*
 * Feeds hand-built movie bytes to MovieDecoder and checks the picture, the per-frame statistics
 * and the errors. A movie is a frame count followed by frames; a frame is a palette count, that
 * many three-byte colours, and packets that must fill exactly kPixels pixels. The picture and
 * palette carry over from frame to frame, so the tests look at pixels that a later frame skipped
 * as well as those it drew. Running out of counted frames is a normal end, while damaged data
 * leaves the decoder failed with a reason.
 */
#include "graphics/movie_decoder.h"
#include "movie_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kPixels = MovieDecoder::kPixels;

TEST(MovieDecoder, FullSkipLeavesThePictureAndEndsExactlyAtTheFrameEnd) {
    MovieBytes movie;
    movie.Int16(3);
    movie.Int16(1).Bytes({255, 0, 0}).Run(100, 0).SkipRest(100);
    // The two skips add up to 65535 + 36865 = 102400 pixels, the whole 640 x 160 picture. Two are
    // needed because a skip count has 16 bits.
    movie.Int16(0).Skip(65535).Skip(36865);
    // A third frame proves the second one ended exactly where it should.
    movie.Int16(0).Skip(5).Run(1, 0).SkipRest(6);
    MovieDecoder decoder(movie.bytes, TestPixel);
    ASSERT_TRUE(decoder.DecodeNextFrame());
    // A copy keeps the first picture for comparison, whatever the next decode does to the
    // decoder's buffer.
    std::vector<uint16_t> first(decoder.Frame(), decoder.Frame() + kPixels);
    ASSERT_TRUE(decoder.DecodeNextFrame()) << decoder.Error();
    EXPECT_EQ(std::vector<uint16_t>(decoder.Frame(), decoder.Frame() + kPixels), first);
    EXPECT_EQ(decoder.LastFrameStats().skipPixels, kPixels);
    ASSERT_TRUE(decoder.DecodeNextFrame()) << decoder.Error();
    EXPECT_EQ(decoder.Frame()[5], TestPixel(255, 0, 0));
    // No frame has drawn pixel 100, so it still has the black the picture starts with.
    EXPECT_EQ(decoder.Frame()[100], 0);
    // All three counted frames are used up, so the movie is over without being failed.
    EXPECT_FALSE(decoder.DecodeNextFrame());
    EXPECT_FALSE(decoder.Failed());
}

// Colours are applied when a pixel is drawn, not when the picture is read. A pixel drawn red
// therefore stays red after its palette entry turns white, until a later packet draws it again.
TEST(MovieDecoder, PaletteChangesReachOnlyTheirEntriesAndLaterPixels) {
    MovieBytes movie;
    movie.Int16(2);
    // Frame 0: entries 0, 1, 2 red, green, blue; pixels 0..2 show them.
    movie.Int16(3).Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255}).Bytes({3, 0, 1, 2}).SkipRest(3);
    // Frame 1: entries 0 and 1 become white and grey; pixel 0 is kept, pixels 10..12 drawn anew.
    movie.Int16(2).Bytes({255, 255, 255, 128, 128, 128}).Skip(10).Bytes({3, 0, 1, 2}).SkipRest(13);
    MovieDecoder decoder(movie.bytes, TestPixel);
    ASSERT_TRUE(decoder.DecodeNextFrame());
    ASSERT_TRUE(decoder.DecodeNextFrame()) << decoder.Error();
    const uint16_t* frame = decoder.Frame();
    EXPECT_EQ(frame[0], TestPixel(255, 0, 0)) << "a skipped pixel keeps the colour it was drawn with";
    EXPECT_EQ(frame[10], TestPixel(255, 255, 255));
    EXPECT_EQ(frame[11], TestPixel(128, 128, 128));
    EXPECT_EQ(frame[12], TestPixel(0, 0, 255)) << "entry 2 was not in the change and keeps its colour";
    EXPECT_EQ(decoder.LastFrameStats().paletteCount, 2);
}

TEST(MovieDecoder, PacketKindsAndTheirStatistics) {
    MovieBytes movie;
    movie.Int16(1).Int16(2).Bytes({10, 20, 30, 40, 50, 60});
    // Two literals, a run of 127 (the longest), a 128-pixel literal and the rest skipped.
    movie.Bytes({2, 1, 0}).Run(127, 1).Bytes({128});
    for (int i = 0; i < 128; ++i) {
        movie.Bytes({i % 2});
    }
    movie.SkipRest(2 + 127 + 128);
    MovieDecoder decoder(movie.bytes, TestPixel);
    ASSERT_TRUE(decoder.DecodeNextFrame()) << decoder.Error();
    const uint16_t a = TestPixel(10, 20, 30);
    const uint16_t b = TestPixel(40, 50, 60);
    EXPECT_EQ(decoder.Frame()[0], b);
    EXPECT_EQ(decoder.Frame()[1], a);
    EXPECT_EQ(decoder.Frame()[2], b);
    EXPECT_EQ(decoder.Frame()[128], b);
    EXPECT_EQ(decoder.Frame()[129], a);
    EXPECT_EQ(decoder.Frame()[130], b);
    EXPECT_EQ(decoder.Frame()[257], 0);
    const MovieFrameStats& stats = decoder.LastFrameStats();
    EXPECT_EQ(stats.literalPackets, 2);
    EXPECT_EQ(stats.literalPixels, 130);
    EXPECT_EQ(stats.runPackets, 1);
    EXPECT_EQ(stats.runPixels, 127);
    EXPECT_EQ(stats.skipPixels, kPixels - 257);
    // The two bytes taken off are the movie's frame count, which belongs to no frame.
    EXPECT_EQ(stats.bytes, static_cast<int>(movie.bytes.size()) - 2);
}

struct BadMovie {
    const char* name;
    std::vector<uint8_t> bytes;
    int goodFrames;     // frames that decode before the fault
    const char* reason; // part of the error
};

std::vector<BadMovie> BadMovies() {
    // Appends a frame that changes nothing: no palette entries, then skips over the whole picture.
    auto frame = [](MovieBytes m) { return m.Int16(0).SkipRest(0); };
    std::vector<BadMovie> cases;
    cases.push_back({"empty file", {}, 0, "no frame count"});
    cases.push_back({"one byte", {1}, 0, "no frame count"});
    cases.push_back({"zero frames", MovieBytes().Int16(0).bytes, 0, "frame count 0 is not above 0"});
    cases.push_back({"negative frames", MovieBytes().Int16(-3).bytes, 0, "frame count -3 is not above 0"});
    cases.push_back({"palette above 256", MovieBytes().Int16(1).Int16(257).bytes, 0, "palette count 257"});
    cases.push_back({"negative palette", MovieBytes().Int16(1).Int16(-1).bytes, 0, "palette count -1"});
    // Two entries need six bytes and four are there.
    cases.push_back({"truncated palette", MovieBytes().Int16(1).Int16(2).Bytes({1, 2, 3, 4}).bytes, 0,
                     "inside the palette"});
    cases.push_back({"no palette count", MovieBytes().Int16(1).Bytes({0}).bytes, 0, "palette count"});
    // The skips reach position 102399, leaving one pixel, and the literal brings two.
    cases.push_back({"literal past the end",
                     MovieBytes().Int16(1).Int16(0).Skip(65535).Skip(36864).Bytes({2, 0, 0}).bytes, 0,
                     "literal packet runs past the frame"});
    // Here 64 pixels are left and the run has 65.
    cases.push_back({"run past the end",
                     MovieBytes().Int16(1).Int16(0).Skip(65535).Skip(36801).Run(65, 0).bytes, 0,
                     "run packet runs past the frame"});
    // The skips add up to 102401, one pixel too many.
    cases.push_back({"skip past the end", MovieBytes().Int16(1).Int16(0).Skip(65535).Skip(36866).bytes, 0,
                     "skip packet runs past the frame"});
    cases.push_back(
        {"cut inside a skip", MovieBytes().Int16(1).Int16(0).Bytes({0, 5}).bytes, 0, "inside a skip packet"});
    cases.push_back({"cut inside a literal", MovieBytes().Int16(1).Int16(0).Bytes({4, 1, 1}).bytes, 0,
                     "inside a literal packet"});
    // Lead byte 130 announces a run of two pixels, and its index byte is absent.
    cases.push_back(
        {"cut inside a run", MovieBytes().Int16(1).Int16(0).Bytes({130}).bytes, 0, "inside a run packet"});
    cases.push_back({"cut between packets", MovieBytes().Int16(1).Int16(0).Skip(1000).bytes, 0,
                     "end at frame position 1000"});
    cases.push_back({"fewer frames than counted", frame(frame(MovieBytes().Int16(5))).bytes, 2,
                     "frame 2: the data end before the palette count"});
    return cases;
}

TEST(MovieDecoder, BadDataEndsTheMovieWithAReason) {
    for (const BadMovie& bad : BadMovies()) {
        SCOPED_TRACE(bad.name);
        MovieDecoder decoder(bad.bytes, TestPixel);
        int decoded = 0;
        // Faults in the frame count and faults inside a frame both show up as a false return, so
        // one loop serves all the cases.
        while (decoder.DecodeNextFrame()) {
            ++decoded;
        }
        EXPECT_EQ(decoded, bad.goodFrames);
        EXPECT_EQ(decoder.FramesDecoded(), bad.goodFrames);
        ASSERT_TRUE(decoder.Failed());
        EXPECT_NE(decoder.Error().find(bad.reason), std::string::npos) << decoder.Error();
        EXPECT_FALSE(decoder.DecodeNextFrame()) << "a failed movie stays over";
    }
}

TEST(MovieDecoder, FaultInALaterFrameNamesThatFrame) {
    MovieBytes movie;
    // Frame 1 skips 10 pixels and then starts a run of 200 - 128 = 72 without its index. Frames
    // are numbered from 0, so the message must name frame 1 for the second one.
    movie.Int16(2).Int16(0).SkipRest(0).Int16(0).Skip(10).Bytes({200});
    MovieDecoder decoder(movie.bytes, TestPixel);
    EXPECT_TRUE(decoder.DecodeNextFrame());
    EXPECT_FALSE(decoder.DecodeNextFrame());
    EXPECT_EQ(decoder.Error(), "frame 1: the data end inside a run packet");
}

} // namespace
