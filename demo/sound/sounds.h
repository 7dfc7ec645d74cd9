// What the demo's sound generator makes: the effects listed in "sfx.txt" and the music tracks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SoundEffect {
    int slot;
    std::string name;
    int rate;
    std::vector<float> mono; // -1..1
};

struct MusicTrack {
    int number; // written as track%02d.pcm
    int rate;
    std::vector<int16_t> stereo; // interleaved left, right
};

std::vector<SoundEffect> DemoSoundEffects();
std::vector<MusicTrack> DemoMusicTracks();
