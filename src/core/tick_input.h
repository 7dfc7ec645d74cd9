// Per-tick pacing and input sampling, shared by every top-level state. A state's runTick calls
// GetTickCountsAndAsyncStates first: it waits for the tick's scheduled start, samples the cursor, the two
// mouse buttons and the 22 game keys, schedules the next tick and says whether this tick may draw.
// Main thread only.
#pragma once

#include <cstdint>

// Ticks per second: 45 normally; movies set 15 while they play and restore it, the game menu changes it.
extern int TimeResolution_45or15;

// Earliest time (milliseconds, kept as a float so the fraction of 1000 / rate accumulates) at which the
// next tick may start. It counts from the schedule's base, which is 0 for the first 2^18 ms of a run and
// moves on in whole steps after that, so the float keeps its resolution however long the program runs.
extern float GatedTick;

// Mouse-button history, 4 bits per sample: bit 0 the left button and bit 1 the right button at the latest
// sample, bits 4 and 5 one sample earlier, and so on. A click is (MouseInput & 0x11) == 1.
extern int MouseInput;

// Key-state slots indexed by the key's PC scan code: bit 0 is the key at the latest sample, bit 4 at the
// sample before. 0x01 just pressed, 0x11 held, 0x10 just released, 0x00 up.
extern uint8_t InputStates128[128];

// The slots that are sampled. Slot 50 is fed by "P" and slot 68 by "M".
enum KeySlot : int {
    kSlotEscape = 1,
    kSlotDigit1 = 2,
    kSlotDigit2 = 3,
    kSlotDigit3 = 4,
    kSlotDigit4 = 5,
    kSlotDigit5 = 6,
    kSlotW = 17,
    kSlotI = 23,
    kSlotControl = 29,
    kSlotC = 46,
    kSlotP = 50,
    kSlotSpace = 57,
    kSlotF1 = 59,
    kSlotF2 = 60,
    kSlotF3 = 61,
    kSlotF4 = 62,
    kSlotM = 68,
    kSlotUp = 72,
    kSlotLeft = 75,
    kSlotRight = 77,
    kSlotDown = 80,
    kSlotF11 = 87,
};

struct InputCode {
    uint8_t slot;
    int virtualKey;
};
constexpr int kInputCodeCount = 22;
// The keys sampled every tick, in sampling order.
extern const InputCode InputCodes[kInputCodeCount];

// True in the one tick in which the slot's key went down.
inline bool KeyJustPressed(int slot) {
    return (InputStates128[slot] & 0x11) == 0x01;
}

// Called first by every state's runTick. Waits until the tick's scheduled start (sleeping while more than
// about 1 ms remains, then spinning on the tick count), stores the cursor (640x480 logical coordinates) in
// *x and *y, shifts the buttons into MouseInput and stores it in *buttons, shifts every key into its slot,
// and moves the schedule on by 1000 / TimeResolution_45or15 ms. The schedule restarts at the present when
// it has fallen 500 ms or more behind. Returns 1 when the caller may draw this tick, 0 when the tick is
// late and should only run its logic.
int GetTickCountsAndAsyncStates(int* x, int* y, int* buttons);

// Called when a movie or a session starts and when the session reloads: restarts the schedule at the
// present, reseeds PseudoRng from the tick count and clears every key slot. MouseInput is kept.
void ResetRngAndAsyncKeys();

// What the sampling reads: the millisecond clock, a sleep, the cursor and the key and button state. The
// program uses the window shim's; tests install a scripted source so pacing is checked without waiting.
struct TickInputSource {
    uint32_t (*tickCount)();
    void (*sleep)(uint32_t milliseconds);
    void (*cursorPos)(int* x, int* y);
    bool (*keyDown)(int virtualKey); // virtual keys, 1 and 2 being the left and right mouse buttons
};

// Installs a source; none restores the window shim's. The source must outlive its use. The schedule's
// clock starts again from the new source's first reading.
void SetTickInputSource(const TickInputSource* source);
