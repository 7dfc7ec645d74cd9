// A stand-in for a top-level state whose class this build does not contain yet (the load screen), made by
// the state machine's factory (game_states.cpp) in its place. It says so on standard error once, when it
// is made, and leads back to the start menu at its first tick, so choosing the missing state neither
// crashes nor traps the player.
#pragma once

#include "game/run_tick.h"

class MissingState : public RunTickClass {
public:
    // what names the state in the diagnostic; result is what runTick returns (kResultLoadBackToMenu and
    // kResultSessionToStartMenu both lead to the start menu).
    MissingState(const char* what, int result);
    int runTick() override;

private:
    int resultCode;
};
