/*
 * Checks the 4-bit audio codec in both directions: single codes against a channel's index and
 * value, byte streams through TrackDecoder, and encoded files read back with DecodeTrackFile. The
 * single-step table is worked by hand and the nibble-order test builds on the same arithmetic, so
 * a failure there can explain failures further down. The coding is lossy, so the encoder is judged
 * through the decoder, by signal-to-noise ratio and by a silent channel staying almost silent. The
 * header tests then pin which files are refused and what the reason must mention.
 */
#include "audio/adpcm_decoder.h"
#include "audio/adpcm_encoder.h"
#include "audio/track_file.h"
#include "audio_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Channel state before one code, and the state it must leave. At index 20 the step is 50, so code
// 0 moves 100 by 50 >> 3 = 6 to 106 and lowers the index to 19; adding 8 to the code flips the
// sign and gives 94.
struct StepCase {
    int index;
    int value;
    int code;
    int newIndex;
    int newValue;
};

class AdpcmStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(AdpcmStepTest, OneCodeMovesValueAndIndex) {
    const StepCase& c = GetParam();
    AdpcmChannelState state{c.index, c.value};
    const int16_t out = DecodeAdpcmCode(state, c.code);
    EXPECT_EQ(state.value, c.newValue);
    EXPECT_EQ(out, c.newValue);
    EXPECT_EQ(state.index, c.newIndex);
}

// In the clamp rows, code 6 raises the index by 6, so 87 would reach 93 and stops at 88, while
// code 3 at index 0 would go to -1 and stays at 0.
INSTANTIATE_TEST_SUITE_P(
    Table, AdpcmStepTest,
    testing::Values(
        // the multiplication: 15 * 7 >> 3 = 13, where the usual sum of shifted steps would give 11
        StepCase{0, 0, 7, 8, 13}, StepCase{0, 0, 15, 8, -13},
        // the smallest code still moves by step >> 3
        StepCase{0, 0, 0, 0, 0}, StepCase{20, 100, 0, 19, 106}, StepCase{20, 100, 8, 19, 94},
        // clamps of the value and of the index
        StepCase{88, 32760, 7, 88, 32767}, StepCase{88, -32760, 15, 88, -32768},
        StepCase{87, 0, 6, 88, 32767}, StepCase{0, 500, 3, 0, 506}, StepCase{3, 0, 4, 5, 11},
        StepCase{10, -100, 11, 9, -116}));

// The bytes must be read as codes 7, 9, 15, 0. Decode counts values over both channels, so 4 means
// two stereo frames, not four.
TEST(TrackDecoder, TakesTheLowNibbleFirstAndAlternatesChannelsInStereo) {
    const uint8_t bytes[] = {0x97, 0x0F};
    std::vector<int16_t> mono(4);
    TrackDecoder monoDecoder(1);
    monoDecoder.Decode(bytes, mono.data(), 4);
    // 7: +13 at index 0 -> index 8; 9: -(3 * 16 >> 3) = -6 -> index 7; 15: -(15 * 14 >> 3) = -26
    // -> index 15; 0: +(1 * 31 >> 3) = +3
    EXPECT_EQ(mono, (std::vector<int16_t>{13, 7, -19, -16}));

    std::vector<int16_t> stereo(4);
    TrackDecoder stereoDecoder(2);
    stereoDecoder.Decode(bytes, stereo.data(), 4);
    // left codes 7, 15 (-(15 * 16 >> 3) = -30); right codes 9, 0 (0: 1 * 7 >> 3 = 0), each on its own state
    EXPECT_EQ(stereo, (std::vector<int16_t>{13, -2, -17, -2}));
}

TEST(TrackDecoder, PiecesDecodedOneAfterAnotherMatchOneStraightDecode) {
    const std::vector<uint8_t> file = EncodeTrackFile(TestMusic(1, 22050, 999), 1, 22050);
    const uint8_t* codes = file.data() + kTrackHeaderBytes;
    std::vector<int16_t> whole(999);
    TrackDecoder straight(1);
    straight.Decode(codes, whole.data(), whole.size());

    // Odd piece sizes leave a high nibble pending between calls.
    TrackDecoder pieces(1);
    std::vector<int16_t> joined;
    size_t consumed = 0;
    for (size_t size : {1u, 4u, 7u, 300u, 687u}) {
        // BytesNeeded has to be asked before Decode, because its answer depends on whether a
        // nibble is pending. The pieces take 1, 2, 3, 150 and 344 bytes, 500 for 999 codes;
        // rounding each size up on its own would give 501.
        const size_t need = pieces.BytesNeeded(size);
        std::vector<int16_t> part(size);
        pieces.Decode(codes + consumed, part.data(), size);
        consumed += need;
        joined.insert(joined.end(), part.begin(), part.end());
    }
    EXPECT_EQ(consumed, file.size() - kTrackHeaderBytes);
    EXPECT_EQ(joined, whole);
}

// Ratio in decibels for one channel of interleaved samples. decoded must be at least as long as
// reference, which callers check first.
double SignalToNoise(const std::vector<int16_t>& reference, const std::vector<int16_t>& decoded, int channels,
                     int channel) {
    double signal = 0;
    double noise = 0;
    for (size_t i = channel; i < reference.size(); i += channels) {
        signal += static_cast<double>(reference[i]) * reference[i];
        const double e = static_cast<double>(reference[i]) - decoded[i];
        noise += e * e;
    }
    // The floor of 1 keeps a perfect decode from dividing by zero.
    return 10 * std::log10(signal / std::max(noise, 1.0));
}

TEST(TrackEncoder, FollowsTheSignalOnTheGamesOwnDecoder) {
    for (int channels : {1, 2}) {
        const std::vector<int16_t> music = TestMusic(channels, 44100, 44100);
        const std::vector<uint8_t> file = EncodeTrackFile(music, channels, 44100);
        // Two codes share a byte, and an odd last code still takes a whole one.
        EXPECT_EQ(file.size(), kTrackHeaderBytes + (music.size() + 1) / 2);
        TrackHeader header;
        std::vector<int16_t> decoded;
        std::string reason;
        ASSERT_TRUE(DecodeTrackFile(file, &header, &decoded, &reason)) << reason;
        EXPECT_EQ(header.channels, channels);
        EXPECT_EQ(header.rate, 44100);
        EXPECT_EQ(header.bits, 16);
        ASSERT_EQ(decoded.size(), music.size());
        for (int c = 0; c < channels; ++c) {
            // 25 dB means the error carries about 1/316 of the signal's power.
            EXPECT_GT(SignalToNoise(music, decoded, channels, c), 25.0)
                << channels << " channels, channel " << c;
        }
    }
}

TEST(TrackEncoder, KeepsStereoChannelsApart) {
    std::vector<int16_t> music = TestMusic(2, 44100, 4000);
    // Right samples sit at the odd positions. With the right channel silent, predictor state
    // shared with the left one would show up as noise there.
    for (size_t i = 1; i < music.size(); i += 2) {
        music[i] = 0;
    }
    TrackHeader header;
    std::vector<int16_t> decoded;
    std::string reason;
    ASSERT_TRUE(DecodeTrackFile(EncodeTrackFile(music, 2, 44100), &header, &decoded, &reason));
    int loudestRight = 0;
    for (size_t i = 1; i < decoded.size(); i += 2) {
        loudestRight = std::max(loudestRight, std::abs(static_cast<int>(decoded[i])));
    }
    EXPECT_LE(loudestRight, 2); // silence decodes to a tiny +-1 idle pattern
}

// TrackHeader is filled in the order bits, rate, channels, samples. dataBytes excludes the header,
// and samples counts values over both channels: 1001 stereo values need (1001 + 1) / 2 = 501
// bytes.
struct HeaderCase {
    const char* what;
    TrackHeader header;
    int64_t dataBytes;
    bool accepted;
    const char* reasonPart;
};

class TrackHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(TrackHeaderTest, RefusesWhatTheGameCannotPlay) {
    const HeaderCase& c = GetParam();
    std::string reason;
    EXPECT_EQ(CheckTrackHeader(c.header, c.dataBytes, &reason), c.accepted) << c.what;
    // Accepted rows have an empty reasonPart, which find matches at position 0, so this check only
    // constrains refusals.
    EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << c.what << ": " << reason;
}

// The huge count also guards the size arithmetic: 0x7FFFFFFF + 1 overflows a signed 32-bit value
// before it is halved.
INSTANTIATE_TEST_SUITE_P(
    Table, TrackHeaderTest,
    testing::Values(HeaderCase{"mono", {16, 22050, 1, 1000}, 500, true, ""},
                    HeaderCase{"odd count fits", {16, 22050, 2, 1001}, 501, true, ""},
                    HeaderCase{"highest rate", {16, 192000, 2, 0}, 0, true, ""},
                    HeaderCase{"no channels", {16, 22050, 0, 10}, 5, false, "channels"},
                    HeaderCase{"three channels", {16, 22050, 3, 10}, 5, false, "channels"},
                    HeaderCase{"8 bits", {8, 22050, 1, 10}, 5, false, "bits"},
                    HeaderCase{"rate 0", {16, 0, 1, 10}, 5, false, "rate"},
                    HeaderCase{"negative rate", {16, -5, 1, 10}, 5, false, "rate"},
                    HeaderCase{"rate too high", {16, 192001, 1, 10}, 5, false, "rate"},
                    HeaderCase{"negative count", {16, 22050, 1, -2}, 5, false, "negative"},
                    HeaderCase{"count past the data", {16, 22050, 1, 1001}, 500, false, "need 501"},
                    HeaderCase{"huge count", {16, 22050, 2, 0x7FFFFFFF}, 100, false, "samples"}));

// Fifteen bytes is one short of a full header, the closest length that must still fail.
TEST(TrackFile, ATruncatedHeaderIsRefused) {
    const std::vector<uint8_t> shortFile(15, 0);
    TrackHeader header;
    std::vector<int16_t> decoded;
    std::string reason;
    EXPECT_FALSE(DecodeTrackFile(shortFile, &header, &decoded, &reason));
    EXPECT_NE(reason.find("header"), std::string::npos);
}

} // namespace
