// The real program's front end on the demo data, headless, replayed: the logo, the title cut short with
// Escape, the intro story, the start menu with each entry hovered, "Intro" and the story again, "Quit"
// with exit code 0. The trace is compared with the golden trace beside this file; after an intended
// change of the demo's front-end art, write it anew with
//   MORVIK_UPDATE_GOLDEN=1 ctest --test-dir build -R FrontEndReplay
// and look at the two menu shots it leaves in build/tests/e2e/front_end/run/ before committing it.
#include "../golden_trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = MORVIK_FRONT_END_E2E_SOURCE_DIR;
const fs::path kWork = MORVIK_FRONT_END_E2E_WORK_DIR;

// The pixel at (x, y) of a 640x480 24-bit screenshot, whose rows are stored bottom-up after 54 bytes.
uint32_t ShotPixel(const std::string& bmp, int x, int y) {
    const size_t at = 54 + (static_cast<size_t>(479 - y) * 640 + x) * 3;
    return static_cast<uint8_t>(bmp[at]) | static_cast<uint8_t>(bmp[at + 1]) << 8 |
           static_cast<uint8_t>(bmp[at + 2]) << 16;
}

TEST(FrontEndReplay, IntroMenuIntroAgainAndQuit) {
    fs::remove_all(kWork);
    fs::create_directories(kWork);
    for (const char* pak : {"visual.pak", "morvik.pak", "music.pak"}) {
        fs::create_symlink(fs::path(MORVIK_FRONT_END_E2E_DEMO_DIR) / pak, kWork / pak);
    }
    fs::copy_file(kSource / "front_end.rpl", kWork / "front_end.rpl");
    const std::string command =
        "cd '" + kWork.string() + "' && timeout 120 '" + MORVIK_FRONT_END_E2E_BINARY +
        "' --window --headless --replay front_end.rpl --trace trace.txt >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    const std::string errors = ReadFile(kWork / "err.txt");
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << errors;

    // The menu with the pointer away from the entries, and with it on "Quit" (box 279,356 - 371,378, the
    // pointer at 325,367): the highlighted label is drawn over the quit box, and nothing else changes but
    // the cursor around the pointer.
    const std::string plain = ReadFile(kWork / "menu-plain.bmp");
    const std::string highlighted = ReadFile(kWork / "menu-quit-highlighted.bmp");
    ASSERT_EQ(plain.size(), 921654u);
    ASSERT_EQ(highlighted.size(), 921654u);
    int changedInBox = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool inBox = x >= 279 && x <= 371 && y >= 356 && y <= 378;
            const bool nearPointer =
                (x >= 300 && x < 360 && y >= 340 && y < 410) || (x >= 75 && x < 135 && y >= 75 && y < 145);
            const bool differs = ShotPixel(plain, x, y) != ShotPixel(highlighted, x, y);
            if (inBox && !nearPointer) {
                changedInBox += differs ? 1 : 0;
            } else if (!inBox && !nearPointer) {
                ASSERT_FALSE(differs) << x << "," << y;
            }
        }
    }
    EXPECT_GT(changedInBox, 300) << "the quit label in its highlighted form";

    const std::string trace = ReadFile(kWork / "trace.txt");
    ASSERT_FALSE(trace.empty());
    // Presented frames per tick ("<tick> <frame> <hash>" lines). A movie's last tick carries its fade: the
    // frame, the fade's reading of the screen (every unlock presents) and its 33 steps.
    std::map<long, int> presents;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        ++presents[std::stol(line.substr(0, line.find(' ')))];
    }
    EXPECT_EQ(presents[89], 35) << "the logo's last frame and its fade";
    EXPECT_EQ(presents[100], 35) << "Escape ends the title sequence at tick 100 with its fade";
    EXPECT_EQ(presents[280], 1) << "the intro story ends without a fade";
    EXPECT_EQ(presents.rbegin()->first, 562) << "\"Quit\" ends the program in the tick of the click";
    ExpectGoldenTrace(trace, kSource / "front_end.trace");
}

} // namespace
