// Streamed music: one track "track%02d.pcm" at a time, decoded on the fly into a 512 KiB looping sound
// buffer, topped up from the game loop in 32 KiB steps, and released once the whole track has played.
// Everything here runs on the game thread; the emulation mixes the buffer on the audio thread.
#pragma once

#include "audio/adpcm_decoder.h"
#include "files/unpacked_file.h"
#include "winshim/direct_sound.h"

#include <cstdint>
#include <memory>
#include <vector>

constexpr DWORD kMusicBufferBytes = 0x80000;
constexpr DWORD kMusicRefillStep = 0x8000;

class MusicObjectBase {
public:
    virtual ~MusicObjectBase() = default;
    virtual void Nothing() {}
    virtual void LoadAndPlayNewTrack(unsigned track) = 0;
    virtual void ReleaseMusicBuffer() = 0;
    virtual void UpdateSoundBuffer() = 0;
    virtual int CalculateTotalSamples(int track) = 0;
};

class MusicObject : public MusicObjectBase {
public:
    explicit MusicObject(IDirectSound* device); // null: no device, the music stays idle
    ~MusicObject() override;                    // releases the buffer and closes the stream
    MusicObject(const MusicObject&) = delete;
    MusicObject& operator=(const MusicObject&) = delete;

    // Stops any current track and starts "track%02d.pcm" of that number. A missing file leaves silence
    // without a message; a header the game cannot play leaves silence with "music: NAME: reason" on
    // standard error.
    void LoadAndPlayNewTrack(unsigned track) override;
    // Stops and releases the buffer and closes the stream; nothing without a buffer.
    void ReleaseMusicBuffer() override;
    // Called once per frame by the running game: tops the buffer up behind the play position and releases
    // it once the track has been played to its end.
    void UpdateSoundBuffer() override;
    // The current track's length in whole seconds (the argument is not used); 0 before any track.
    int CalculateTotalSamples(int track) override;

    // Volume in hundredths of a decibel (0 full, -10,000 silent); applied at once to a playing track.
    void SetVolume(LONG volume);
    LONG Volume() const { return volume; }
    bool IsPlaying() const { return playing; }
    // The streaming buffer, or null when idle.
    IDirectSoundBuffer* Buffer() const { return buffer; }

private:
    bool LoadTrackPcm(unsigned track, int64_t* trackSize);
    void FillLocked(DWORD offset, DWORD bytes);
    void FillPart(uint8_t* part, DWORD bytes);

    IDirectSound* device;
    int32_t bits = 0;
    int32_t rate = 0;
    int32_t channels = 0;
    LONG volume = 0;
    bool playing = false;
    int64_t written = 0;
    int64_t played = 0;
    int64_t end = 0;
    DWORD lastPosition = 0;
    IDirectSoundBuffer* buffer = nullptr;
    TrackDecoder decoder{1};
    std::unique_ptr<UnpackedFileBase> stream;
    std::vector<uint8_t> codes;   // input bytes of one decoding step
    std::vector<int16_t> decoded; // output samples of one decoding step
};

extern MusicObject* PtrMusicObject;

// Creates the music object on DirectSoundObject (so after InitializeSfxObject) at full volume. Called by
// the main function at start-up.
void InitializeMusicObject();
// Destroys it. Called first at shut-down.
void ShutDownMusicObject();
// Volume = -10,000 - truncate(level * -10,000): level 1 is full, 0 silent.
void SetMusicVolume(float level);
