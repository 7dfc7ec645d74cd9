// A stand-in for the top-level states whose classes this build does not contain yet (the load screen and
// the game session). It says so on standard error once, when it is made, and leads back to the start menu
// at its first tick, so choosing the missing state neither crashes nor traps the player.
#pragma once

#include "game/run_tick.h"

class MissingState : public RunTickClass {
public:
    // what names the state in the diagnostic; result is what runTick returns (1 leads to the start menu
    // from both the load screen and the session).
    MissingState(const char* what, int result);
    int runTick() override;

private:
    int result_;
};
