// Writes the player's real input, as the game samples it, in the replay file format.
//
// The recorder latches what the game reads: the first read of a key after the sample counter moved on
// fixes its value until the counter moves again, so every read the game makes within one sample agrees
// with the single state a replay can give for that sample. Only changes are written, each with the index
// of the sample where the game first saw them. Owned by the headless runner.
#pragma once

#include "platform/replay_script.h"

#include <array>
#include <cstdint>
#include <cstdio>

class InputRecorder {
public:
    // `out` stays owned by the caller and open while the recorder lives.
    explicit InputRecorder(std::FILE* out) : out(out) {}

    // Called for every key or button read at sample `tick` with the real state; returns the state the
    // game is to see.
    bool Key(int64_t tick, int virtualKey, bool down);

    // Called at each sample with the pointer as the game reads it; writes it when it moved.
    void Cursor(int64_t tick, int x, int y);

    // Called once when the run ends, with the latest sample index: ends the recording with a quit.
    void Quit(int64_t tick);

    // True when a line could not be written.
    bool Failed() const { return failed; }

private:
    struct Latch {
        int64_t tick = -2; // the sample the value was read at; -2 before the first read
        bool down = false;
    };

    void Write(ReplayEvent event, int64_t tick);

    std::FILE* out;
    std::array<Latch, 256> latches{};
    std::array<bool, 256> written{}; // the state the recording holds for each key
    bool cursorWritten = false;
    int cursorX = 0;
    int cursorY = 0;
    bool failed = false;
};
