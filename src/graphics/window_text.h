// Window text: the fixed-pitch printing rule every window printer follows (sidebar, inventory, merchant,
// buy, sell, save, load screen). Glyphs are sprites of the window's own ACT: one action per range of
// character codes and colour set, "str0" .. "str6" for the first set and "stra" .. "strg" for the second.
#pragma once

#include <array>

class BareGameWindow;
class CoreActClass;

constexpr int kWindowTextRanges = 7;
constexpr int kWindowTextPitch = 11;

// The seven ranges of character codes, the same for every window; codes outside them are skipped.
struct CharacterRange {
    int first;
    int last;
};
extern const CharacterRange WindowTextRanges[kWindowTextRanges];

// The glyph action indices of one window: the first colour set in 0 .. 6, the second in 7 .. 13; -1 for an
// action the ACT does not have. Looked up once when the window is created.
using WindowTextActions = std::array<int, 2 * kWindowTextRanges>;
WindowTextActions LookUpWindowTextActions(const CoreActClass& act);

// Prints text with its pen starting at window position (x - 320, y - 240), at the given depth: a space and
// every drawn character advance the pen by 11 pixels, a character outside the ranges takes no room.
// colourSet 0 selects the first set, any other value the second.
void PrintWindowText(BareGameWindow& window, const CoreActClass& act, const WindowTextActions& actions, int x,
                     int y, const char* text, int colourSet, int depth);
