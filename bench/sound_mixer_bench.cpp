// The software mixer with 32 buffers playing at once (8- and 16-bit, mono and stereo, rates from 8 to
// 48 kHz): one iteration mixes one second of 44.1 kHz output in callback-sized blocks. The target is under
// 10 ms per second of output (1% of one core).
#include "winshim/direct_sound.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kOutputRate = 44100;
constexpr int kBlockFrames = 1024;

void MixThirtyTwoBuffers(benchmark::State& state) {
    auto* device = new CImpIDirectSound();
    const int rates[] = {8000, 11025, 22050, 32000, 44100, 48000};
    std::vector<IDirectSoundBuffer*> buffers;
    for (int i = 0; i < 32; ++i) {
        const WAVEFORMATEX format =
            PcmFormat(static_cast<WORD>(1 + i % 2), static_cast<WORD>(i % 4 < 2 ? 8 : 16),
                      static_cast<DWORD>(rates[i % 6]));
        // A little under a second each, so looping buffers wrap during every measured second.
        DSBUFFERDESC description = {sizeof(DSBUFFERDESC), 0, format.nAvgBytesPerSec * 7 / 8, 0, &format};
        IDirectSoundBuffer* buffer = nullptr;
        device->CreateSoundBuffer(&description, &buffer, nullptr);
        void* p1 = nullptr;
        DWORD n1 = 0;
        buffer->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
        for (DWORD b = 0; b < n1; ++b) {
            static_cast<uint8_t*>(p1)[b] = static_cast<uint8_t>(b * 37 + i);
        }
        buffer->Unlock(p1, n1, nullptr, 0);
        buffer->SetVolume(-300 * (i % 5));
        buffer->SetPan(-4000 + 250 * i);
        buffer->Play(0, 0, DSBPLAY_LOOPING);
        buffers.push_back(buffer);
    }
    std::vector<float> out(2 * kBlockFrames);
    for (auto _ : state) {
        for (int done = 0; done < kOutputRate; done += kBlockFrames) {
            std::memset(out.data(), 0, out.size() * sizeof(float));
            MixAllBuffers(out.data(), std::min(kBlockFrames, kOutputRate - done));
            benchmark::DoNotOptimize(out.data());
        }
    }
    for (IDirectSoundBuffer* buffer : buffers) {
        buffer->Release();
    }
    device->Release();
}
BENCHMARK(MixThirtyTwoBuffers)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
