// The stereo audio output: one device stream whose callback, on SDL's audio thread, asks the mixer for
// float samples and hands them on as signed 16-bit samples.
#include "platform/frame_math.h"
#include "platform/platform_state.h"

#include <cstdio>
#include <vector>

SDL_AudioStream* g_audioStream = nullptr;
SDL_Mutex* g_audioMutex = nullptr;
SDL_AudioSpec g_audioSpec{};
PlatMixer g_mixer = nullptr;

namespace {

constexpr int kBytesPerFrame = 4; // two 16-bit channels

void SDLCALL AudioCallback(void* /*userData*/, SDL_AudioStream* stream, int additionalAmount, int /*total*/) {
    if (additionalAmount <= 0 || g_audioMutex == nullptr) {
        return;
    }
    SDL_LockMutex(g_audioMutex);
    const int frames = additionalAmount / kBytesPerFrame;
    std::vector<float> mixed(size_t(frames) * 2, 0.0f);
    if (g_mixer != nullptr) {
        g_mixer(mixed.data(), frames);
    }
    std::vector<int16_t> samples(mixed.size());
    for (size_t i = 0; i < mixed.size(); ++i) {
        samples[i] = MixSampleTo16(mixed[i]);
    }
    SDL_PutAudioStreamData(stream, samples.data(), int(samples.size() * sizeof(int16_t)));
    SDL_UnlockMutex(g_audioMutex);
}

} // namespace

void OpenAudioOutput() {
    // A failed start of the subsystem is only a warning; the stream below then fails with its own.
    if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) {
        std::printf("WARNING: SDL audio init failed, running without audio: %s\n", SDL_GetError());
    }
    g_audioMutex = SDL_CreateMutex();
    g_audioSpec.format = SDL_AUDIO_S16LE;
    g_audioSpec.channels = 2;
    g_audioSpec.freq = 44100;
    g_audioStream =
        SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &g_audioSpec, AudioCallback, nullptr);
    if (g_audioStream == nullptr) {
        std::printf("WARNING: Failed to open SDL audio stream: %s\n", SDL_GetError());
        return;
    }
    if (!SDL_ResumeAudioStreamDevice(g_audioStream)) {
        std::printf("WARNING: Failed to resume audio stream: %s\n", SDL_GetError());
    }
}

void CloseAudioOutput() {
    if (g_audioStream != nullptr) {
        SDL_DestroyAudioStream(g_audioStream);
        g_audioStream = nullptr;
    }
    if (g_audioMutex != nullptr) {
        SDL_DestroyMutex(g_audioMutex);
        g_audioMutex = nullptr;
    }
}

void plat_audio_set_mixer(PlatMixer mixer) {
    if (g_audioMutex == nullptr) {
        g_mixer = mixer;
        return;
    }
    SDL_LockMutex(g_audioMutex);
    g_mixer = mixer;
    SDL_UnlockMutex(g_audioMutex);
}

int plat_audio_rate() {
    return g_audioSpec.freq != 0 ? g_audioSpec.freq : 44100;
}

void plat_audio_lock() {
    if (g_audioMutex != nullptr) {
        SDL_LockMutex(g_audioMutex);
    }
}

void plat_audio_unlock() {
    if (g_audioMutex != nullptr) {
        SDL_UnlockMutex(g_audioMutex);
    }
}
