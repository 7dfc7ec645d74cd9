// Plays a parsed replay file: the keyboard, button and pointer state the game sees at each sample, the
// shots that fall due, and whether the run should end. Owned by the headless runner.
#pragma once

#include "platform/replay_script.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class ReplayPlayer {
public:
    explicit ReplayPlayer(std::vector<ReplayEvent> events);

    // Applies every event up to and including `tick` and appends the files of the shots among them to
    // *shots. Called by the runner each time the sample counter moves on.
    void AdvanceTo(int64_t tick, std::vector<std::string>* shots);

    // The state after the events applied so far: keys and buttons by virtual key, the pointer in the
    // 640x480 picture (0,0 until the first mouse event).
    bool KeyDown(int virtualKey) const;
    int CursorX() const { return cursorX; }
    int CursorY() const { return cursorY; }

    // True once a quit was applied, or once every event has been applied (the file ended after its last
    // event's tick): the runner then asks the window to close.
    bool CloseDue() const { return quitApplied || (advanced && next == events.size()); }

private:
    std::vector<ReplayEvent> events;
    size_t next = 0;
    bool advanced = false;
    bool quitApplied = false;
    std::array<bool, 256> keys{};
    int cursorX = 0;
    int cursorY = 0;
};
