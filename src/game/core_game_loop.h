// The top-level state machine: intro movies, start menu, load screen, game session and the way out.
//
//   0 start-up: load the sound-effect list, then movie 5 (state 8)
//   8 movie 5 -> 2 movie 4 -> 4 movie 0 -> 5 start menu
//   5 start menu: 1 new game (6), 2 load screen (3), 3 quit (7), 4 intro movie 0 again (4)
//   3 load screen: 0 session from the loaded game (6), 1 back to the start menu (5)
//   6 session: 1 start menu (5); 2..5 story movie 0..3 (4), which leads back to the start menu
//   7 quit: the current state is destroyed and the main loop ends after this pass
//   1 unused: nothing leads here
// Main thread only.
#pragma once

class RunTickClass;

enum CoreGameState : int {
    kStateStartUp = 0,
    kStateUnused = 1,
    kStateSecondMovie = 2,
    kStateLoadScreen = 3,
    kStateMovie = 4,
    kStateStartMenu = 5,
    kStateSession = 6,
    kStateQuit = 7,
    kStateFirstMovie = 8,
};

// The current state number, 0 to 8.
extern int GameStateFlag;
// The object of the current state, owned by the state machine; none in states 0, 1 and after 7.
extern RunTickClass* CurrentRunTickClass;
// The main loop runs while this is non-zero; the quit state clears it.
extern int FlagGameIsRunning;

// Called by the message loop once per pass in which no window message was pending: runs one tick of the
// current state and acts on the code it returns.
void CoreGameLoop();

// How the state machine makes its states. Each entry returns a new object owned by the caller (never
// none). The program's table lives in game_states.cpp; tests install stand-ins.
struct GameStateFactory {
    void (*loadSoundEffectList)();
    RunTickClass* (*makeMovie)(int movie); // movie number, 0 to 5, in the order of the movie list
    RunTickClass* (*makeStartMenu)();
    RunTickClass* (*makeLoadScreen)();
    // A session for a new game, or one restored from the game the load screen has just read.
    RunTickClass* (*makeSession)(bool fromSavedGame);
};

// The program's states.
extern const GameStateFactory kProgramStates;

// Installs the states CoreGameLoop makes; none restores kProgramStates. The table must outlive its use.
void SetGameStateFactory(const GameStateFactory* factory);
