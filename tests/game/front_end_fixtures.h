// Fixtures of the movie and start-menu tests: a screen in memory, a scratch working directory for the
// loose files the states open, the scripted tick clock and input, and a sound buffer that counts plays.
#pragma once

#include "fake_tick_source.h"
#include "graphics_fixtures.h"

#include "audio/sound_effects.h"

#include <gtest/gtest.h>

#include <memory>

// Counts how often the sound-effect object starts it; everything else succeeds and does nothing.
class CountingBuffer : public IDirectSoundBuffer {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_FAIL; }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 0; }
    HRESULT GetStatus(DWORD* status) override {
        *status = 0;
        return S_OK;
    }
    HRESULT SetCurrentPosition(DWORD) override { return S_OK; }
    HRESULT GetCurrentPosition(DWORD*, DWORD*) override { return S_OK; }
    HRESULT SetPan(LONG) override { return S_OK; }
    HRESULT Play(DWORD, DWORD, DWORD) override {
        ++plays;
        return S_OK;
    }
    HRESULT Stop() override { return S_OK; }
    HRESULT SetVolume(LONG) override { return S_OK; }
    HRESULT Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD) override { return E_FAIL; }
    HRESULT Unlock(void*, DWORD, void*, DWORD) override { return S_OK; }

    int plays = 0;
};

// A screen, a scratch directory and the fake tick source, whose clock moves on by itself so every tick
// starts without waiting.
class FrontEndTest : public ScreenFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A sound-effect object on the emulated device (the dummy audio driver), so sounds get real buffers.
    void UseSoundDevice();
    // A sound-effect object without a device: loaded sounds are null, and buffers the test puts into
    // ListOfSfxBuffers are still played, so a CountingBuffer sees every play. Clears the list at the end.
    void UseDevicelessSoundObject();

    std::unique_ptr<ScratchDirectory> scratch;
    std::unique_ptr<FakeTickSource> ticks;
    bool devicelessSound = false;
};
