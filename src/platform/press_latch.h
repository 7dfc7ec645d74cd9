// Presses shorter than the time between two tick samples. The game polls the keyboard and mouse state once
// per tick, so a key tapped and released between two samples (a touchpad tap, a quick click) would never be
// seen; the platform notes every press as its event arrives and shows it at the next sample as if the key
// had been held there, so the game sees a short press. Used by platform_input.cpp and its tests.
#pragma once

#include <array>

class PressLatch {
public:
    static constexpr int kKeyCount = 512; // SDL scan codes

    // A key or button went down (the event watch, as the event arrives). Out-of-range codes are ignored.
    void PressKey(int scanCode);
    void PressButton(int sdlButton); // 1 left, 3 right; others are ignored

    // Called at the start of each tick sample: what was pressed since the last sample becomes what this
    // sample shows, and the latch starts empty for the next one.
    void StartSample();

    // What the current sample shows in addition to the devices' own state.
    const bool* Keys() const { return shown.keys.data(); }
    bool Left() const { return shown.left; }
    bool Right() const { return shown.right; }

    void Clear() { *this = PressLatch{}; }

private:
    struct Presses {
        std::array<bool, kKeyCount> keys{};
        bool left = false;
        bool right = false;
    };
    Presses pending;
    Presses shown;
};
