// The headless runner's command-line switches. The game's own switches and any other argument are left
// alone: the entry ignores what it does not know.
#pragma once

#include <string>

struct RunnerOptions {
    std::string replayFile; // --replay FILE
    std::string recordFile; // --record FILE
    std::string traceFile;  // --trace FILE
    bool timedemo = false;  // --timedemo
    bool headless = false;  // --headless

    bool Any() const {
        return !replayFile.empty() || !recordFile.empty() || !traceFile.empty() || timedemo || headless;
    }
};

// Reads the switches from argv[1..argc-1]; a later switch of the same kind wins. Returns false with a
// one-line reason in *error ("platform: --replay needs a file name") when a switch lacks its file, when
// --replay and --record are combined, or when --timedemo comes without --replay.
bool ParseRunnerOptions(int argc, const char* const* argv, RunnerOptions* options, std::string* error);
