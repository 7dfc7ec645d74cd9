// The headless runner seen through the plat_ functions. Each case runs in a child process, since the
// runner is the program's one session from plat_runner_start to the exit.
#include "platform/headless_runner.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string WriteReplay(const char* name, const std::string& text) {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
    std::ofstream(path) << text;
    return path.string();
}

int Start(std::vector<const char*> args) {
    args.insert(args.begin(), "morvik");
    return plat_runner_start(static_cast<int>(args.size()), const_cast<char**>(args.data()));
}

// Exits with `code` and a line naming the check when `ok` is false.
void Check(bool ok, int code, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::exit(code);
    }
}

// The child of TheGameSeesOnlyTheReplayAndNothingWaits: plays the hooks as the game would.
[[noreturn]] void PlayHooks(const std::string& file) {
    Check(Start({"--window", "--headless", "--replay", file.c_str()}) == 0, 1, "start");
    plat_init();
    // The clock counts reads and sleeps, never real time.
    const uint32_t t0 = plat_ticks_ms();
    plat_sleep_ms(3600000);
    Check(plat_ticks_ms() == t0 + 3600001, 2, "virtual clock");
    // The calendar follows the virtual clock from 2000-01-01 (a Saturday), an hour on by now, and reading
    // it leaves the clock alone.
    PlatLocalTime date{};
    plat_local_time(&date);
    Check(date.year == 2000 && date.month == 1 && date.day == 1 && date.dayOfWeek == 6 && date.hour == 1 &&
              date.minute == 0 && date.second == 0,
          11, "virtual calendar");
    Check(plat_ticks_ms() == t0 + 3600002, 12, "the calendar read moved the clock");

    int x = 0;
    int y = 0;
    plat_cursor_pos(&x, &y); // sample 0
    Check(x == 600 && y == 20, 3, "pointer");
    Check(plat_key_down(27) == 0 && plat_key_down(2) == 0, 4, "keys at sample 0");
    plat_cursor_pos(&x, &y); // sample 1
    Check(plat_key_down(27) != 0 && plat_key_down(2) != 0, 5, "keys at sample 1");

    PlatEvent event{};
    Check(plat_poll_event(&event, false) == 0, 6, "no quit before the last event's sample");
    plat_cursor_pos(&x, &y); // sample 2: the file ends here
    Check(plat_key_down(27) == 0, 7, "Escape released");
    Check(plat_poll_event(&event, false) == 2 && event.type == PlatEventQuit, 8, "quit");
    Check(plat_poll_event(&event, false) == 0, 9, "one quit per sample");

    // A box is written and answered by its Return button.
    const PlatButton buttons[] = {{2, 7, "No"}, {1, 6, "Yes"}};
    Check(plat_message_box(nullptr, PlatMessageWarning, "Time to Stop", "Direct X\nisn't\ninstalled", buttons,
                           2) == 6,
          10, "box answer");
    std::exit(0);
}

class ReplayHooks : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ReplayHooks, AMalformedReplayIsRefusedWithItsLineBeforeAnythingStarts) {
    const std::string file = WriteReplay("morvik-hooks-bad.rpl", "0 mouse 1 1\n4 button middle down\n");
    EXPECT_EXIT(
        {
            const int code = Start({"--headless", "--replay", file.c_str()});
            Check(!plat_is_initialized(), 3, "SDL was started");
            std::exit(code);
        },
        ::testing::ExitedWithCode(2), "replay: .*morvik-hooks-bad.rpl:2: button needs left or right\n");
    EXPECT_EXIT(std::exit(Start({"--replay", "/nonexistent/morvik.rpl"})), ::testing::ExitedWithCode(2),
                "replay: /nonexistent/morvik.rpl: cannot open the file\n");
}

// --headless names the video driver itself, so a machine without a display is no news worth a warning.
TEST_F(ReplayHooks, HeadlessStartsQuietlyWithoutADisplay) {
    EXPECT_EXIT(
        {
            for (const char* name : {"SDL_VIDEO_DRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
                unsetenv(name);
            }
            Check(Start({"--headless"}) == 0, 1, "start");
            testing::internal::CaptureStdout();
            plat_init();
            const std::string out = testing::internal::GetCapturedStdout();
            Check(plat_is_initialized(), 2, "init");
            Check(out.find("no display found") == std::string::npos, 3, "warned about the display");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ReplayHooks, TheGameSeesOnlyTheReplayAndNothingWaits) {
    const std::string file =
        WriteReplay("morvik-hooks.rpl", "0 mouse 600 20\n1 key 27 down\n1 button right down\n"
                                        "2 key 27 up\n");
    EXPECT_EXIT(PlayHooks(file), ::testing::ExitedWithCode(0), "Time to Stop: Direct X isn't installed\n");
}

} // namespace
