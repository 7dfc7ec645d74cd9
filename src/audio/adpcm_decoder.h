// The 4-bit ADPCM decoder of the music tracks. It follows the IMA tables but computes each step's
// difference by a multiplication, ((code & 7) * 2 + 1) * step >> 3, rather than the usual sum of shifted
// steps, so its output differs slightly from a standard IMA decoder; the track encoder runs this very
// decoder so its choices match what the game plays.
#pragma once

#include <cstddef>
#include <cstdint>

// 89 step sizes from 7 to 32767.
extern const int AdpcmStepSizeTable[89];
// Index change per code: -1, -1, -1, -1, 2, 4, 6, 8, repeated for codes 8-15.
extern const int AdpcmIndexAdjustTable[16];

// One channel's predictor: the step index (0-88) and the predicted value (int16 range).
struct AdpcmChannelState {
    int index = 0;
    int value = 0;
};

// Applies one 4-bit code to a channel state and returns the new sample. Used by the track decoder and,
// sixteen times per sample, by the encoder's search.
inline int16_t DecodeAdpcmCode(AdpcmChannelState& state, int code) {
    const int step = AdpcmStepSizeTable[state.index];
    const int diff = (((code & 7) * 2 + 1) * step) >> 3;
    if ((code & 8) != 0) {
        state.value = state.value - diff < -32768 ? -32768 : state.value - diff;
    } else {
        state.value = state.value + diff > 32767 ? 32767 : state.value + diff;
    }
    const int index = state.index + AdpcmIndexAdjustTable[code & 15];
    state.index = index < 0 ? 0 : (index > 88 ? 88 : index);
    return static_cast<int16_t>(state.value);
}

// Decodes a track's code stream piece by piece: two codes per byte, the low nibble first; in stereo the
// samples alternate left, right, starting with the left channel in every call. Called by the music object
// whenever it fills a part of its buffer, and by the content tool and tests to decode a whole track.
class TrackDecoder {
public:
    explicit TrackDecoder(int channels);

    // Both channel states and the nibble phase back to the start of a track.
    void Reset();

    // How many new input bytes the next `samples` samples consume (a byte whose high nibble is still due
    // is already held).
    size_t BytesNeeded(size_t samples) const;

    // Decodes `samples` samples from `input`, which holds exactly BytesNeeded(samples) bytes.
    void Decode(const uint8_t* input, int16_t* out, size_t samples);

private:
    AdpcmChannelState states[2];
    bool stereo;
    uint8_t current = 0; // the byte being consumed
    bool highNext = false;
};
