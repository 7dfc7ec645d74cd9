// Counts the game's tick samples for replays and recordings.
//
// The game samples its input once per tick; the headless runner is told of each sample and numbers them
// from 0. A loop that waits on keys outside the tick sample (a pause waiting for a key) reads them over and
// over without a new sample: after kReadsPerSample such reads every further read stands for one sample of
// its own, so a replay advances through the wait, and a recording counts the same wait the same way.
#pragma once

#include <cstdint>

class SampleCounter {
public:
    // More reads than one tick ever makes (the sample itself reads 24 keys and buttons).
    static constexpr int kReadsPerSample = 1024;

    // The index of the latest sample, -1 before the first.
    int64_t Current() const { return current; }

    // Called at each tick sample of the game.
    void Sample() {
        ++current;
        readsSinceSample = 0;
    }

    // Called for every key or button read and every empty event poll; returns true when the read belongs
    // to a wait and has moved the counter on by one.
    bool Read() {
        if (readsSinceSample < kReadsPerSample) {
            ++readsSinceSample;
            return false;
        }
        ++current;
        return true;
    }

private:
    int64_t current = -1;
    int readsSinceSample = 0;
};
