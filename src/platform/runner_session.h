// One run of the headless runner: what a replay, a recording, a trace and a timedemo do at each hook of
// the platform layer, without SDL. headless_runner.cpp owns the single session of the program and feeds
// it from the plat_ functions; tests drive sessions directly.
#pragma once

#include "platform/frame_trace.h"
#include "platform/input_recorder.h"
#include "platform/platform.h"
#include "platform/replay_player.h"
#include "platform/replay_script.h"
#include "platform/sample_counter.h"
#include "platform/timedemo_stats.h"
#include "platform/virtual_clock.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

struct RunnerSetup {
    bool replay = false;             // replay `events`
    std::vector<ReplayEvent> events; // the parsed replay file
    std::FILE* record = nullptr;     // the recording, or none; stays owned by the caller
    std::FILE* trace = nullptr;      // the trace, or none; stays owned by the caller
    bool timedemo = false;           // collect the timedemo figures
    uint64_t (*realNs)() = nullptr;  // the real monotonic clock, for paced recordings
    void (*sleepNs)(uint64_t) = nullptr;
    double (*cpuMs)() = nullptr; // the process CPU time, for timedemo figures
    std::string shotFolder;      // the folder the replay's shot names are taken in; empty: the working one
};

class RunnerSession {
public:
    explicit RunnerSession(RunnerSetup setup);

    bool Replaying() const { return player.has_value(); }
    // Replays and recordings run on the virtual clock.
    bool OwnsClock() const { return clock.has_value(); }
    uint32_t TicksMs() { return clock->Read(); }
    uint32_t ClockNowMs() const { return clock->Now(); }
    void SleepMs(uint32_t ms) { clock->Sleep(ms); }

    // The pointer read that starts a tick sample; replaying, the position is replaced by the replay's.
    void CursorPos(int* x, int* y);

    // A key or button read: returns what the game sees.
    int KeyDown(int virtualKey, int realDown);

    // A poll that found no event.
    void EmptyPoll() { CountRead(); }

    // Replaying: true when the poll is to deliver a quit request now (once after each sample from the one
    // where the replay asks to close).
    bool TakeQuit();

    // A presented frame; `frame` counts the presents from 1.
    void Presented(const void* pixels, int width, int height, int pitch, uint64_t frame);

    // The end of the run: ends the recording, flushes the trace; returns the timedemo line (empty without
    // --timedemo). Diagnostics for writes that failed go to standard error.
    std::string Finish(double wallSeconds);
    // After Finish: whether the recording or the trace could not be written completely.
    bool OutputsFailed() const { return outputsFailed; }

    int64_t CurrentTick() const { return counter.Current(); }

private:
    void CountRead();
    void CounterMoved();

    std::optional<ReplayPlayer> player;
    std::optional<InputRecorder> recorder;
    std::optional<VirtualClock> clock;
    std::optional<TimedemoStats> timedemo;
    std::FILE* trace;
    double (*cpuMs)();
    bool traceFailed = false;
    bool outputsFailed = false;
    bool keepFrame = false; // trace or shots: keep a copy of the frame presented last
    PresentedFrame frame;
    SampleCounter counter;
    bool closeDue = false;
    bool quitDelivered = false;
    std::vector<std::string> dueShots;
    std::string shotFolder;
};

// The id of the button that answers Return, else of the first button, else 0: how a replay answers a
// message box.
int ReturnButtonId(const PlatButton* buttons, int count);
