// The DirectSound emulation: a device object that makes secondary sound buffers, the buffers themselves
// (plain system memory that the mixer reads directly), and MixAllBuffers, the software mixer that the
// platform's audio callback runs on SDL's audio thread. The game thread calls everything here except
// MixAllBuffers; every change the mixer can see (the active list, a buffer's play state, position, volume
// and pan) is made under the platform's audio lock.
#pragma once

#include "winshim/com_unknown.h"
#include "winshim/win32_types.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// PCM format record of a sound buffer. The mixer reads channels, samples per second, block align (bytes
// per sample frame) and bits per sample; the tag is not checked.
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};

constexpr WORD WAVE_FORMAT_PCM = 1;

// The PCM format of interleaved frames of `channels` samples of `bits` each at `rate` frames per second:
// block align and bytes per second follow from the three. Used by whoever creates a sound buffer.
constexpr WAVEFORMATEX PcmFormat(WORD channels, WORD bits, DWORD rate) {
    const auto align = static_cast<WORD>(channels * bits / 8);
    return {WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
}

// Description of a buffer to create. Only the buffer bytes and the format are read; the flags are not.
struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    const WAVEFORMATEX* lpwfxFormat;
};

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSBPLAY_LOOPING = 1;      // Play flag: loop instead of stopping at the end
constexpr DWORD DSBLOCK_ENTIREBUFFER = 2; // Lock flag: the whole buffer, ignoring offset and bytes
// Buffer-description flags: the emulation ignores them, the game states them as it always has.
constexpr DWORD DSBCAPS_STATIC = 0x2;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr DWORD DSBCAPS_CTRLPAN = 0x40;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x80;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x10000; // precise play-position reporting
constexpr DWORD DSBSTATUS_PLAYING = 1;
constexpr DWORD DSBSTATUS_LOOPING = 2;
constexpr LONG DSBVOLUME_MIN = -10000;

// A secondary sound buffer. Virtual operations in slot order after IUnknown's.
class IDirectSoundBuffer : public IUnknown {
public:
    virtual HRESULT GetStatus(DWORD* status) = 0;
    virtual HRESULT SetCurrentPosition(DWORD offset) = 0;
    virtual HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) = 0;
    virtual HRESULT SetPan(LONG pan) = 0;
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT SetVolume(LONG volume) = 0;
    virtual HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                         DWORD flags) = 0;
    virtual HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) = 0;
};

// The sound device. Virtual operations in slot order after IUnknown's.
class IDirectSound : public IUnknown {
public:
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** out,
                                      IUnknown* outer) = 0;
};

// The device object holds no state; it only makes buffers.
class CImpIDirectSound : public IDirectSound {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override; // destroys the object, returns 0
    ~CImpIDirectSound() override = default;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;
    // Missing description or out pointer: E_POINTER. Otherwise makes a silent, stopped buffer of the
    // description's size and format (16-bit stereo 44100 Hz when it has none), appends it to the active
    // list and returns 0. A buffer whose memory cannot be allocated (or of 0 bytes) is still made; it is
    // never mixed and its Lock fails.
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** out,
                              IUnknown* outer) override;
};

class CImpIDirectSoundBuffer : public IDirectSoundBuffer {
public:
    CImpIDirectSoundBuffer(DWORD bytes, const WAVEFORMATEX& format);

    HRESULT QueryInterface(REFIID iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override; // stops the buffer, then destroys it; returns 0
    // Removes the buffer from the active list under the audio lock, then frees its memory.
    ~CImpIDirectSoundBuffer() override;
    // 1 while playing, plus 2 when the last Play asked for looping. Read without the lock.
    HRESULT GetStatus(DWORD* status) override;
    HRESULT SetCurrentPosition(DWORD offset) override;
    // Play cursor = the whole byte position modulo the size; the write cursor is 2048 bytes ahead of it.
    // Either pointer may be missing. Read without the lock.
    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override;
    HRESULT SetPan(LONG pan) override;
    // Starts (or resumes, the position is kept) playback; flags bit 0 asks for looping.
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT Stop() override; // keeps the position
    HRESULT SetVolume(LONG volume) override;
    // Hands out the region [offset, offset + bytes) of the sample memory, in two parts when it wraps past
    // the end; DSBLOCK_ENTIREBUFFER gives the whole memory in one part. A request for more than the
    // buffer holds is cut to the buffer's size, so the two parts never overlap or run past the memory.
    // No lock is taken: the caller keeps its writes away from the part being played.
    HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                 DWORD flags) override;
    // Copies nothing (the memory is the buffer's own); publishes the written samples to the mixer.
    HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) override;

    // Called by MixAllBuffers with the audio lock held: adds this buffer's samples to `frames` stereo
    // float frames at the output rate `outputRate`.
    void MixInto(float* out, int frames, int outputRate);

    DWORD Size() const { return size; }
    const WAVEFORMATEX& Format() const { return format; }

private:
    std::unique_ptr<uint8_t[]> data; // none when it could not be allocated
    DWORD size;
    WAVEFORMATEX format;
    std::atomic<double> position{0.0}; // play position in bytes; fractional between samples
    LONG volume = 0;                   // hundredths of a decibel, 0 = full
    LONG pan = 0;                      // hundredths of a decibel; < 0 attenuates the right side
    std::atomic<bool> playing{false};
    std::atomic<bool> looping{false};
    // Bumped by every Unlock, read by the mixer before it reads the samples: orders the game's writes
    // before the audio thread's reads of the same memory.
    std::atomic<uint32_t> published{0};
};

// Every buffer that exists, in creation order. Shared with the audio thread and changed only under the
// audio lock.
extern std::vector<CImpIDirectSoundBuffer*>& g_activeBuffers;

// Runs WinShimInit; a missing out pointer gives E_FAIL; otherwise stores a new CImpIDirectSound in *out
// and returns 0. Called by the sound-effect object at start-up.
HRESULT DirectSoundCreate(const GUID* device, IDirectSound** out, IUnknown* outer);

// Installs MixAllBuffers as the platform's mixer. Called once by the layer's start-up (WinShimInit).
void WinShimDSoundInit();

// Adds every playing buffer of g_activeBuffers, in order, into `out` (`frames` interleaved left/right
// float pairs, zeroed by the caller). Runs on the audio thread inside the platform's audio callback, which
// holds the audio lock for the whole call; it allocates nothing. No clipping: the callback clamps the sum.
void MixAllBuffers(float* out, int frames);
