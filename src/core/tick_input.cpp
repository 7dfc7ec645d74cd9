#include "core/tick_input.h"

#include "core/pseudo_rng.h"
#include "winshim/window_shim.h"

#include <cstring>

int TimeResolution_45or15 = 45;
float GatedTick = 0.0f;
int MouseInput = 0;
uint8_t InputStates128[128] = {};

const InputCode InputCodes[kInputCodeCount] = {
    {kSlotEscape, VK_ESCAPE},
    {kSlotDigit1, '1'},
    {kSlotDigit2, '2'},
    {kSlotDigit3, '3'},
    {kSlotDigit4, '4'},
    {kSlotDigit5, '5'},
    {kSlotSpace, VK_SPACE},
    {kSlotW, 'W'},
    {kSlotI, 'I'},
    {kSlotC, 'C'},
    {kSlotP, 'P'},
    {kSlotF1, VK_F1},
    {kSlotF2, VK_F2},
    {kSlotF3, VK_F3},
    {kSlotF4, VK_F4},
    {kSlotM, 'M'},
    {kSlotUp, VK_UP},
    {kSlotLeft, VK_LEFT},
    {kSlotRight, VK_RIGHT},
    {kSlotDown, VK_DOWN},
    {kSlotF11, VK_F11},
    {kSlotControl, VK_CONTROL},
};

namespace {

// The last millisecond before a tick starts is spun rather than slept, because a sleep may overshoot a
// little. It is the clock's own step: a longer spin bought no steadier ticks and burned a share of a core
// at an idle menu.
constexpr int kSpinMilliseconds = 1;
constexpr float kMaxLagMilliseconds = 500.0f;

uint32_t ShimTickCount() {
    return GetTickCount();
}

void ShimSleep(uint32_t milliseconds) {
    Sleep(milliseconds);
}

void ShimCursorPos(int* x, int* y) {
    POINT point{};
    GetCursorPos(&point);
    *x = point.x;
    *y = point.y;
}

bool ShimKeyDown(int virtualKey) {
    return GetAsyncKeyState(virtualKey) != 0;
}

const TickInputSource kShimSource = {ShimTickCount, ShimSleep, ShimCursorPos, ShimKeyDown};
const TickInputSource* g_source = &kShimSource;

int Now() {
    return static_cast<int>(g_source->tickCount());
}

} // namespace

void SetTickInputSource(const TickInputSource* source) {
    g_source = source != nullptr ? source : &kShimSource;
}

int GetTickCountsAndAsyncStates(int* x, int* y, int* buttons) {
    int t = Now();
    while (t < static_cast<int>(GatedTick)) {
        int remaining = static_cast<int>(GatedTick) - t;
        if (remaining > kSpinMilliseconds) {
            g_source->sleep(static_cast<uint32_t>(remaining - kSpinMilliseconds));
        }
        t = Now();
    }

    g_source->cursorPos(x, y);

    int left = g_source->keyDown(VK_LBUTTON) ? 1 : 0;
    int right = g_source->keyDown(VK_RBUTTON) ? 1 : 0;
    MouseInput = static_cast<int>(static_cast<uint32_t>(MouseInput) << 4) | (right << 1) | left;
    *buttons = MouseInput;

    for (const InputCode& code : InputCodes) {
        uint8_t& slot = InputStates128[code.slot];
        slot = static_cast<uint8_t>(((slot & 1) << 4) | (g_source->keyDown(code.virtualKey) ? 1 : 0));
    }

    GatedTick = GatedTick + 1000.0f / static_cast<float>(TimeResolution_45or15);
    if (static_cast<float>(t) - kMaxLagMilliseconds >= GatedTick) {
        GatedTick = static_cast<float>(t);
    }
    return t <= static_cast<int>(GatedTick) ? 1 : 0;
}

void ResetRngAndAsyncKeys() {
    GatedTick = static_cast<float>(Now());
    SetRngSeed(static_cast<int>(GatedTick));
    std::memset(InputStates128, 0, sizeof InputStates128);
}
