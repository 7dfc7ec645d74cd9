// Replays of the real program on the demo data, headless: the same replay gives the same frames on a
// quiet and on a busy machine, a recording replays to the same frames, a replay ends by itself, and a shot
// writes the frame the trace names, as ImageMagick reads it.
#include "platform/frame_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A private working directory holding links to the demo archives, removed afterwards.
class ReplayRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("morvik-e2e-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* pak : {"visual.pak", "morvik.pak", "music.pak"}) {
            fs::create_symlink(fs::path(MORVIK_E2E_DEMO_DIR) / pak, dir / pak);
        }
    }
    void TearDown() override { fs::remove_all(dir); }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    std::string Read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs the program in the directory with a time limit; returns its exit status (124 when it hung).
    int Run(const std::string& args, int seconds = 120) const {
        std::string command = "cd '" + dir.string() + "' && timeout " + std::to_string(seconds) + " '" +
                              MORVIK_E2E_BINARY + "' --window --headless " + args + " >out.txt 2>err.txt";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
};

// One trace line "<tick> <frame> <hash>", single spaces: the tick -1 or a whole number, the frame a whole
// number, the hash 16 lower-case hex digits. (Read by hand: std::regex trips GCC's uninitialised-use
// warning in sanitised builds.)
bool ParseTraceLine(const std::string& line, long* tick, unsigned long* frame) {
    std::istringstream in(line);
    std::string tickText;
    std::string frameText;
    std::string hash;
    std::string extra;
    if (!(in >> tickText >> frameText >> hash) || (in >> extra)) {
        return false;
    }
    auto only = [](const std::string& text, const char* allowed) {
        return !text.empty() && text.find_first_not_of(allowed) == std::string::npos;
    };
    const char* digits = "0123456789";
    if ((tickText != "-1" && !only(tickText, digits)) || !only(frameText, digits) || hash.size() != 16 ||
        !only(hash, "0123456789abcdef") || line != tickText + " " + frameText + " " + hash) {
        return false;
    }
    *tick = std::stol(tickText);
    *frame = std::stoul(frameText);
    return true;
}

// The lines of a trace, checked for their form: ticks never decrease and frames count from 1.
std::vector<std::string> TraceLines(const std::string& trace) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    std::string line;
    long previousTick = -1;
    unsigned long frame = 0;
    while (std::getline(in, line)) {
        long tick = 0;
        unsigned long number = 0;
        const bool wellFormed = ParseTraceLine(line, &tick, &number);
        EXPECT_TRUE(wellFormed) << line;
        if (!wellFormed) {
            continue;
        }
        EXPECT_GE(tick, previousTick) << line;
        EXPECT_EQ(number, ++frame) << line;
        previousTick = tick;
        lines.push_back(line);
    }
    return lines;
}

long LastTick(const std::vector<std::string>& lines) {
    return lines.empty() ? -2 : std::stol(lines.back().substr(0, lines.back().find(' ')));
}

// Some input for the idle screen that does not end it: pointer moves, clicks and keys other than Escape.
const char* const kReplay = "# moves, clicks and keys\n"
                            "0 mouse 320 240\n"
                            "5 button left down\n"
                            "6 button left up\n"
                            "10 key 32 down\n"
                            "12 key 32 up\n"
                            "20 mouse 10 470\n"
                            "40 button right down\n"
                            "41 button right up\n"
                            "90 quit\n";

TEST_F(ReplayRun, TheSameReplayGivesTheSameFramesEvenOnABusyMachine) {
    Write("input.rpl", kReplay);
    ASSERT_EQ(Run("--replay input.rpl --trace quiet.txt"), 0) << Read("err.txt");
    ASSERT_EQ(Run("--replay input.rpl --trace again.txt"), 0) << Read("err.txt");

    // Burn every core for a bounded time while the third run goes on.
    std::vector<pid_t> burners;
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    for (long i = 0; i < std::max(cores, 2L); ++i) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            alarm(60); // ends even if the test dies
            volatile unsigned long spin = 0;
            for (;;) {
                spin = spin + 1;
            }
        }
        burners.push_back(pid);
    }
    const int busyStatus = Run("--replay input.rpl --trace busy.txt");
    for (pid_t pid : burners) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    ASSERT_EQ(busyStatus, 0) << Read("err.txt");

    const std::string quiet = Read("quiet.txt");
    std::vector<std::string> lines = TraceLines(quiet);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(LastTick(lines), 90) << "the quit at 90 ends the run after that tick";
    EXPECT_EQ(Read("again.txt"), quiet);
    EXPECT_EQ(Read("busy.txt"), quiet);
}

TEST_F(ReplayRun, AReplayWithoutQuitEndsAfterItsLastEventsTick) {
    Write("input.rpl", "0 mouse 100 100\n30 key 32 down\n31 key 32 up # the last event\n");
    ASSERT_EQ(Run("--replay input.rpl --trace trace.txt"), 0) << Read("err.txt");
    EXPECT_EQ(LastTick(TraceLines(Read("trace.txt"))), 31);
    // --headless chooses the drivers itself: no warning about a missing display, whatever the machine has.
    EXPECT_EQ(Read("out.txt").find("no display found"), std::string::npos) << Read("out.txt");
}

TEST_F(ReplayRun, ARecordingReplaysToTheSameFrames) {
    // Nobody plays the headless recording; it runs in real time until it is asked to close.
    std::string command = "cd '" + dir.string() + "' && exec timeout 60 '" + MORVIK_E2E_BINARY +
                          "' --window --headless --record rec.rpl --trace recorded.txt >out.txt 2>err.txt";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Let it play at least 60 frames (over a second), however slowly the machine starts it.
    auto framesSoFar = [&] {
        const std::string trace = Read("recorded.txt");
        return std::count(trace.begin(), trace.end(), '\n');
    };
    for (int waited = 0; waited < 600 && framesSoFar() < 60; ++waited) {
        usleep(50 * 1000);
    }
    kill(pid, SIGINT); // the shell has become timeout, which hands the signal on to the program
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(WEXITSTATUS(status), 0) << Read("err.txt");

    const std::string recording = Read("rec.rpl");
    EXPECT_NE(recording.find(" mouse "), std::string::npos) << recording;
    EXPECT_NE(recording.find(" quit\n"), std::string::npos) << recording;
    std::vector<std::string> recorded = TraceLines(Read("recorded.txt"));
    ASSERT_GE(recorded.size(), 60u);

    ASSERT_EQ(Run("--replay rec.rpl --trace replayed.txt"), 0) << Read("err.txt");
    EXPECT_EQ(Read("replayed.txt"), Read("recorded.txt"));
}

TEST_F(ReplayRun, AShotHoldsTheFrameTheTraceNamesAsImageMagickReadsIt) {
    fs::create_directories(dir / "shots");
    Write("input.rpl", "0 mouse 5 5\n25 shot shots/at25.bmp\n30 quit\n");
    ASSERT_EQ(Run("--replay input.rpl --trace trace.txt"), 0) << Read("err.txt");
    ASSERT_TRUE(fs::exists(dir / "shots/at25.bmp")) << Read("err.txt");
    EXPECT_EQ(fs::file_size(dir / "shots/at25.bmp"), 921654u);

    std::string identify =
        "cd '" + dir.string() + "' && identify -format '%m %w %h %z' shots/at25.bmp >id.txt";
    ASSERT_EQ(std::system(identify.c_str()), 0);
    EXPECT_EQ(Read("id.txt"), "BMP3 640 480 8"); // the 40-byte header of the screenshot layout

    // Back to 5-6-5 pixels (the shot keeps every bit of them) and hashed as the trace hashes frames.
    std::string convert = "cd '" + dir.string() + "' && convert shots/at25.bmp -depth 8 rgb:pixels.rgb";
    ASSERT_EQ(std::system(convert.c_str()), 0);
    const std::string rgb = Read("pixels.rgb");
    ASSERT_EQ(rgb.size(), 640u * 480 * 3);
    std::vector<uint8_t> frame;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        const auto r = static_cast<uint8_t>(rgb[i]);
        const auto g = static_cast<uint8_t>(rgb[i + 1]);
        const auto b = static_cast<uint8_t>(rgb[i + 2]);
        const uint16_t p = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        frame.push_back(static_cast<uint8_t>(p & 0xFF));
        frame.push_back(static_cast<uint8_t>(p >> 8));
    }
    const uint64_t hash = Fnv1a64(frame.data(), frame.size());

    // The frame presented last before sample 25 is the last one the trace lists under an earlier tick.
    std::string expected;
    for (const std::string& line : TraceLines(Read("trace.txt"))) {
        if (std::stol(line.substr(0, line.find(' '))) < 25) {
            expected = line.substr(line.rfind(' ') + 1);
        }
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(FormatTraceLine(0, 0, hash).substr(4), expected);
}

TEST_F(ReplayRun, AMalformedReplayStopsBeforeAnyWindowWithItsLine) {
    Write("bad.rpl", "0 mouse 1 1\n\n7 key 27 sideways\n");
    EXPECT_EQ(Run("--replay bad.rpl"), 2);
    EXPECT_EQ(Read("err.txt"), "replay: bad.rpl:3: key needs down or up after the virtual key\n");
}

} // namespace
