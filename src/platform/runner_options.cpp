/*
 * Scans the arguments once, filling file names and flags, then checks which combinations are
 * allowed. Anything unrecognised is passed over without an error.
 */
#include "platform/runner_options.h"

#include <string_view>

bool ParseRunnerOptions(int argc, const char* const* argv, RunnerOptions* options, std::string* error) {
    *options = RunnerOptions{};
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] != nullptr ? argv[i] : "";
        // Picks the field that a file switch fills; null means the argument is not one of the
        // three, so the flag tests below get it.
        std::string* file = arg == "--replay"   ? &options->replayFile
                            : arg == "--record" ? &options->recordFile
                            : arg == "--trace"  ? &options->traceFile
                                                : nullptr;
        if (file != nullptr) {
            if (i + 1 >= argc || argv[i + 1] == nullptr || argv[i + 1][0] == '\0') {
                *error = "platform: " + std::string(arg) + " needs a file name";
                return false;
            }
            *file = argv[++i];
        } else if (arg == "--timedemo") {
            options->timedemo = true;
        } else if (arg == "--headless") {
            options->headless = true;
        }
    }
    // Checked after the loop, so the order of the switches on the command line does not matter.
    if (!options->replayFile.empty() && !options->recordFile.empty()) {
        *error = "platform: --replay and --record cannot be combined";
        return false;
    }
    if (options->timedemo && options->replayFile.empty()) {
        *error = "platform: --timedemo needs --replay FILE";
        return false;
    }
    return true;
}
