// The intro movies and the start menu on the demo's own front-end files, driven through the state
// machine with scripted input: the path from start-up to the menu, Escape, every menu choice and quitting.
#include "front_end_fixtures.h"

#include "core/tick_input.h"
#include "game/core_game_loop.h"
#include "game/core_movie.h"
#include "game/run_tick.h"
#include "game/stand_in_states.h"
#include "game/start_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kEscapeKey = 27;
constexpr int kLeftButton = 1;

const GameStateFactory kFrontEnd = {
    [] {},
    [](int movie) -> RunTickClass* { return new CoreMovieClass(movie); },
    []() -> RunTickClass* { return new CoreStartMenu; },
    []() -> RunTickClass* { return new MissingState("the load screen", 1); },
    [](bool) -> RunTickClass* { return new MissingState("the game session", 1); },
};

class FrontEndFlow : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // The demo's front-end files and sprites, side by side as loose files.
        for (const char* source : {MORVIK_DEMO_FRONT_END_FILES, MORVIK_DEMO_ART_FILES}) {
            for (const auto& entry : std::filesystem::directory_iterator(source)) {
                std::filesystem::create_symlink(entry.path(), entry.path().filename());
            }
        }
        SetGameStateFactory(&kFrontEnd);
        GameStateFlag = kStateStartUp;
        CurrentRunTickClass = nullptr;
        FlagGameIsRunning = 1;
    }
    void TearDown() override {
        delete CurrentRunTickClass;
        CurrentRunTickClass = nullptr;
        SetGameStateFactory(nullptr);
        FrontEndTest::TearDown();
    }
    // Steps the state machine until the state changes; returns the number of steps it took.
    int RunUntilStateChanges(int limit = 2000) {
        const int state = GameStateFlag;
        const RunTickClass* object = CurrentRunTickClass;
        for (int step = 1; step <= limit; ++step) {
            CoreGameLoop();
            if (GameStateFlag != state || CurrentRunTickClass != object) {
                states.push_back(GameStateFlag);
                return step;
            }
        }
        return -1;
    }
    void Step(int x, int y, bool button) {
        ticks->devices().cursorX = x;
        ticks->devices().cursorY = y;
        if (button) {
            ticks->devices().keysDown.insert(kLeftButton);
        } else {
            ticks->devices().keysDown.erase(kLeftButton);
        }
        CoreGameLoop();
    }
    // Moves onto the entry, then clicks it (button down in one tick, up in the next).
    void Choose(int entry) {
        const StartMenuClickBox& box = StartMenuClickBoxes[entry];
        const int x = (box.left + box.right) / 2;
        const int y = (box.top + box.bottom) / 2;
        Step(x, y, false);
        Step(x, y, true);
        states.push_back(GameStateFlag);
        ticks->devices().keysDown.erase(kLeftButton);
    }
    void ToTheMenu() {
        CoreGameLoop(); // start-up: the logo movie is made
        ASSERT_EQ(GameStateFlag, kStateFirstMovie);
        EXPECT_EQ(RunUntilStateChanges(), 90) << "the logo plays all its frames";
        ticks->devices().keysDown.insert(kEscapeKey);
        EXPECT_EQ(RunUntilStateChanges(), 1) << "Escape cuts the title sequence short";
        ticks->devices().keysDown.erase(kEscapeKey);
        EXPECT_EQ(RunUntilStateChanges(), 180) << "the intro story plays all its frames";
        ASSERT_EQ(GameStateFlag, kStateStartMenu);
    }

    std::vector<int> states;
};

TEST_F(FrontEndFlow, IntroMoviesLeadToTheMenuWhoseChoicesComeBackToIt) {
    testing::internal::CaptureStderr();
    ToTheMenu();
    EXPECT_EQ(TimeResolution_45or15, 45);

    Choose(2); // the intro again
    ASSERT_EQ(GameStateFlag, kStateMovie);
    EXPECT_EQ(RunUntilStateChanges(), 180);
    Choose(0); // a new game: not built yet, back to the menu
    EXPECT_EQ(RunUntilStateChanges(), 1);
    Choose(1); // the load screen: likewise
    EXPECT_EQ(RunUntilStateChanges(), 1);
    Choose(3);
    EXPECT_EQ(GameStateFlag, kStateQuit);
    CoreGameLoop();
    EXPECT_EQ(FlagGameIsRunning, 0);
    EXPECT_EQ(CurrentRunTickClass, nullptr);
    // The stand-ins of the states not built yet say so.
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_NE(diagnostics.find("the game session"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find("the load screen"), std::string::npos) << diagnostics;
    EXPECT_EQ(states, (std::vector<int>{kStateSecondMovie, kStateMovie, kStateStartMenu, kStateMovie,
                                        kStateStartMenu, kStateSession, kStateStartMenu, kStateLoadScreen,
                                        kStateStartMenu, kStateQuit}));
}

TEST_F(FrontEndFlow, TheHighlightedEntryChangesOnlyItsOwnBox) {
    ToTheMenu();
    const StartMenuClickBox& box = StartMenuClickBoxes[1];
    const int x = (box.left + box.right) / 2;
    Step(x, box.bottom + 3, false); // just below the entry
    const std::vector<uint16_t> plain(surface->Pixels(), surface->Pixels() + 640 * 480);
    Step(x, box.bottom, false); // on its last row
    const std::vector<uint16_t> highlighted(surface->Pixels(), surface->Pixels() + 640 * 480);
    int changedInBox = 0;
    for (int py = 0; py < 480; ++py) {
        for (int px = 0; px < 640; ++px) {
            // The cursor's own pixels (around its hot spot) change from tick to tick as it animates.
            const bool cursor = px >= x - 24 && px < x + 32 && py >= box.bottom - 24 && py < box.bottom + 40;
            const bool inBox =
                px >= box.left - 30 && px <= box.right + 30 && py >= box.top && py <= box.bottom;
            const size_t p = static_cast<size_t>(py) * 640 + px;
            if (cursor) {
                continue;
            }
            if (!inBox) {
                ASSERT_EQ(highlighted[p], plain[p]) << px << "," << py;
            } else if (highlighted[p] != plain[p]) {
                ++changedInBox;
            }
        }
    }
    EXPECT_GT(changedInBox, 200) << "the label is drawn anew in its highlighted form";
}

} // namespace
