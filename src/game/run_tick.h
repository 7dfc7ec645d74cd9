// The base of every top-level state of the program (movies, start menu, load screen, game session).
//
// Protocol: the state machine (CoreGameLoop) calls runTick once per pass of the main loop in which no
// window message was pending. runTick first calls GetTickCountsAndAsyncStates, which paces the loop and
// samples the input, advances the state's logic, draws and presents only when that call returned 1, and
// returns a code that tells the state machine where to go next. The state machine owns the object and
// deletes it through the virtual destructor when it leaves the state.
#pragma once

// The codes runTick returns. A code means what the state that returns it says, so each state has names of
// its own; the state machine acts on them state by state and stays in the state on any other code.
enum RunTickResult : int {
    // A movie.
    kResultMovieOver = 0, // the last frame was shown or Escape is down
    kResultMovieGoesOn = 2,
    // The load screen.
    kResultLoadChosenGame = 0,
    kResultLoadBackToMenu = 1,
    // The start menu.
    kResultMenuWaits = 0,
    kResultMenuNewGame = 1,
    kResultMenuLoadGame = 2,
    kResultMenuQuit = 3,
    kResultMenuIntroMovie = 4,
    // The game session: it ends back at the start menu or through one of the story movies 0 to 3, whose
    // codes run from kResultSessionFirstMovie to kResultSessionLastMovie.
    kResultSessionRuns = 0,
    kResultSessionToStartMenu = 1,
    kResultSessionFirstMovie = 2,
    kResultSessionLastMovie = 5,
};

class RunTickClass {
public:
    virtual ~RunTickClass() = default;
    // One tick of the state; returns a RunTickResult of the state. The base does nothing and returns 0.
    virtual int runTick();
};
