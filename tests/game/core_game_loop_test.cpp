#include "game/core_game_loop.h"
#include "game/run_tick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Everything the stand-in states do, in order: "+name" made, "tick name", "~name" destroyed.
std::vector<std::string> g_log;
int g_result = 0;

class ScriptedState : public RunTickClass {
public:
    explicit ScriptedState(std::string name) : name_(std::move(name)) {}
    ~ScriptedState() override { g_log.push_back("~" + name_); }
    int runTick() override {
        g_log.push_back("tick " + name_);
        return g_result;
    }
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// Logs the factory call itself, so Enter, which constructs directly, leaves no "+" entry. The raw
// pointer is freed by the loop or, at the end of a test, by TearDown.
RunTickClass* Made(const std::string& name) {
    g_log.push_back("+" + name);
    return new ScriptedState(name);
}

// The initializers are matched to the factory's members by position, so their order matters. The
// sound list entry only logs, as it makes no state object.
const GameStateFactory kScriptedStates = {
    [] { g_log.push_back("sound list"); },
    [](int movie) { return Made("movie " + std::to_string(movie)); },
    [] { return Made("start menu"); },
    [] { return Made("load screen"); },
    [](bool fromSavedGame) { return Made(fromSavedGame ? "loaded session" : "new session"); },
};

std::string CurrentName() {
    auto* state = dynamic_cast<ScriptedState*>(CurrentRunTickClass);
    return state != nullptr ? state->name() : std::string("none");
}

class StateMachine : public testing::Test {
protected:
    void SetUp() override {
        SetGameStateFactory(&kScriptedStates);
        g_log.clear();
        FlagGameIsRunning = 1;
    }
    void TearDown() override {
        delete CurrentRunTickClass;
        // The loop's state is global: a pointer left here would dangle into the next test, which
        // expects to begin at start-up with no object.
        CurrentRunTickClass = nullptr;
        GameStateFlag = kStateStartUp;
        FlagGameIsRunning = 1;
        SetGameStateFactory(nullptr);
    }
    // Puts the machine in state with an object named current, as if it had entered it.
    void Enter(int state, const std::string& current) {
        GameStateFlag = state;
        CurrentRunTickClass = new ScriptedState(current);
    }
};

// In the given state, with the object current, a tick returning result must lead to nextState.
// When next has the same name as current, the object has to survive; otherwise it is replaced.
struct Transition {
    int state;
    const char* current;
    int result;
    int nextState;
    const char* next; // the object of the next state
};

void PrintTo(const Transition& t, std::ostream* os) {
    *os << "state " << t.state << " result " << t.result;
}

class StateTransition : public StateMachine, public testing::WithParamInterface<Transition> {};

TEST_P(StateTransition, ActsOnTheResultOfTheTick) {
    const Transition& t = GetParam();
    Enter(t.state, t.current);
    g_result = t.result;

    CoreGameLoop();

    std::vector<std::string> expected = {std::string("tick ") + t.current};
    // State 6 with result 3 gives "tick new session", "~new session", "+movie 1": the old object
    // goes before the next is made, so the two do not overlap.
    if (std::string(t.next) != t.current) {
        expected.push_back(std::string("~") + t.current);
        expected.push_back(std::string("+") + t.next);
    }
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(GameStateFlag, t.nextState);
    EXPECT_EQ(CurrentName(), t.next);
    // Holds for quitting too: result 3 from the menu only selects state 7, and it takes a further
    // call to clear the flag.
    EXPECT_EQ(FlagGameIsRunning, 1);
}

// Session results 2 to 5 pick movie result - 2, so 5 plays movie 3. Other results, such as 0 and 5
// in the menu or -1 and 6 in the session, keep the state and its object in place.
INSTANTIATE_TEST_SUITE_P(
    AllStates, StateTransition,
    testing::Values(
        // The intro: movie 5, movie 4, movie 0, then the start menu.
        Transition{8, "movie 5", 0, 2, "movie 4"}, Transition{8, "movie 5", 2, 8, "movie 5"},
        Transition{2, "movie 4", 0, 4, "movie 0"}, Transition{2, "movie 4", 1, 2, "movie 4"},
        Transition{4, "movie 0", 0, 5, "start menu"}, Transition{4, "movie 3", 0, 5, "start menu"},
        Transition{4, "movie 2", 2, 4, "movie 2"},
        // The load screen.
        Transition{3, "load screen", 0, 6, "loaded session"},
        Transition{3, "load screen", 1, 5, "start menu"}, Transition{3, "load screen", 2, 3, "load screen"},
        // The start menu; quitting (3) moves to the quit state and leaves the menu to it.
        Transition{5, "start menu", 1, 6, "new session"}, Transition{5, "start menu", 2, 3, "load screen"},
        Transition{5, "start menu", 3, 7, "start menu"}, Transition{5, "start menu", 4, 4, "movie 0"},
        Transition{5, "start menu", 0, 5, "start menu"}, Transition{5, "start menu", 5, 5, "start menu"},
        // The session: back to the menu, or one of the four story movies on the way there.
        Transition{6, "new session", 1, 5, "start menu"}, Transition{6, "new session", 2, 4, "movie 0"},
        Transition{6, "new session", 3, 4, "movie 1"}, Transition{6, "loaded session", 4, 4, "movie 2"},
        Transition{6, "new session", 5, 4, "movie 3"}, Transition{6, "new session", 0, 6, "new session"},
        Transition{6, "new session", 6, 6, "new session"},
        Transition{6, "new session", -1, 6, "new session"}));

TEST_F(StateMachine, StartUpLoadsTheSoundListThenPlaysMovieFiveWithoutATick) {
    CoreGameLoop();
    EXPECT_EQ(g_log, (std::vector<std::string>{"sound list", "+movie 5"}));
    EXPECT_EQ(GameStateFlag, kStateFirstMovie);
    EXPECT_EQ(CurrentName(), "movie 5");
}

TEST_F(StateMachine, QuitStateDestroysTheMenuAndEndsTheMainLoop) {
    Enter(kStateQuit, "start menu");
    CoreGameLoop();
    EXPECT_EQ(g_log, (std::vector<std::string>{"~start menu"}));
    EXPECT_EQ(CurrentRunTickClass, nullptr);
    EXPECT_EQ(GameStateFlag, kStateStartUp);
    EXPECT_EQ(FlagGameIsRunning, 0);
}

TEST_F(StateMachine, UnusedStateDoesNothing) {
    Enter(kStateUnused, "start menu");
    for (int i = 0; i < 3; ++i) {
        CoreGameLoop();
    }
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(GameStateFlag, kStateUnused);
    EXPECT_EQ(CurrentName(), "start menu");
}

TEST_F(StateMachine, ANormalRunGoesThroughTheIntroToTheMenuAndOut) {
    g_result = 0;
    // The first call makes movie 5 without a tick; the next three end movies 5, 4 and 0 with
    // result 0.
    for (int i = 0; i < 4; ++i) {
        CoreGameLoop();
    }
    ASSERT_EQ(GameStateFlag, kStateStartMenu);
    g_result = 3;
    // The first call ticks the menu and moves to the quit state; the second destroys the menu
    // without ticking it.
    CoreGameLoop();
    CoreGameLoop();
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"sound list", "+movie 5", "tick movie 5", "~movie 5", "+movie 4",
                                        "tick movie 4", "~movie 4", "+movie 0", "tick movie 0", "~movie 0",
                                        "+start menu", "tick start menu", "~start menu"}));
    EXPECT_EQ(FlagGameIsRunning, 0);
    EXPECT_EQ(CurrentRunTickClass, nullptr);
}

} // namespace
