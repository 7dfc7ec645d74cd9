/*
 * Steps the program's state loop with a fake tick source and no data files, and checks that it
 * settles in the start menu. The loop keeps its place in the globals GameStateFlag,
 * CurrentRunTickClass and FlagGameIsRunning, so the fixture puts them back around each test. A
 * parameterized suite begins in a given missing state instead and expects one step to lead back to
 * the menu.
 */
#include "fake_tick_source.h"
#include "game/core_game_loop.h"
#include "game/run_tick.h"
#include "game/start_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The program's own states, run without any data in the working directory.
class ProgramStates : public testing::Test {
protected:
    void SetUp() override {
        source.devices().readStep = 1;
        GameStateFlag = kStateStartUp;
        FlagGameIsRunning = 1;
    }
    void TearDown() override {
        // The test frees the object the loop stopped on, and clears the pointer so that the next
        // test does not step a freed one.
        delete CurrentRunTickClass;
        CurrentRunTickClass = nullptr;
        GameStateFlag = kStateStartUp;
        FlagGameIsRunning = 1;
    }

    FakeTickSource source;
};

// Each intro movie ends at its first tick when its data are missing, so the start menu comes four steps
// after start-up.
TEST_F(ProgramStates, WithoutDataTheIntroEndsAtOnceAndTheStartMenuStays) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < 4; ++i) {
        CoreGameLoop();
    }
    // Three more steps would show a menu that leaves by itself.
    for (int i = 0; i < 3; ++i) {
        CoreGameLoop();
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(GameStateFlag, kStateStartMenu);
    EXPECT_NE(dynamic_cast<CoreStartMenu*>(CurrentRunTickClass), nullptr);
    EXPECT_EQ(FlagGameIsRunning, 1);
}

struct MissingCase {
    int state;
    RunTickClass* (*make)();
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << "state " << c.state;
}

class MissingStates : public ProgramStates, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingStates, SayOnceThatTheyAreMissingAndLeadBackToTheStartMenu) {
    testing::internal::CaptureStderr();
    GameStateFlag = GetParam().state;
    // Set by hand in place of the loop, so the message from making the state can be told from the
    // step's own output.
    CurrentRunTickClass = GetParam().make();
    std::string made = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(made.begin(), made.end(), '\n'), 1) << made;
    EXPECT_EQ(made.rfind("game: ", 0), 0u) << made;

    testing::internal::CaptureStderr();
    CoreGameLoop();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(GameStateFlag, kStateStartMenu);
    EXPECT_NE(dynamic_cast<CoreStartMenu*>(CurrentRunTickClass), nullptr);
}

INSTANTIATE_TEST_SUITE_P(LoadScreen, MissingStates,
                         testing::Values(MissingCase{kStateLoadScreen,
                                                     [] { return kProgramStates.makeLoadScreen(); }}));

} // namespace
