// Music track files "track%02d.pcm": a 16-byte little-endian header (bits per decoded sample, sample rate,
// channels, total samples of all channels) followed by one 4-bit code per sample, two per byte. Used by
// the music object when it opens a track, and by the content tool and tests to read or write whole tracks.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr int kTrackHeaderBytes = 16;
constexpr int kTrackMaxRate = 192000;

struct TrackHeader {
    int32_t bits = 0;
    int32_t rate = 0;
    int32_t channels = 0;
    int32_t samples = 0;
};

// Reads the four header fields from the first 16 bytes.
TrackHeader ReadTrackHeader(std::span<const uint8_t, kTrackHeaderBytes> bytes);

// Checks a header against what the game can play and what the file holds: 16 bits, 1 or 2 channels, a
// rate of 1 to 192,000 Hz and a sample count of 0 or more whose codes fit in `dataBytes` (the bytes after
// the header). On failure, *reason says why in a few words.
bool CheckTrackHeader(const TrackHeader& header, int64_t dataBytes, std::string* reason);

// A whole track decoded with the game's own decoder, interleaved 16-bit samples. Fails (with *reason) on
// a header the game would refuse.
bool DecodeTrackFile(std::span<const uint8_t> file, TrackHeader* header, std::vector<int16_t>* samples,
                     std::string* reason);
