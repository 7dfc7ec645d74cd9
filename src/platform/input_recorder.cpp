/*
 * Turns key and pointer reads into replay lines that appear only on a change, with Write as the
 * one path to the file. Key also answers its caller, so what the game sees and what is recorded
 * cannot differ within a sample. A failed write sets a flag that stays set, and recording goes on.
 */
#include "platform/input_recorder.h"

#include <algorithm>
#include <string>

bool InputRecorder::Key(int64_t tick, int virtualKey, bool down) {
    if (virtualKey < 0 || virtualKey >= static_cast<int>(latches.size())) {
        return down;
    }
    Latch& latch = latches[static_cast<size_t>(virtualKey)];
    if (latch.tick == tick) {
        return latch.down;
    }
    latch.tick = tick;
    latch.down = down;
    // Kept apart from the latch because it spans samples and starts as up: a key held over samples
    // 5 to 9 gives one line at 5 and one at 10.
    bool& held = written[static_cast<size_t>(virtualKey)];
    if (held != down) {
        held = down;
        ReplayEvent event;
        bool button = virtualKey == kVirtualKeyLeftButton || virtualKey == kVirtualKeyRightButton;
        event.kind = button ? ReplayEventKind::Button : ReplayEventKind::Key;
        event.key = virtualKey;
        event.down = down;
        Write(event, tick);
    }
    return down;
}

void InputRecorder::Cursor(int64_t tick, int x, int y) {
    // The flag makes the first position count as a change even at 0,0.
    if (cursorWritten && x == cursorX && y == cursorY) {
        return;
    }
    cursorWritten = true;
    cursorX = x;
    cursorY = y;
    ReplayEvent event;
    event.kind = ReplayEventKind::Mouse;
    event.x = std::clamp(x, 0, 639);
    event.y = std::clamp(y, 0, 479);
    Write(event, tick);
}

void InputRecorder::Quit(int64_t tick) {
    ReplayEvent event;
    event.kind = ReplayEventKind::Quit;
    Write(event, tick);
}

void InputRecorder::Write(ReplayEvent event, int64_t tick) {
    // Reads before the first sample belong to sample 0, the first one a replay can name.
    event.tick = std::max<int64_t>(tick, 0);
    std::string line = FormatReplayEvent(event) + "\n";
    // Flushed line by line, so a recording survives a crash of the run it records.
    if (std::fputs(line.c_str(), out) < 0 || std::fflush(out) != 0) {
        failed = true;
    }
}
