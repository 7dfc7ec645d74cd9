// The music track encoder. For every sample it tries all sixteen codes on the game's own decoder state
// and keeps the one whose output lands nearest the input, so the decoder's prediction never drifts from
// the signal. Used by the content tool ("audio track"), the demo's sound generator and the tests.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Encodes interleaved 16-bit samples (1 or 2 channels) into a complete track file with its header.
std::vector<uint8_t> EncodeTrackFile(std::span<const int16_t> samples, int channels, int rate);
