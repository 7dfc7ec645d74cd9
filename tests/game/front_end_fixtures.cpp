/*
 * Builds the screen, scratch folder and fake clock for the front-end tests and releases them in
 * reverse order, after shutting down sound.
 */
#include "front_end_fixtures.h"

#include <algorithm>
#include <iterator>

void FrontEndTest::SetUp() {
    ScreenFixture::SetUp();
    scratch = std::make_unique<ScratchDirectory>();
    ticks = std::make_unique<FakeTickSource>();
    ticks->devices().readStep = 1;
}

void FrontEndTest::TearDown() {
    if (devicelessSound) {
        // The test's own buffers may be in this list, so it is emptied before the sound object is
        // shut down.
        std::fill(std::begin(ListOfSfxBuffers), std::end(ListOfSfxBuffers), nullptr);
    }
    ShutDownSfxObject();
    ticks.reset();
    scratch.reset();
    ScreenFixture::TearDown();
}

void FrontEndTest::UseSoundDevice() {
    InitializeSfxObject();
    ASSERT_NE(PtrSfxObject, nullptr);
    ASSERT_TRUE(PtrSfxObject->DeviceAvailable());
}

void FrontEndTest::UseDevicelessSoundObject() {
    SoundDeviceAccess access;
    access.create = [](const GUID*, IDirectSound**, IUnknown*) -> HRESULT { return E_FAIL; };
    access.wait = [](DWORD) {};
    access.report = [](HWND, const char*, const char*, UINT) { return 0; };
    InitializeSfxObject(access);
    devicelessSound = true;
}
