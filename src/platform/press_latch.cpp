/*
 * Gathers presses in one set while another is shown to the game; StartSample moves the first into
 * the second, so a press shows for one sample.
 */
#include "platform/press_latch.h"

#include <cstddef>

namespace {
constexpr int kLeftButton = 1;
constexpr int kRightButton = 3;
} // namespace

void PressLatch::PressKey(int scanCode) {
    if (scanCode >= 0 && scanCode < kKeyCount) {
        pending.keys[std::size_t(scanCode)] = true;
    }
}

void PressLatch::PressButton(int sdlButton) {
    if (sdlButton == kLeftButton) {
        pending.left = true;
    } else if (sdlButton == kRightButton) {
        pending.right = true;
    }
}

void PressLatch::StartSample() {
    shown = pending;
    pending = Presses{};
}
