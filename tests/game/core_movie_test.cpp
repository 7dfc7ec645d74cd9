/*
 * Plays small generated movies through CoreMovieClass and reads back screen pixels, tick rate,
 * sound state and error text. A test writes visual.txt, a.mov and a.snd to a scratch directory,
 * constructs a movie by number and calls runTick once per frame, which gives 2 while frames remain
 * and 0 at the end. Construction sets the rate and loads the sound, and destruction restores the
 * rate, so the inner blocks decide when these effects can be checked.
 */
#include "front_end_fixtures.h"
#include "movie_bytes.h"

#include "core/tick_input.h"
#include "game/core_movie.h"
#include "graphics/movie_encoder.h"
#include "graphics/pixel_format.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kMarker = 0x1234;
constexpr int kEscapeKey = 27;

// Frame k: source row r has colour (r * 7 + k * 40) of a grey ramp, so the frames differ and every row
// of a frame is told apart from its neighbours.
std::vector<uint8_t> StripedMovie(int frames) {
    MovieEncoder encoder;
    std::array<uint8_t, 768> palette{};
    for (int i = 0; i < 256; ++i) {
        palette[i * 3] = palette[i * 3 + 1] = palette[i * 3 + 2] = static_cast<uint8_t>(i);
    }
    for (int k = 0; k < frames; ++k) {
        std::vector<uint8_t> indices(MovieEncoder::kPixels);
        for (int p = 0; p < MovieEncoder::kPixels; ++p) {
            // The cast wraps at 256, as the mask in Stripe does; the two formulas must stay in
            // step. Row 80 of frame 1 gives 560 + 40 = 600, stored as 88.
            indices[p] = static_cast<uint8_t>((p / MovieEncoder::kWidth) * 7 + k * 40);
        }
        encoder.AddFrame(palette, indices);
    }
    return encoder.Bytes();
}

uint16_t Stripe(int row, int frame) {
    const int v = (row * 7 + frame * 40) & 0xFF;
    return PackPixel(v, v, v);
}

class MovieState : public FrontEndTest {
protected:
    // visual.txt naming a.mov with a.snd for every movie, and both files.
    void WriteMovie(const std::vector<uint8_t>& movie) {
        std::string list;
        for (int i = 0; i < 6; ++i) {
            list += "a.mov a.snd 11025\n";
        }
        scratch->Write("visual.txt", list);
        scratch->Write("a.mov", movie);
        scratch->Write("a.snd", std::vector<uint8_t>(2000, 200));
    }
};

TEST_F(MovieState, FramesAreLineDoubledIntoTheMiddleRowsAtFifteenTicksPerSecond) {
    WriteMovie(StripedMovie(3));
    Fill(kMarker);
    TimeResolution_45or15 = 45;
    {
        CoreMovieClass movie(2);
        EXPECT_EQ(TimeResolution_45or15, 15);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            // The tick that shows the last frame already returns 0, so three frames give 2, 2, 0
            // with no extra tick.
            EXPECT_EQ(movie.runTick(), k < 2 ? 2 : 0);
            // Source row r fills screen rows 80 + 2r and 81 + 2r. Row 159 ends at 399, which is
            // why rows 79 and 400 must keep the marker.
            for (int row : {0, 1, 80, 159}) {
                EXPECT_EQ(Pixel(300, 80 + 2 * row), Stripe(row, k)) << "source row " << row;
                EXPECT_EQ(Pixel(639, 81 + 2 * row), Stripe(row, k));
            }
            EXPECT_EQ(Pixel(0, 79), kMarker);
            EXPECT_EQ(Pixel(0, 400), kMarker);
        }
        EXPECT_EQ(movie.FramesShown(), 3);
    }
    EXPECT_EQ(TimeResolution_45or15, 45) << "the rate in force before the movie comes back";
}

TEST_F(MovieState, EscapeEndsTheMovieAtTheNextTick) {
    WriteMovie(StripedMovie(5));
    CoreMovieClass movie(0);
    EXPECT_EQ(movie.runTick(), 2);
    // The tick that sees the key still shows its frame, hence two frames shown with three of the
    // five unplayed.
    ticks->devices().keysDown.insert(kEscapeKey);
    EXPECT_EQ(movie.runTick(), 0);
    EXPECT_EQ(movie.FramesShown(), 2);
}

TEST_F(MovieState, EveryMovieButTheIntroStoryFadesOut) {
    WriteMovie(StripedMovie(1));
    for (int number = 0; number < 6; ++number) {
        SCOPED_TRACE(number);
        {
            // The last tick leaves its frame on the screen; a fade comes with destruction, so the
            // pixel is read after this block.
            CoreMovieClass movie(number);
            movie.runTick();
        }
        EXPECT_EQ(Pixel(320, 300), number == 0 ? Stripe(110, 0) : 0);
    }
}

constexpr const char* kSixRecords = "a.mov a.snd 11025\na.mov a.snd 11025\na.mov a.snd 11025\n"
                                    "a.mov a.snd 11025\na.mov a.snd 11025\na.mov a.snd 11025\n";

struct MissingContent {
    const char* name;
    const char* list;           // visual.txt, none when null
    std::vector<uint8_t> movie; // written as a.mov when not empty
    const char* diagnostic;
};

TEST_F(MovieState, MissingOrUnusableContentEndsTheMovieAtOnce) {
    const std::vector<MissingContent> cases = {
        {"no visual.txt", nullptr, {}, "movie: visual.txt: the movie list cannot be opened\n"},
        {"no record for the movie",
         "a.mov a.snd 11025\n",
         {},
         "movie: movie 1: visual.txt names no movie file for it\n"},
        {"no movie file", kSixRecords, {}, "movie: a.mov: the movie file cannot be opened\n"},
        {"no frames", kSixRecords, MovieBytes().Int16(0).bytes,
         "movie: a.mov: frame count 0 is not above 0\n"},
        {"negative frame count", kSixRecords, MovieBytes().Int16(-7).bytes,
         "movie: a.mov: frame count -7 is not above 0\n"},
    };
    for (const MissingContent& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory directory;
        if (c.list != nullptr) {
            directory.Write("visual.txt", std::string(c.list));
        }
        if (!c.movie.empty()) {
            directory.Write("a.mov", c.movie);
        }
        // Present in each case, so that no message about a missing sound joins the expected text.
        directory.Write("a.snd", std::vector<uint8_t>(100, 128));
        TimeResolution_45or15 = 45;
        testing::internal::CaptureStderr();
        {
            // Movie numbers count from 0, so movie 1 needs a second record and the list with a
            // single one fails.
            CoreMovieClass movie(1);
            EXPECT_EQ(movie.runTick(), 0);
            EXPECT_EQ(movie.FramesShown(), 0);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.diagnostic);
        EXPECT_EQ(TimeResolution_45or15, 45);
    }
}

TEST_F(MovieState, AMovieWithBadDataShowsItsGoodFramesThenEnds) {
    std::vector<uint8_t> bytes = StripedMovie(2);
    // Claim a third frame whose data stop inside a literal packet.
    bytes[0] = 3;
    MovieBytes tail;
    tail.Int16(0).Bytes({50, 1, 2});
    bytes.insert(bytes.end(), tail.bytes.begin(), tail.bytes.end());
    WriteMovie(bytes);
    testing::internal::CaptureStderr();
    CoreMovieClass movie(3);
    // With a count of 3 the second tick returns 2 although the next frame is broken. The error,
    // reported as frame 2 because frames count from 0, ends the movie on the third tick.
    EXPECT_EQ(movie.runTick(), 2);
    EXPECT_EQ(movie.runTick(), 2);
    EXPECT_EQ(movie.runTick(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "movie: a.mov: frame 2: the data end inside a literal packet\n");
    EXPECT_EQ(Pixel(10, 80 + 2 * 100), Stripe(100, 1)) << "the last good frame stays on the screen";
}

TEST_F(MovieState, AMissingSoundLeavesTheMovieSilent) {
    WriteMovie(StripedMovie(2));
    // The relative name works because the scratch directory is the working directory. The file
    // must go before construction, where the sound is looked up.
    std::filesystem::remove("a.snd");
    testing::internal::CaptureStderr();
    CoreMovieClass movie(4);
    EXPECT_EQ(movie.Sound(), nullptr);
    EXPECT_EQ(movie.runTick(), 2);
    EXPECT_EQ(movie.runTick(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "movie: a.mov: the sound a.snd is missing; the movie plays silent\n");
}

TEST_F(MovieState, DrawingClipsTheDoubledFrameToTheScreen) {
    // A 4x3 source whose pixel (col, row) is 100 * row + col + 1.
    std::vector<uint16_t> source(12);
    for (int i = 0; i < 12; ++i) {
        // Values run from 1 to 204, all different and none equal to kMarker.
        source[i] = static_cast<uint16_t>(100 * (i / 4) + i % 4 + 1);
    }
    struct Case {
        int x, y;
        int screenX, screenY; // a screen pixel and the source pixel it must show (-1: untouched)
        int sourceCol, sourceRow;
    };
    // y counts source rows and is doubled; x is not. With y = 40 the image covers screen rows 80
    // to 85, so screen pixel (3, 85) shows column 3, row (85 - 80) / 2 = 2, value 204. With y = -1
    // the first source row is cut off and screen row 0 shows row 1.
    const Case cases[] = {
        {0, 40, 3, 85, 3, 2},   {0, 40, 0, 80, 0, 0}, {0, 40, 4, 80, -1, -1},   {0, 40, 0, 86, -1, -1},
        {638, 0, 639, 1, 1, 0}, {-2, 0, 0, 0, 2, 0},  {-2, 0, 2, 0, -1, -1},    {0, 239, 1, 479, 1, 0},
        {0, -1, 0, 0, 0, 1},    {0, -1, 0, 3, 0, 2},  {0, 240, 0, 479, -1, -1}, {640, 0, 639, 0, -1, -1},
    };
    DirectDrawClass drawing;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " -> " << c.screenX << "," << c.screenY);
        Fill(kMarker);
        drawing.DrawMovie(c.x, c.y, source.data(), 4, 3, 0);
        const uint16_t expected = c.sourceCol < 0 ? kMarker : source[c.sourceRow * 4 + c.sourceCol];
        EXPECT_EQ(Pixel(c.screenX, c.screenY), expected);
    }
}

TEST_F(MovieState, TheSoundStartsWithTheFirstFrame) {
    // Has to come before the movie is constructed, since the sound buffer is made there and not at
    // the first tick.
    UseSoundDevice();
    WriteMovie(StripedMovie(2));
    CoreMovieClass movie(5);
    ASSERT_NE(movie.Sound(), nullptr);
    DWORD status = 0;
    movie.Sound()->GetStatus(&status);
    EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
    movie.runTick();
    movie.Sound()->GetStatus(&status);
    EXPECT_NE(status & DSBSTATUS_PLAYING, 0u);
}

} // namespace
