#include "audio/adpcm_decoder.h"

const int AdpcmStepSizeTable[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767,
};

const int AdpcmIndexAdjustTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

TrackDecoder::TrackDecoder(int channels) : stereo(channels == 2) {}

void TrackDecoder::Reset() {
    states[0] = {};
    states[1] = {};
    current = 0;
    highNext = false;
}

size_t TrackDecoder::BytesNeeded(size_t samples) const {
    if (samples == 0) {
        return 0;
    }
    const size_t fresh = highNext ? samples - 1 : samples;
    return (fresh + 1) / 2;
}

void TrackDecoder::Decode(const uint8_t* input, int16_t* out, size_t samples) {
    for (size_t i = 0; i < samples; ++i) {
        int code;
        if (highNext) {
            code = current >> 4;
        } else {
            current = *input++;
            code = current & 15;
        }
        highNext = !highNext;
        AdpcmChannelState& state = states[stereo ? (i & 1) : 0];
        out[i] = DecodeAdpcmCode(state, code);
    }
}
