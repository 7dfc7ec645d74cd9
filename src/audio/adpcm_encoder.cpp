#include "audio/adpcm_encoder.h"

#include "audio/adpcm_decoder.h"
#include "audio/track_file.h"

#include <cstdlib>

namespace {

void PutInt32(std::vector<uint8_t>& out, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(bits >> shift));
    }
}

// The code whose decoded value is nearest the target; the state advances as the decoder's will.
int ChooseCode(AdpcmChannelState& state, int target) {
    int best = 0;
    int bestError = 1 << 30;
    AdpcmChannelState bestState = state;
    for (int code = 0; code < 16; ++code) {
        AdpcmChannelState trial = state;
        const int error = std::abs(DecodeAdpcmCode(trial, code) - target);
        if (error < bestError) {
            best = code;
            bestError = error;
            bestState = trial;
        }
    }
    state = bestState;
    return best;
}

} // namespace

std::vector<uint8_t> EncodeTrackFile(std::span<const int16_t> samples, int channels, int rate) {
    std::vector<uint8_t> out;
    out.reserve(kTrackHeaderBytes + samples.size() / 2 + 1);
    PutInt32(out, 16);
    PutInt32(out, rate);
    PutInt32(out, channels);
    PutInt32(out, static_cast<int32_t>(samples.size()));
    AdpcmChannelState states[2];
    const bool stereo = channels == 2;
    for (size_t i = 0; i < samples.size(); ++i) {
        const int code = ChooseCode(states[stereo ? (i & 1) : 0], samples[i]);
        if ((i & 1) == 0) {
            out.push_back(static_cast<uint8_t>(code));
        } else {
            out.back() |= static_cast<uint8_t>(code << 4);
        }
    }
    return out;
}
