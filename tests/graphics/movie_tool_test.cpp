// "morvik-data movie info|frame|build" on the demo's movies: frames written out as true-colour PNGs and
// built back, through libimagequant (per movie or per scene) or a given palette, show the same pixels;
// bad input fails with a reason.
#include "graphics/movie_decoder.h"
#include "graphics/pixel_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kLogo = fs::path(MORVIK_DEMO_FRONT_END_FILES) / "logo.mov";
const fs::path kLogoFrames = fs::path(MORVIK_DEMO_FRONT_END_FILES).parent_path() / "frames" / "logo";

// A file that cannot be opened gives an empty vector, which the decoder then refuses for having no
// frame count.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Frame n of a movie file in 5-6-5 pixels; empty when it cannot be decoded.
std::vector<uint16_t> DecodedFrame(const fs::path& movie, int n) {
    // PackPixel works from global channel placements, so they are set before decoding. Results
    // from different movies are then comparable.
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    MovieDecoder decoder(ReadBytes(movie), PackPixel);
    // Frames build on the ones before them, so decoding starts at frame 0 and stops once n + 1 are
    // done: 51 decodes for frame 50.
    while (decoder.FramesDecoded() <= n) {
        if (!decoder.DecodeNextFrame()) {
            return {};
        }
    }
    return std::vector<uint16_t>(decoder.Frame(), decoder.Frame() + MovieDecoder::kPixels);
}

class MovieTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("morvik-movie-tool-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the tool with args; returns its exit status, its standard output and error in out and err.
    int Tool(const std::string& args) {
        // The command goes through the shell. The tool and output paths are quoted here, but args
        // is passed as it stands, so callers quote their own paths, with Path() for files in the
        // test directory. A path containing a single quote cannot be passed this way.
        const std::string command = "'" + std::string(MORVIK_DATA_TOOL) + "' " + args + " >'" +
                                    (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        // The shell empties both files on each run, so out and err describe the latest call only.
        out = Text(dir / "out.txt");
        err = Text(dir / "err.txt");
        // A tool that was ended by a signal has no exit status and is reported as -1, which no
        // expected status matches.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Returns an empty string for an empty or unreadable file.
    static std::string Text(const fs::path& path) {
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }
    std::string Path(const std::string& name) const { return "'" + (dir / name).string() + "'"; }

    fs::path dir;
    std::string out;
    std::string err;
};

TEST_F(MovieTool, InfoListsEveryFrame) {
    ASSERT_EQ(Tool("movie info '" + kLogo.string() + "'"), 0) << err;
    std::istringstream lines(out);
    std::string line;
    // The total comes first and is taken off before the loop, which expects one line for each
    // frame, numbered from 0 to 89.
    std::getline(lines, line);
    EXPECT_EQ(line, "frames: 90");
    int frames = 0;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.rfind("frame " + std::to_string(frames) + ": ", 0), 0u) << line;
        ++frames;
    }
    EXPECT_EQ(frames, 90);
}

// Pixels are compared as 5-6-5, so 8-bit channels that differ only in their dropped low bits count
// as equal.
TEST_F(MovieTool, AFrameWrittenOutAndBuiltBackShowsTheSamePixels) {
    const std::vector<uint16_t> original = DecodedFrame(kLogo, 50);
    // Two failed decodes would both be empty and compare equal, so the reference must hold a
    // picture before anything is compared with it.
    ASSERT_FALSE(original.empty());
    ASSERT_EQ(Tool("movie frame '" + kLogo.string() + "' 50 -o " + Path("f50.png")), 0) << err;
    // True colour quantised by libimagequant, and mapped to the palette of the frame's own source.
    ASSERT_EQ(Tool("movie build " + Path("f50.png") + " -o " + Path("quantised.mov")), 0) << err;
    EXPECT_EQ(DecodedFrame(dir / "quantised.mov", 0), original);
    const std::string palette = "'" + (kLogoFrames / "0050.png").string() + "'";
    ASSERT_EQ(Tool("movie build " + Path("f50.png") + " --palette " + palette + " -o " + Path("mapped.mov")),
              0)
        << err;
    EXPECT_EQ(DecodedFrame(dir / "mapped.mov", 0), original);
}

TEST_F(MovieTool, EachSceneIsQuantisedToAPaletteOfItsOwn) {
    const fs::path night = fs::path(MORVIK_DEMO_FRONT_END_FILES) / "night.mov";
    ASSERT_EQ(Tool("movie frame '" + kLogo.string() + "' 50 -o " + Path("logo.png")), 0) << err;
    ASSERT_EQ(Tool("movie frame '" + night.string() + "' 50 -o " + Path("night.png")), 0) << err;
    // The option --scene separates the two images, which become frames 0 and 1 of a single movie.
    ASSERT_EQ(
        Tool("movie build " + Path("logo.png") + " --scene " + Path("night.png") + " -o " + Path("two.mov")),
        0)
        << err;
    EXPECT_EQ(DecodedFrame(dir / "two.mov", 0), DecodedFrame(kLogo, 50));
    EXPECT_EQ(DecodedFrame(dir / "two.mov", 1), DecodedFrame(night, 50));
}

TEST_F(MovieTool, BadRequestsFailWithAReason) {
    // Frames are numbered from 0, so 90 is the first number past the end of a movie of 90.
    EXPECT_EQ(Tool("movie frame '" + kLogo.string() + "' 90 -o " + Path("x.png")), 1);
    EXPECT_NE(err.find("has 90 frames, no frame 90"), std::string::npos) << err;

    std::vector<uint8_t> cut = ReadBytes(kLogo);
    // The frame count at the start still promises 90 frames, so the tool runs out of data inside
    // the movie and has to name the frame.
    cut.resize(cut.size() / 2);
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the tool opens the file.
    std::ofstream(dir / "cut.mov", std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    EXPECT_EQ(Tool("movie info " + Path("cut.mov")), 1);
    EXPECT_NE(err.find("morvik-data: movie: " + (dir / "cut.mov").string() + ": frame "), std::string::npos)
        << err;

    EXPECT_EQ(Tool("movie build @" + (dir / "missing.list").string() + " -o " + Path("y.mov")), 1);
    // A command with no images ends with status 2, unlike the status 1 of a request that fails
    // while it is carried out.
    EXPECT_EQ(Tool("movie build -o " + Path("y.mov")), 2);
    EXPECT_FALSE(fs::exists(dir / "y.mov"));
}

} // namespace
