// The mixer on SDL's real audio thread (the dummy driver pulls at the real rate) while the game thread
// creates, fills, plays, stops, pans, moves and releases buffers as fast as it can. Run under
// ThreadSanitizer and AddressSanitizer, a missing lock or a buffer freed under the mixer shows up here.
#include "platform/platform.h"
#include "winshim/direct_sound.h"
#include "winshim/window_shim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

void Fill(IDirectSoundBuffer* buffer, std::mt19937& random) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0;
    DWORD n2 = 0;
    if (buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER) != S_OK) {
        return;
    }
    auto* bytes = static_cast<uint8_t*>(p1);
    for (DWORD i = 0; i < n1; ++i) {
        bytes[i] = static_cast<uint8_t>(random());
    }
    buffer->Unlock(p1, n1, p2, n2);
}

TEST(SoundThreadStress, TheGameThreadChangesBuffersWhileTheAudioThreadMixes) {
    IDirectSound* device = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), S_OK); // starts the platform and its output
    plat_audio_set_mixer(MixAllBuffers);

    const WAVEFORMATEX formats[] = {PcmFormat(1, 8, 11025), PcmFormat(2, 8, 22050), PcmFormat(1, 16, 44100),
                                    PcmFormat(2, 16, 48000)};
    std::mt19937 random(12345);
    std::vector<IDirectSoundBuffer*> buffers;
    IDirectSoundBuffer* witness = nullptr; // a looping buffer left playing: proves the thread mixes
    {
        DSBUFFERDESC description = {sizeof(DSBUFFERDESC), 0, 1 << 20, 0, &formats[2]};
        ASSERT_EQ(device->CreateSoundBuffer(&description, &witness, nullptr), S_OK);
        witness->SetVolume(-10000);
        witness->Play(0, 0, DSBPLAY_LOOPING);
    }
    DWORD firstWitness = 0;
    witness->GetCurrentPosition(&firstWitness, nullptr);

    const uint32_t startMs = plat_ticks_ms();
    int operations = 0;
    while (plat_ticks_ms() - startMs < 1500) {
        const int action = static_cast<int>(random() % 9);
        if (action == 0 || buffers.size() < 4) {
            DSBUFFERDESC description = {sizeof(DSBUFFERDESC), 0, static_cast<DWORD>(64 + random() % 8192), 0,
                                        &formats[random() % 4]};
            IDirectSoundBuffer* buffer = nullptr;
            ASSERT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), S_OK);
            Fill(buffer, random);
            buffers.push_back(buffer);
            continue;
        }
        const size_t pick = random() % buffers.size();
        IDirectSoundBuffer* buffer = buffers[pick];
        DWORD status = 0;
        DWORD play = 0;
        switch (action) {
        case 1:
            buffer->Play(0, 0, random() % 2);
            break;
        case 2:
            buffer->Stop();
            Fill(buffer, random); // a stopped buffer is the game's to rewrite
            break;
        case 3:
            buffer->SetPan(static_cast<LONG>(random() % 20001) - 10000);
            break;
        case 4:
            buffer->SetVolume(-static_cast<LONG>(random() % 10001));
            break;
        case 5:
            buffer->SetCurrentPosition(random() % 10000);
            break;
        case 6:
            buffer->GetStatus(&status);
            buffer->GetCurrentPosition(&play, nullptr);
            break;
        default:
            buffer->Release();
            buffers.erase(buffers.begin() + static_cast<ptrdiff_t>(pick));
            break;
        }
        ++operations;
    }
    DWORD lastWitness = 0;
    witness->GetCurrentPosition(&lastWitness, nullptr);
    for (IDirectSoundBuffer* buffer : buffers) {
        buffer->Release();
    }
    witness->Release();
    device->Release();
    WinShimShutdown();

    EXPECT_GT(operations, 1000);
    // 1.5 s at 44.1 kHz moves a 16-bit mono buffer by about 132 KB; anything clearly above zero shows the
    // audio thread was mixing during the test.
    EXPECT_NE(firstWitness, lastWitness);
    EXPECT_TRUE(g_activeBuffers.empty());
}

} // namespace
