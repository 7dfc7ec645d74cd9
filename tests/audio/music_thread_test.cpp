// Music and effects on the real audio thread: the game thread streams a track and fires effects while
// SDL's dummy driver pulls the mix at the real rate. Under ThreadSanitizer this shows whether the
// streaming writes stay clear of what the mixer reads, and that their ordering is published.
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "audio_fixture.h"
#include "winshim/window_shim.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MusicOnTheAudioThread, StreamsAndPlaysEffectsWhileTheMixerRuns) {
    ScratchDirectory scratch;
    // Ten seconds of stereo 44.1 kHz music: 1.7 MB decoded, more than three times the buffer.
    ScratchDirectory::Write("track01.pcm", EncodeTrackFile(TestMusic(2, 44100, 441000), 2, 44100));
    InitializeSfxObject(); // the real device: starts the platform and its audio output
    InitializeMusicObject();
    const std::vector<uint8_t> click(2000, 200);
    IDirectSoundBuffer* effect = PtrSfxObject->CreateDirectSoundBuffer(click.data(), 2000, 22050);
    ASSERT_NE(effect, nullptr);

    PtrMusicObject->LoadAndPlayNewTrack(1);
    ASSERT_TRUE(PtrMusicObject->IsPlaying());
    DWORD first = 0;
    PtrMusicObject->Buffer()->GetCurrentPosition(&first, nullptr);
    const DWORD startMs = GetTickCount();
    int tick = 0;
    while (GetTickCount() - startMs < 1500) {
        PtrMusicObject->UpdateSoundBuffer();
        if (++tick % 7 == 0) {
            PtrSfxObject->RunPlay(effect, 255, tick % 256);
        }
        if (tick % 50 == 0) {
            SetMusicVolume(static_cast<float>(tick % 100) / 100.0f);
        }
        Sleep(5);
    }
    ASSERT_TRUE(PtrMusicObject->IsPlaying());
    DWORD last = 0;
    PtrMusicObject->Buffer()->GetCurrentPosition(&last, nullptr);
    EXPECT_NE(first, last); // the audio thread really played the track

    PtrSfxObject->CallRuntimeFunction(effect);
    ShutDownMusicObject();
    ShutDownSfxObject();
    EXPECT_TRUE(g_activeBuffers.empty());
    WinShimShutdown();
}

} // namespace
