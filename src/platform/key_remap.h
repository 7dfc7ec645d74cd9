// The player's key map: which keyboard keys give each virtual key the game samples, where settings.ini
// changes the built-in map. Remapping changes only which device key is read; the game still sees its own
// virtual keys, so replays and recordings (which carry those) mean what they always meant.
#pragma once

#include <map>
#include <vector>

class KeyRemap {
public:
    // The keys (SDL scan codes) that give `virtualKey` from now on, in place of the built-in ones.
    void Set(int virtualKey, std::vector<int> scanCodes) { keys[virtualKey] = std::move(scanCodes); }

    // Whether `virtualKey` is down: its remapped keys when it has some, else the built-in map
    // (VirtualKeyDown). The mouse buttons are read as always.
    bool Down(int virtualKey, const bool* keyState, int keyCount, bool leftButton, bool rightButton) const;

    bool Empty() const { return keys.empty(); }
    const std::vector<int>* KeysOf(int virtualKey) const;

private:
    std::map<int, std::vector<int>> keys;
};

// The game keys by the names settings.ini uses ("Escape", "Up", "F11", "1", "Control" ...): the virtual
// key, or 0 for an unknown name (compared without regard to case).
int GameKeyByName(const char* name);
