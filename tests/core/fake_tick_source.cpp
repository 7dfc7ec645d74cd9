/*
 * Drives the tick sampling from one shared g_devices record, which the callbacks read and tests
 * change through devices(). The constructor clears that record and the sampling globals, and the
 * destructor uninstalls the callbacks, so two FakeTickSource objects must not overlap. Sleeping
 * only moves the clock forward.
 */
#include "fake_tick_source.h"

#include <cstring>

namespace {

FakeDevices g_devices;

uint32_t FakeTickCount() {
    // The caller gets the time before the step: with now 100 and readStep 5, two reads give 100
    // and 105.
    uint32_t t = g_devices.now;
    g_devices.reads.push_back(t);
    g_devices.now += g_devices.readStep;
    return t;
}

void FakeSleep(uint32_t milliseconds) {
    g_devices.sleeps.push_back(milliseconds);
    g_devices.now += milliseconds;
}

void FakeCursorPos(int* x, int* y) {
    *x = g_devices.cursorX;
    *y = g_devices.cursorY;
}

bool FakeKeyDown(int virtualKey) {
    return g_devices.keysDown.count(virtualKey) != 0;
}

const TickInputSource kFakeSource = {FakeTickCount, FakeSleep, FakeCursorPos, FakeKeyDown};

} // namespace

FakeTickSource::FakeTickSource() {
    g_devices = FakeDevices{};
    SetTickInputSource(&kFakeSource);
    TimeResolution_45or15 = 45;
    GatedTick = 0.0f;
    MouseInput = 0;
    std::memset(InputStates128, 0, sizeof InputStates128);
}

FakeTickSource::~FakeTickSource() {
    SetTickInputSource(nullptr);
}

FakeDevices& FakeTickSource::devices() {
    return g_devices;
}
