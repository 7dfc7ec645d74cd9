// The millisecond clock of replays and recordings.
//
// Its value depends only on how often the game has read it: every read returns the current millisecond
// and moves the clock on by one, and a sleep moves it on by its length. The game's busy wait for the next
// tick therefore ends after as many reads as the tick is long, and every run of the same input sees the
// same times (the random seed, taken from the clock, included).
//
// Unpaced (replays) it never waits, so a replay runs as fast as the machine allows. Paced (recordings) a
// read first waits until the real clock has caught up with the value it returns, so the player plays at
// the real speed; after a stall the clock is allowed to lag the real one by at most kMaxLagMs before the
// real reference moves, which keeps the values themselves untouched.
#pragma once

#include <cstdint>

class VirtualClock {
public:
    static constexpr uint64_t kMaxLagMs = 250;

    // realNs reads a monotonic real clock in nanoseconds; sleepNs waits about that long. Only a paced
    // clock calls them.
    VirtualClock(bool paced, uint64_t (*realNs)(), void (*sleepNs)(uint64_t));

    // Called by plat_ticks_ms: the current virtual millisecond; the next read returns one more.
    uint32_t Read();

    // Called by plat_local_time: the value the next Read returns, without pacing or moving the clock.
    uint32_t Now() const { return static_cast<uint32_t>(nowMs); }

    // Called by plat_sleep_ms.
    void Sleep(uint32_t ms);

private:
    void Pace();

    bool paced;
    uint64_t (*realNs)();
    void (*sleepNs)(uint64_t);
    uint64_t nowMs = 0;
    bool started = false;
    uint64_t realStartNs = 0; // the real time at which the clock read baseMs
    uint64_t baseMs = 0;
};
