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
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

public:
    const fs::path& Dir() const { return dir; }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }

protected:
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

// "New game" on the start menu after skipping the intro, then the run goes on until tick 720.
const char* const kNewGame = "0 mouse 320 240\n100 key 27 down\n101 key 27 up\n290 mouse 322 232\n"
                             "294 button left down\n295 button left up\n700 shot end.bmp\n720 quit\n";

struct BadDataCase {
    const char* name;
    std::function<void(ReplayRun&)> damage;
    std::vector<std::string> messages; // each must be a line of standard error
    bool reachesTheVillage;            // else the start menu comes back with a message box
};

void PrintTo(const BadDataCase& c, std::ostream* os) {
    *os << c.name;
}

const char* const kNotShown = "scene.txt: The start scene \"";

class BadDataRun : public ReplayRun, public testing::WithParamInterface<BadDataCase> {};

// Whatever the data folder holds, a new game reaches a scene or comes back to the start menu with a
// message box, within the time limit, and SIGTERM is never needed.
TEST_P(BadDataRun, ANewGameReachesASceneOrTheStartMenu) {
    const BadDataCase& c = GetParam();
    Write("input.rpl", kNewGame);
    ASSERT_EQ(Run("--replay input.rpl --trace good.txt", 60), 0) << Read("err.txt");
    const std::vector<std::string> good = TraceLines(Read("good.txt"));
    c.damage(*this);
    ASSERT_EQ(Run("--replay input.rpl --trace bad.txt", 60), 0) << Read("err.txt");
    const std::string err = Read("err.txt");
    for (const std::string& message : c.messages) {
        EXPECT_NE(err.find(message), std::string::npos) << err;
    }
    EXPECT_EQ(err.find(kNotShown) == std::string::npos, c.reachesTheVillage) << err;
    const std::vector<std::string> bad = TraceLines(Read("bad.txt"));
    ASSERT_FALSE(bad.empty());
    EXPECT_EQ(LastTick(bad), 720);
    // The village's frames are those of good data; the start menu's are not.
    EXPECT_EQ(bad.back() == good.back(), c.reachesTheVillage);
}

void Truncate(const fs::path& pak, double part) {
    const fs::path real = fs::read_symlink(pak);
    std::ifstream in(real, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(pak);
    std::ofstream(pak, std::ios::binary) << bytes.substr(0, static_cast<size_t>(bytes.size() * part));
}

const BadDataCase kBadData[] = {
    {"TruncatedArchive",
     [](ReplayRun& run) { Truncate(run.Dir() / "morvik.pak", 0.6); },
     {"pak: morvik.pak: not an archive"},
     false},
    {"NoSectionForTheStartScene",
     [](ReplayRun& run) { run.Write("scene.txt", "nowhere\n#village\nmap village.tmp\ncamera 0\n"); },
     {"scene: scene.txt: no section \"#nowhere\"; the scene is left empty"},
     false},
    {"ASectionWithoutCamera",
     [](ReplayRun& run) { run.Write("scene.txt", "village\n#village\nmusic 1\n"); },
     {},
     false},
    {"AnEmptySceneFile", [](ReplayRun& run) { run.Write("scene.txt", ""); }, {}, false},
    {"ControlBytesInTheSceneName",
     [](ReplayRun& run) { run.Write("scene.txt", "no\x1b[2Jwhere\n#village\n"); },
     {"scene: scene.txt: no section \"#no\\x1b[2Jwhere\"; the scene is left empty",
      "The start scene \"no\\x1b[2Jwhere\" cannot be shown"},
     false},
    // FIFOs are no data files: the loose scene.txt is passed over for the archive's, the patch
    // archive is not read, and nothing waits for a writer that never comes.
    {"FifosInTheDataFolder",
     [](ReplayRun& run) {
         ASSERT_EQ(mkfifo((run.Dir() / "scene.txt").c_str(), 0600), 0);
         ASSERT_EQ(mkfifo((run.Dir() / "hpatch.001").c_str(), 0600), 0);
     },
     {},
     true},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadDataRun, testing::ValuesIn(kBadData),
                         [](const testing::TestParamInfo<BadDataCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ReplayRun, SigtermEndsARunWhoseDataFolderHoldsFifos) {
    ASSERT_EQ(mkfifo((dir / "scene.txt").c_str(), 0600), 0);
    fs::remove(dir / "morvik.pak");
    ASSERT_EQ(mkfifo((dir / "morvik.pak").c_str(), 0600), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(30); // ends even if the test dies
        if (chdir(dir.c_str()) == 0) {
            execl(MORVIK_E2E_BINARY, MORVIK_E2E_BINARY, "--window", "--headless",
                  static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    usleep(500 * 1000);
    ASSERT_EQ(kill(child, SIGTERM), 0);
    int status = 0;
    pid_t ended = 0;
    for (int waited = 0; waited < 100 && ended == 0; ++waited) {
        ended = waitpid(child, &status, WNOHANG);
        usleep(100 * 1000);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    EXPECT_NE(ended, 0) << "SIGTERM did not end the program within 10 s";
    EXPECT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM);
}

TEST_F(ReplayRun, OutputsThatCannotBeWrittenEndTheRunWithAnError) {
    Write("input.rpl", "0 mouse 5 5\n25 shot shots/none.bmp\n30 quit\n");
    // A trace over the replay would destroy it: refused before anything is written.
    EXPECT_EQ(Run("--replay input.rpl --trace input.rpl"), 2);
    EXPECT_EQ(Read("err.txt"), "platform: --trace must name a file other than --replay's or --record's\n");
    EXPECT_EQ(Read("input.rpl"), "0 mouse 5 5\n25 shot shots/none.bmp\n30 quit\n");
    // A trace into a full device, and a shot into a folder that does not exist.
    std::string device = "/dev/full";
    if (geteuid() == 0) {
        device = (dir / "full").string(); // root could replace /dev/full itself
        ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    }
    EXPECT_EQ(Run("--replay input.rpl --trace " + device), 1);
    const std::string err = Read("err.txt");
    EXPECT_NE(err.find("platform: the trace could not be written completely\n"), std::string::npos) << err;
    EXPECT_NE(err.find("replay: shot shots/none.bmp: cannot write the file (No such file or directory)\n"),
              std::string::npos)
        << err;
    EXPECT_TRUE(fs::is_character_file(device));
}

} // namespace
