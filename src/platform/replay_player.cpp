/*
 * Walks a list of events with one forward index, folding those that are due into key, pointer and
 * quit state for the accessors to read.
 */
#include "platform/replay_player.h"

#include <utility>

ReplayPlayer::ReplayPlayer(std::vector<ReplayEvent> events) : events(std::move(events)) {}

void ReplayPlayer::AdvanceTo(int64_t tick, std::vector<std::string>* shots) {
    advanced = true;
    // Stops at the first later tick, so the events must be in tick order. Going from tick 3 to 7
    // applies 4 to 7 in one call.
    for (; next < events.size() && events[next].tick <= tick; ++next) {
        const ReplayEvent& event = events[next];
        switch (event.kind) {
        case ReplayEventKind::Key:
        case ReplayEventKind::Button:
            keys[static_cast<size_t>(event.key) & 0xFF] = event.down;
            break;
        case ReplayEventKind::Mouse:
            cursorX = event.x;
            cursorY = event.y;
            break;
        case ReplayEventKind::Shot:
            shots->push_back(event.file);
            break;
        case ReplayEventKind::Quit:
            quitApplied = true;
            break;
        }
    }
}

bool ReplayPlayer::KeyDown(int virtualKey) const {
    return virtualKey >= 0 && virtualKey < static_cast<int>(keys.size()) &&
           keys[static_cast<size_t>(virtualKey)];
}
