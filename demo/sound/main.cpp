// The demo's sound generator: writes every sound effect, "sfx.txt" and the music tracks into the folder
// given on the command line, synthesised here from nothing but code.
#include "sounds.h"

#include "audio/adpcm_encoder.h"
#include "sound_convert.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "demo-sound: %s: cannot be written\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo-sound OUTPUT-FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // One record per line: slot, file, sample rate; a 0 ends the list (the reader knows no comments).
    std::string list;
    bool ok = true;
    for (const SoundEffect& effect : DemoSoundEffects()) {
        ok = Write(folder + "/" + effect.name, QuantiseTo8Bit(effect.mono)) && ok;
        list += std::to_string(effect.slot) + " " + effect.name + " " + std::to_string(effect.rate) + "\n";
    }
    list += "0\n";
    ok = Write(folder + "/sfx.txt", std::vector<uint8_t>(list.begin(), list.end())) && ok;
    for (const MusicTrack& track : DemoMusicTracks()) {
        char name[32];
        std::snprintf(name, sizeof(name), "/track%02d.pcm", track.number);
        ok = Write(folder + name, EncodeTrackFile(track.stereo, 2, track.rate)) && ok;
    }
    return ok ? 0 : 1;
}
