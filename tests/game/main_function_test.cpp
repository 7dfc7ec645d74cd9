/*
 * Runs the real main function and window shim with scripted states in place of the game's own,
 * then reads what happened from a log. The factory hands out states that log their creation and
 * destruction, and two globals decide what the menu does in its tick. The state machine's
 * variables outlive a test, so the fixture sets them beforehand and afterwards deletes any state
 * that a quit left behind. A separate test calls the window procedure directly.
 */
#include "game/core_game_loop.h"
#include "game/display_setup.h"
#include "game/main_function.h"
#include "game/run_tick.h"
#include "graphics/pixel_format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Events in order: "+name" when a state is made, "~name" when it is destroyed.
std::vector<std::string> g_log;
// Returned by the menu's tick: 3 picks quitting, and with 0 the menu is expected to stay.
int g_menuResult = 0;
bool g_menuPostsQuit = false;

class LoggedState : public RunTickClass {
public:
    // The log entry uses the member because the parameter has already been moved from.
    explicit LoggedState(std::string name) : name_(std::move(name)) { g_log.push_back("+" + name_); }
    ~LoggedState() override { g_log.push_back("~" + name_); }
    int runTick() override {
        if (name_ == "menu") {
            if (g_menuPostsQuit) {
                // The number travels in the quit message and comes back as the result of
                // MainFunction.
                PostQuitMessage(5); // what a close request from the platform becomes
            }
            return g_menuResult;
        }
        return 0; // every other state ends at once
    }

private:
    std::string name_;
};

const GameStateFactory kLoggedStates = {
    [] { g_log.push_back("sound list"); },
    [](int movie) -> RunTickClass* { return new LoggedState("movie " + std::to_string(movie)); },
    []() -> RunTickClass* { return new LoggedState("menu"); },
    []() -> RunTickClass* { return new LoggedState("load"); },
    [](bool) -> RunTickClass* { return new LoggedState("session"); },
};

// The real window shim on SDL's headless drivers, in a directory holding empty archives.
class MainLoop : public testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "morvik-main-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        std::filesystem::current_path(scratch_);
        for (const char* name : {"visual.pak", "morvik.pak", "music.pak"}) {
            // Creates an empty file, which is enough because the scripted states read no game
            // data.
            std::ofstream(name, std::ios::binary);
        }
        ARGV_PLAY_IN_FULLSCREEN = 0;
        SetGameStateFactory(&kLoggedStates);
        g_log.clear();
        g_menuResult = 0;
        g_menuPostsQuit = false;
        GameStateFlag = kStateStartUp;
        FlagGameIsRunning = 1;
        // Clears what an earlier run stored, so the format values checked later come from this
        // run.
        ResetPixelFormat();
    }
    void TearDown() override {
        // After a quit message the current state is still alive. Deleting null is harmless when
        // the run has already destroyed it.
        delete CurrentRunTickClass;
        CurrentRunTickClass = nullptr;
        GameStateFlag = kStateStartUp;
        FlagGameIsRunning = 1;
        SetGameStateFactory(nullptr);
        ARGV_PLAY_IN_FULLSCREEN = 1;
        WinShimShutdown();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(scratch_);
    }
    // Runs the main function with the pipes of the shut-down checked afterwards.
    int Run() {
        testing::internal::CaptureStderr();
        int code = MainFunction(0, 0, "", SW_SHOW);
        stderr_ = testing::internal::GetCapturedStderr();
        EXPECT_EQ(DirectDrawSurface, nullptr);
        EXPECT_EQ(DirectDrawObject, nullptr);
        EXPECT_EQ(WinShimFirstWindow(), 0u) << "the window is closed at shut-down";
        return code;
    }

    std::string stderr_;

private:
    std::filesystem::path previous_;
    std::filesystem::path scratch_;
};

TEST_F(MainLoop, AQuitPendingAtStartEndsTheLoopBeforeAnyStateRuns) {
    // The message is waiting before the loop starts. Messages are handled ahead of the state step,
    // so the log stays empty and 9 comes back.
    PostQuitMessage(9);
    EXPECT_EQ(Run(), 9);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(FlagGameIsRunning, 0);
    // The display was set up all the same: the pixel format is the surface's 5-6-5.
    EXPECT_EQ(RedOffset1, 11);
    // Green has 6 of 8 bits, hence a shift of 2. The mask in binary is 11110 111110 11110, which
    // clears the lowest bit of each colour.
    EXPECT_EQ(InvGreenOffset, 2);
    EXPECT_EQ(RgbMask, 0xF7DE);
}

TEST_F(MainLoop, QuittingFromTheMenuRunsTheWholePathAndDestroysTheMenu) {
    g_menuResult = 3;
    Run();
    // A state is destroyed before its successor is made: "~movie 5" comes ahead of "+movie 4". The
    // sound list is loaded before the first movie.
    EXPECT_EQ(g_log, (std::vector<std::string>{"sound list", "+movie 5", "~movie 5", "+movie 4", "~movie 4",
                                               "+movie 0", "~movie 0", "+menu", "~menu"}));
    EXPECT_EQ(CurrentRunTickClass, nullptr);
    EXPECT_EQ(FlagGameIsRunning, 0);
}

TEST_F(MainLoop, AQuitMessageEndsTheLoopAtTheNextPassAndLeavesTheStateAlone) {
    g_menuPostsQuit = true;
    EXPECT_EQ(Run(), 5);
    // No "~menu" follows, so the loop ended without destroying the menu; TearDown does that.
    EXPECT_EQ(g_log.back(), "+menu");
    EXPECT_EQ(GameStateFlag, kStateStartMenu);
    EXPECT_NE(CurrentRunTickClass, nullptr);
}

} // namespace

namespace {

// The window procedure is never called by the shim, but it keeps the game's own handling.
TEST(GameLoopCallback, ActivationTogglesTheStateMachineAndTheSystemMenuBit) {
    const HWND window = 0x7777; // styles are stored for any handle
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_BORDER));
    AppIsActive = 1;

    EXPECT_EQ(GameLoopCallback(window, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(GameLoopCallback(window, WM_ACTIVATEAPP, 0, 0), 0);
    EXPECT_EQ(AppIsActive, 0);
    // Losing activation adds the system-menu bit and keeps the others; regaining it below takes
    // the bit away again. The cast is needed because WS_POPUP is the top bit, which makes the
    // stored LONG negative.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), WS_POPUP | WS_BORDER | WS_SYSMENU);
    // A result of 1 tells Windows that the cursor has been dealt with, so default handling is
    // skipped.
    EXPECT_EQ(GameLoopCallback(window, WM_SETCURSOR, 0, 0), 1);

    EXPECT_EQ(GameLoopCallback(window, WM_ACTIVATEAPP, 1, 0), 0);
    EXPECT_EQ(AppIsActive, 1);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), WS_POPUP | WS_BORDER);

    EXPECT_EQ(GameLoopCallback(window, WM_DESTROY, 0, 0), 0);
    MSG msg{};
    // Taking the message off the queue proves that it was posted and keeps it from ending a later
    // loop in this process.
    ASSERT_EQ(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 0u);
    AppIsActive = 0;
    WinShimShutdown();
}

} // namespace
