// A scripted clock, cursor and keyboard for the tick sampling, so pacing is checked without waiting.
#pragma once

#include "core/tick_input.h"

#include <cstdint>
#include <set>
#include <vector>

struct FakeDevices {
    uint32_t now = 0;
    uint32_t readStep = 0; // added to the clock after every read, to let a spin wait end
    std::vector<uint32_t> reads;
    std::vector<uint32_t> sleeps;
    std::set<int> keysDown;
    int cursorX = 0;
    int cursorY = 0;
};

// Installs the fake devices for the lifetime of the object and resets the sampling globals.
class FakeTickSource {
public:
    FakeTickSource();
    ~FakeTickSource();
    FakeDevices& devices();
};
