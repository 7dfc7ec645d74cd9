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
constexpr int64_t kSpinMilliseconds = 1;
constexpr float kMaxLagMilliseconds = 500.0f;

// GatedTick counts from scheduleBase, not from the clock's zero: a 32-bit float holds whole milliseconds
// exactly only up to 2^24 (4.6 hours), and well before that the 22.2 ms step would round to 22 or 24 ms.
// Below kRebaseMilliseconds the base is 0, so a run's first minute keeps the float values the schedule has
// always had; a schedule that reaches it moves that many milliseconds into the base, which changes neither
// comparison nor truncation, and one that starts later counts from its own start. Past 2^16 the float's
// rounding of the step would drift the schedule by more than a millisecond a minute.
constexpr int64_t kRebaseMilliseconds = int64_t(1) << 16;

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

// The 32-bit tick count wraps after 49.7 days; the schedule reads it as a 64-bit count of milliseconds,
// which holds as long as two reads are less than 49 days apart (every tick reads it).
struct ExtendedClock {
    bool started = false;
    uint32_t last = 0;
    int64_t value = 0;
};
ExtendedClock g_clock;
int64_t g_scheduleBase = 0;

int64_t Now() {
    const uint32_t raw = g_source->tickCount();
    if (!g_clock.started) {
        g_clock = {true, raw, int64_t(raw)};
    } else {
        g_clock.value += int64_t(uint32_t(raw - g_clock.last));
        g_clock.last = raw;
    }
    return g_clock.value;
}

// Starts the schedule at `now` (milliseconds of the extended clock), counting from the base that is kept
// while the distance to it stays small; a session started at any instant therefore meets the same float
// values as one started at 0.
void RestartSchedule(int64_t now) {
    if (now - g_scheduleBase < kRebaseMilliseconds) {
        GatedTick = static_cast<float>(now - g_scheduleBase);
    } else {
        g_scheduleBase = now;
        GatedTick = 0.0f;
    }
}

} // namespace

void SetTickInputSource(const TickInputSource* source) {
    g_source = source != nullptr ? source : &kShimSource;
    g_clock = ExtendedClock{};
    g_scheduleBase = 0;
}

int GetTickCountsAndAsyncStates(int* x, int* y, int* buttons) {
    int64_t now = Now();
    while (now - g_scheduleBase < static_cast<int64_t>(GatedTick)) {
        const int64_t remaining = static_cast<int64_t>(GatedTick) - (now - g_scheduleBase);
        if (remaining > kSpinMilliseconds) {
            g_source->sleep(static_cast<uint32_t>(remaining - kSpinMilliseconds));
        }
        now = Now();
    }
    const int64_t t = now - g_scheduleBase;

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
        RestartSchedule(now);
        return 1;
    }
    const int draw = t <= static_cast<int64_t>(GatedTick) ? 1 : 0;
    if (GatedTick >= static_cast<float>(kRebaseMilliseconds)) {
        GatedTick -= static_cast<float>(kRebaseMilliseconds);
        g_scheduleBase += kRebaseMilliseconds;
    }
    return draw;
}

void ResetRngAndAsyncKeys() {
    const int64_t now = Now();
    g_scheduleBase = 0;
    RestartSchedule(now);
    // The seed is the tick count as a 32-bit int through a float, as it has always been taken.
    SetRngSeed(static_cast<int>(static_cast<float>(static_cast<int>(static_cast<uint32_t>(now)))));
    std::memset(InputStates128, 0, sizeof InputStates128);
}
