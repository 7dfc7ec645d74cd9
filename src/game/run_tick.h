// The base of every top-level state of the program (movies, start menu, load screen, game session).
//
// Protocol: the state machine (CoreGameLoop) calls runTick once per pass of the main loop in which no
// window message was pending. runTick first calls GetTickCountsAndAsyncStates, which paces the loop and
// samples the input, advances the state's logic, draws and presents only when that call returned 1, and
// returns a code that tells the state machine where to go next. The state machine owns the object and
// deletes it through the virtual destructor when it leaves the state.
#pragma once

class RunTickClass {
public:
    virtual ~RunTickClass() = default;
    // One tick of the state; the base does nothing and returns 0.
    virtual int runTick();
};
