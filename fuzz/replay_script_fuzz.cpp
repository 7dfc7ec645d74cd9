// Reads any bytes as a replay file. A file either parses into events that format back into lines that
// parse to the same events, or is refused with one "replay: FILE:LINE: reason" line.
#include "platform/replay_script.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ReplayEvent> events;
    std::string error;
    if (!ParseReplayScript(text, "fuzz.rpl", &events, &error)) {
        if (error.rfind("replay: fuzz.rpl:", 0) != 0 || error.find('\n') != std::string::npos ||
            !events.empty()) {
            std::abort();
        }
        return 0;
    }
    std::string again;
    for (const ReplayEvent& event : events) {
        again += FormatReplayEvent(event) + "\n";
    }
    std::vector<ReplayEvent> reread;
    if (!ParseReplayScript(again, "fuzz.rpl", &reread, &error) || reread.size() != events.size()) {
        std::abort();
    }
    for (size_t i = 0; i < events.size(); ++i) {
        if (FormatReplayEvent(reread[i]) != FormatReplayEvent(events[i])) {
            std::abort();
        }
    }
    return 0;
}
