/*
 * Answers whether a virtual key is held, using a scan-code array and button states supplied by the
 * caller, so one map serves both live and latched input. A remapped key is looked up in its own
 * list, and the others go to the built-in map. A separate name table turns setting names into
 * virtual keys.
 */
#include "platform/key_remap.h"

#include "platform/frame_math.h"

#include <strings.h>

namespace {

struct GameKeyName {
    const char* name;
    int virtualKey;
};
// Every key the game reads, by the name a player writes in settings.ini.
constexpr GameKeyName kGameKeys[] = {
    {"Escape", 27}, {"Space", 32}, {"Left", 37}, {"Up", 38},    {"Right", 39},   {"Down", 40}, {"1", 49},
    {"2", 50},      {"3", 51},     {"4", 52},    {"5", 53},     {"C", 67},       {"F", 70},    {"I", 73},
    {"K", 75},      {"M", 77},     {"P", 80},    {"U", 85},     {"W", 87},       {"F1", 112},  {"F2", 113},
    {"F3", 114},    {"F4", 115},   {"F11", 122}, {"Shift", 16}, {"Control", 17},
};

} // namespace

bool KeyRemap::Down(int virtualKey, const bool* keyState, int keyCount, bool leftButton,
                    bool rightButton) const {
    const std::vector<int>* mapped = KeysOf(virtualKey);
    // An entry replaces the built-in keys entirely, so one with an empty list is never down.
    if (mapped == nullptr) {
        return VirtualKeyDown(virtualKey, keyState, keyCount, leftButton, rightButton);
    }
    for (const int scanCode : *mapped) {
        // The null and range checks come before the index, so a scan code beyond the array counts
        // as up.
        if (keyState != nullptr && scanCode >= 0 && scanCode < keyCount && keyState[scanCode]) {
            return true;
        }
    }
    return false;
}

const std::vector<int>* KeyRemap::KeysOf(int virtualKey) const {
    const auto found = keys.find(virtualKey);
    return found != keys.end() ? &found->second : nullptr;
}

int GameKeyByName(const char* name) {
    for (const GameKeyName& key : kGameKeys) {
        if (strcasecmp(key.name, name) == 0) {
            return key.virtualKey;
        }
    }
    return 0;
}
