// Music track files of any bytes: the header check with a whole decode, then the same file streamed by
// the music object into its buffer and mixed, topped up and ended as the game does.
#include "audio/music.h"
#include "audio/track_file.h"
#include "winshim/direct_sound.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

char g_scratch[] = "/tmp/morvik-track-fuzz-XXXXXX";

void LeaveScratchDirectory() {
    std::remove("track01.pcm");
    if (chdir("/") == 0) {
        rmdir(g_scratch);
    }
}

// The music reads "track01.pcm" from the working directory, here a private temporary one, removed when
// the fuzzer exits.
bool EnterScratchDirectory() {
    if (mkdtemp(g_scratch) == nullptr || chdir(g_scratch) != 0) {
        return false;
    }
    std::atexit(LeaveScratchDirectory);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = EnterScratchDirectory();
    static CImpIDirectSound* device = new CImpIDirectSound();
    if (!ready) {
        std::abort();
    }
    TrackHeader header;
    std::vector<int16_t> samples;
    std::string reason;
    DecodeTrackFile({data, size}, &header, &samples, &reason);

    FILE* file = std::fopen("track01.pcm", "wb");
    if (file == nullptr) {
        std::abort();
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    MusicObject music(device);
    music.LoadAndPlayNewTrack(1);
    std::vector<float> out(2 * 8192);
    for (int round = 0; round < 6 && music.IsPlaying(); ++round) {
        MixAllBuffers(out.data(), 8192);
        music.UpdateSoundBuffer();
    }
    music.CalculateTotalSamples(1);
    return 0;
}
