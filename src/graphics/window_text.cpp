/*
 * Prints a line of text as sprites, one action per range of character codes and one frame per
 * character. The action indices are looked up by name once and then passed to each print, so both
 * calls must use the same act.
 */
#include "graphics/window_text.h"

#include "graphics/core_act.h"
#include "graphics/game_window.h"

// Together these cover codes 33 to 125 without a gap or overlap; the position of a range is also
// its position in the name lists.
const CharacterRange WindowTextRanges[kWindowTextRanges] = {
    {33, 47}, {48, 57}, {58, 64}, {65, 90}, {91, 96}, {97, 122}, {123, 125},
};

namespace {

constexpr const char* kFirstSetNames[kWindowTextRanges] = {"str0", "str1", "str2", "str3",
                                                           "str4", "str5", "str6"};
constexpr const char* kSecondSetNames[kWindowTextRanges] = {"stra", "strb", "strc", "strd",
                                                            "stre", "strf", "strg"};
constexpr int kScreenCentreX = 320;
constexpr int kScreenCentreY = 240;

} // namespace

WindowTextActions LookUpWindowTextActions(const CoreActClass& act) {
    WindowTextActions actions{};
    for (int k = 0; k < kWindowTextRanges; ++k) {
        // The first set fills entries 0 to 6, the second 7 to 13.
        actions[k] = act.GetActionIndexByName(kFirstSetNames[k]);
        actions[kWindowTextRanges + k] = act.GetActionIndexByName(kSecondSetNames[k]);
    }
    return actions;
}

void PrintWindowText(BareGameWindow& window, const CoreActClass& act, const WindowTextActions& actions, int x,
                     int y, const char* text, int colourSet, int depth) {
    // Any colourSet other than 0 selects the second set.
    const int setStart = colourSet == 0 ? 0 : kWindowTextRanges;
    int pen = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const auto code = static_cast<unsigned char>(*p);
        if (code == ' ') {
            pen += kWindowTextPitch;
            continue;
        }
        // 'C' (67) falls in range 3, so it is frame 2 of "str3" or "strd". A code in no range,
        // such as '~', draws nothing and does not move the pen.
        for (int k = 0; k < kWindowTextRanges; ++k) {
            if (code < WindowTextRanges[k].first || code > WindowTextRanges[k].last) {
                continue;
            }
            // The frame wraps by the action's frame count; a missing action or one without frames gives
            // no sprite, and the character still takes its room.
            const auto frame = static_cast<unsigned short>(code - WindowTextRanges[k].first);
            if (const ImageVectorWithHeader* glyph =
                    act.GetSolidSpriteForAction(actions[setStart + k], frame, 0)) {
                // Moves the origin from the screen's corner to its centre.
                window.RenderClippedSprite(x + pen - kScreenCentreX, y - kScreenCentreY, glyph, depth);
            }
            pen += kWindowTextPitch;
            break;
        }
    }
}
