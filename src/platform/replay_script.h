// The replay file: scripted input for a run of the real program, one event per line.
//
//   <tick> key <vk> down|up          a virtual key the game samples (27 Escape, 49-53 "1"-"5", ...)
//   <tick> mouse <x> <y>             the pointer in the 640x480 picture
//   <tick> button left|right down|up
//   <tick> shot <file>               write the frame presented last as a BMP when sample <tick> is taken
//   <tick> quit
//
// '#' starts a comment, blank lines are ignored, fields are separated by spaces or tabs. <tick> counts the
// game's per-tick input samples from 0 at program start; an event applies from that sample on, and ticks
// never decrease. The recorder writes the same format with FormatReplayEvent, so a recording replays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class ReplayEventKind { Key, Mouse, Button, Shot, Quit };

// Virtual keys of the two mouse buttons: "button left" is the same input as "key 1".
constexpr int kVirtualKeyLeftButton = 1;
constexpr int kVirtualKeyRightButton = 2;

struct ReplayEvent {
    int64_t tick = 0;
    ReplayEventKind kind = ReplayEventKind::Quit;
    int key = 0;       // Key and Button: the virtual key (1 left button, 2 right button)
    bool down = false; // Key and Button
    int x = 0;         // Mouse
    int y = 0;         // Mouse
    std::string file;  // Shot: a relative path ending in ".bmp"
};

// Parses a whole replay file. On the first malformed line returns false and sets *error to
// "replay: FILE:LINE: reason" (no line break). Called once by the headless runner before any window opens.
bool ParseReplayScript(std::string_view text, std::string_view fileName, std::vector<ReplayEvent>* events,
                       std::string* error);

// One line of the format, without the line break ("12 key 27 down", "40 button left up").
std::string FormatReplayEvent(const ReplayEvent& event);
