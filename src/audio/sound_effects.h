// Sound effects: short raw sample files (8-bit unsigned mono, no header, the rate given by whoever loads
// them) loaded whole into static buffers of the DirectSound emulation and played once with a stereo
// position. One SfxObject (PtrSfxObject) owns the device object (DirectSoundObject, shared with the music);
// the effects of "sfx.txt" live in ListOfSfxBuffers for the whole run, played by slot number.
#pragma once

#include "winshim/direct_sound.h"
#include "winshim/win32_types.h"

class UnpackedFileBase;

constexpr int kSfxSlots = 100; // slot 0 is unused; the list names slots 1 to 99
constexpr int kSfxMaxRate = 192000;
// Sound files beyond this size (over 25 minutes at 11,025 Hz) are refused rather than read into memory.
constexpr int kSfxMaxBytes = 16 << 20;

// The interface the game plays sounds through; every operation but Nothing is the object's own.
class SfxObjectBase {
public:
    virtual ~SfxObjectBase() = default;
    virtual void Nothing() {}
    virtual void RunPlay(IDirectSoundBuffer* buffer, int volume, int pan) = 0;
    virtual IDirectSoundBuffer* CreateDirectSoundBuffer(const uint8_t* samples, int length,
                                                        unsigned rate) = 0;
    virtual void CallRuntimeFunction(IDirectSoundBuffer* buffer) = 0;
};

// How the sound-effect object reaches its device: the emulation's DirectSoundCreate, the pause before the
// one retry, and the message box that reports a missing device. Tests replace them.
struct SoundDeviceAccess {
    HRESULT (*create)(const GUID* device, IDirectSound** out, IUnknown* outer);
    void (*wait)(DWORD milliseconds);
    int (*report)(HWND window, const char* text, const char* caption, UINT type);
};
SoundDeviceAccess DefaultSoundDeviceAccess();

class SfxObject : public SfxObjectBase {
public:
    // Opens the device into DirectSoundObject, retrying once after 3 seconds; when both attempts fail it
    // shows "Direct Sound Error" once and every effect is silent from then on.
    explicit SfxObject(const SoundDeviceAccess& access = DefaultSoundDeviceAccess());
    ~SfxObject() override; // releases DirectSoundObject when the device was available

    // Plays a buffer once. A buffer that is already playing restarts from its beginning instead of
    // sounding twice. pan runs from 0 (left) over 128 (centre) to 255 (right); volume is not used (callers
    // pass 255). A null buffer does nothing.
    void RunPlay(IDirectSoundBuffer* buffer, int volume, int pan) override;
    // A static 8-bit mono buffer at `rate` Hz holding the `length` samples; null without a device or when
    // the buffer cannot be made.
    IDirectSoundBuffer* CreateDirectSoundBuffer(const uint8_t* samples, int length, unsigned rate) override;
    // Releases a buffer the caller owns (the start menu's and the movies' sounds); null is allowed.
    void CallRuntimeFunction(IDirectSoundBuffer* buffer) override;

    bool DeviceAvailable() const { return available; }

private:
    bool available = false;
};

extern SfxObject* PtrSfxObject;
extern IDirectSound* DirectSoundObject;
extern IDirectSoundBuffer* ListOfSfxBuffers[kSfxSlots];

// Called by the main function after the window exists, before InitializeMusicObject.
void InitializeSfxObject(const SoundDeviceAccess& access = DefaultSoundDeviceAccess());
// Called at shut-down after ShutDownMusicObject: releases the listed effects and the object, if any.
void ShutDownSfxObject();

// The pan value DirectSound takes for a game pan of 0-255: (pan - 128) * 10000 / 128, truncating.
LONG SfxPanToDirectSound(int pan);

// Loads a sound file whole and makes a buffer of it; null when the file is missing, empty, too large or
// its rate is outside 1 to 192,000 Hz (the last three with a line on standard error), or without a
// device. Used by the list loader, the start menu and the movies, which release theirs with
// CallRuntimeFunction.
IDirectSoundBuffer* RunMenuSound(const char* name, int rate);

// Reads sound-effect records ("%d %s %d": slot, file name, rate) from `stream` until a slot number below
// 1 (the end of the stream reads as 0) and stores load(name, rate) in each record's slot of
// ListOfSfxBuffers. Slots of 100 or more are reported on standard error and skipped; a slot named twice
// keeps the later sound. `listName` names the file in diagnostics.
void ReadSoundEffectList(UnpackedFileBase* stream, const char* listName,
                         IDirectSoundBuffer* (*load)(const char* name, int rate) = RunMenuSound);

// Loads "sfx.txt" into ListOfSfxBuffers. Called once by the first state of the main loop.
void LoadSoundEffectList();
