// The record an object passes with MsgSetWindowSlot to claim one of the session's interface slots: the
// rectangle of the screen (640 x 480 coordinates, right and bottom exclusive) in which it takes the mouse,
// and the object itself. An empty rectangle claims the slot for ticks only.
#pragma once

#include <cstdint>

class GameWindowBase;

struct WindowSlotRecord {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    GameWindowBase* object;
};
