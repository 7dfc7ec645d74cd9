/*
 * Runs the program as a state machine with one live state object at a time. In the playing states
 * a call of CoreGameLoop ticks that object once and hands the result to ActOnResult, which reads
 * it according to GameStateFlag and may replace the object through SwitchTo. The way leads from
 * the intro movies to the start menu, and from there to a session, the load screen, a movie or the
 * end. The objects come from a factory that can be exchanged.
 */
#include "game/core_game_loop.h"

#include "game/run_tick.h"

int GameStateFlag = kStateStartUp;
// Owned here and deleted through DestroyCurrent. It has to match GameStateFlag, which decides how
// its result is read.
RunTickClass* CurrentRunTickClass = nullptr;
int FlagGameIsRunning = 1;

namespace {

// Movies by role: the three intro movies play in this order before the start menu, which can replay the
// last of them; a session's story endings play movies 0 to 3.
constexpr int kFirstIntroMovie = 5;
constexpr int kSecondIntroMovie = 4;
constexpr int kLastIntroMovie = 0;

const GameStateFactory* g_factory = &kProgramStates;

void DestroyCurrent() {
    delete CurrentRunTickClass;
    CurrentRunTickClass = nullptr;
}

// The old state is destroyed before the new one is made: a movie's destructor restores the tick rate that
// the next movie's constructor saves.
template <class Make>
void SwitchTo(int state, Make make) {
    // While make runs, CurrentRunTickClass is null and GameStateFlag still names the old state.
    DestroyCurrent();
    CurrentRunTickClass = make();
    GameStateFlag = state;
}

void SwitchToMovie(int state, int movie) {
    SwitchTo(state, [movie] { return g_factory->makeMovie(movie); });
}

void SwitchToStartMenu() {
    SwitchTo(kStateStartMenu, [] { return g_factory->makeStartMenu(); });
}

void SwitchToSession(bool fromSavedGame) {
    SwitchTo(kStateSession, [fromSavedGame] { return g_factory->makeSession(fromSavedGame); });
}

// Called after runTick has returned, so the object that gave the result can be deleted here. A
// result not listed for the state changes nothing, and the same object is ticked again.
void ActOnResult(int result) {
    switch (GameStateFlag) {
    case kStateFirstMovie:
        if (result == kResultMovieOver) {
            SwitchToMovie(kStateSecondMovie, kSecondIntroMovie);
        }
        break;
    case kStateSecondMovie:
        if (result == kResultMovieOver) {
            SwitchToMovie(kStateMovie, kLastIntroMovie);
        }
        break;
    // Shared by the last intro movie, its replay from the menu and the story endings: all lead to
    // the start menu.
    case kStateMovie:
        if (result == kResultMovieOver) {
            SwitchToStartMenu();
        }
        break;
    case kStateLoadScreen:
        switch (result) {
        case kResultLoadChosenGame:
            SwitchToSession(true);
            break;
        case kResultLoadBackToMenu:
            SwitchToStartMenu();
            break;
        default:
            break;
        }
        break;
    case kStateStartMenu:
        switch (result) {
        case kResultMenuNewGame:
            SwitchToSession(false);
            break;
        case kResultMenuLoadGame:
            SwitchTo(kStateLoadScreen, [] { return g_factory->makeLoadScreen(); });
            break;
        case kResultMenuQuit:
            GameStateFlag = kStateQuit; // the quit state destroys the menu
            break;
        case kResultMenuIntroMovie:
            SwitchToMovie(kStateMovie, kLastIntroMovie);
            break;
        default:
            break;
        }
        break;
    case kStateSession:
        if (result == kResultSessionToStartMenu) {
            SwitchToStartMenu();
        } else if (result >= kResultSessionFirstMovie && result <= kResultSessionLastMovie) {
            // With the first movie result at 2, a result of 4 plays movie 2.
            SwitchToMovie(kStateMovie, result - kResultSessionFirstMovie);
        }
        break;
    default:
        break;
    }
}

} // namespace

void SetGameStateFactory(const GameStateFactory* factory) {
    g_factory = factory != nullptr ? factory : &kProgramStates;
}

void CoreGameLoop() {
    switch (GameStateFlag) {
    case kStateStartUp:
        g_factory->loadSoundEffectList();
        SwitchToMovie(kStateFirstMovie, kFirstIntroMovie);
        break;
    case kStateUnused:
        break;
    case kStateQuit:
        DestroyCurrent();
        GameStateFlag = kStateStartUp;
        FlagGameIsRunning = 0;
        break;
    default:
        if (CurrentRunTickClass != nullptr) {
            ActOnResult(CurrentRunTickClass->runTick());
        }
        break;
    }
}
