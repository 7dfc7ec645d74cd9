// The content tool's WAV reader, the one parser of outside audio the tool has: well-formed files come back
// sample for sample, and damaged or unusual ones are refused with a reason or read as far as they go,
// never with a value outside -1..1.
#include "wav_file.h"

#include "files/little_endian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The declared size is passed apart from the body so that a case can lie about it. No pad byte
// follows an odd body; the one odd body here, three data bytes, comes last in its file.
std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& body, uint32_t declared) {
    std::vector<uint8_t> out(id, id + 4);
    PutU32(out, declared);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> FormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t align,
                                uint16_t bits) {
    std::vector<uint8_t> body;
    PutU16(body, tag);
    PutU16(body, channels);
    PutU32(body, rate);
    PutU32(body, rate * align);
    PutU16(body, align);
    PutU16(body, bits);
    return body;
}

std::vector<uint8_t> Riff(const std::vector<std::vector<uint8_t>>& chunks) {
    std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
    for (const std::vector<uint8_t>& chunk : chunks) {
        body.insert(body.end(), chunk.begin(), chunk.end());
    }
    // The outer size counts the WAVE tag and the chunks as they really are, so a false size
    // appears in inner chunks alone.
    return Chunk("RIFF", body, static_cast<uint32_t>(body.size()));
}

std::vector<uint8_t> Floats(std::initializer_list<float> values) {
    std::vector<uint8_t> out;
    for (float v : values) {
        uint32_t raw;
        // Copying the bits keeps NaN and the infinities intact on their way into the file.
        std::memcpy(&raw, &v, sizeof raw);
        PutU32(out, raw);
    }
    return out;
}

TEST(WavFile, SixteenBitFilesComeBackSampleForSample) {
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 12345};
    WavAudio audio;
    std::string error;
    ASSERT_TRUE(ParseWav(MakeWav16(samples, 2, 22050), &audio, &error)) << error;
    EXPECT_EQ(audio.channels, 2);
    EXPECT_EQ(audio.rate, 22050);
    EXPECT_EQ(audio.bitsPerSample, 16);
    // frames holds single samples, interleaved: these 3 stereo frames give 6 entries.
    ASSERT_EQ(audio.frames.size(), samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Exact comparison works because every 16-bit value divided by 32768 fits a float without
        // rounding: -32768 gives -1 and 32767 stays just below 1.
        EXPECT_EQ(audio.frames[i], samples[i] / 32768.0f) << "sample " << i;
    }
}

struct GoodCase {
    const char* what;
    std::vector<uint8_t> file;
    std::vector<float> frames;
};

class WavReadTest : public testing::TestWithParam<GoodCase> {};

TEST_P(WavReadTest, ReadsWhatTheFileHoldsWithinFullScale) {
    const GoodCase& c = GetParam();
    WavAudio audio;
    std::string error;
    ASSERT_TRUE(ParseWav(c.file, &audio, &error)) << c.what << ": " << error;
    // NaN compares unequal to itself, so one left in the output would fail here. The expected
    // values are all exact in a float.
    EXPECT_EQ(audio.frames, c.frames) << c.what;
}

const float kInfinity = std::numeric_limits<float>::infinity();
const float kNan = std::numeric_limits<float>::quiet_NaN();

// Non-finite floats become 0, while finite ones are clamped, so 3 gives 1 and -7.5 gives -1. Bytes
// are centred on 128, so 64 gives (64 - 128) / 128 = -0.5. A declared 1000 with 3 bytes present
// yields 3 samples, and a declared 0 means everything up to the end of the file.
INSTANTIATE_TEST_SUITE_P(
    Table, WavReadTest,
    testing::Values(
        GoodCase{"float samples that are no numbers or beyond full scale",
                 Riff({Chunk("fmt ", FormatBody(3, 1, 8000, 4, 32), 16),
                       Chunk("data", Floats({0.25f, kNan, kInfinity, -kInfinity, 3.0f, -7.5f}), 24)}),
                 {0.25f, 0.0f, 0.0f, 0.0f, 1.0f, -1.0f}},
        GoodCase{"a data chunk that claims more than the file holds",
                 Riff({Chunk("fmt ", FormatBody(1, 1, 8000, 1, 8), 16), Chunk("data", {0, 128, 255}, 1000)}),
                 {-1.0f, 0.0f, 127 / 128.0f}},
        GoodCase{"a chunk of unknown kind before the format, and a streaming writer's data size of 0",
                 Riff({Chunk("LIST", {1, 2, 3, 4}, 4), Chunk("fmt ", FormatBody(1, 1, 8000, 1, 8), 16),
                       Chunk("data", {64, 192}, 0)}),
                 {-0.5f, 0.5f}}));

struct BadCase {
    const char* what;
    std::vector<uint8_t> file;
    const char* error;
};

class WavRefusalTest : public testing::TestWithParam<BadCase> {};

TEST_P(WavRefusalTest, SaysWhyItCannotRead) {
    const BadCase& c = GetParam();
    WavAudio audio;
    std::string error;
    EXPECT_FALSE(ParseWav(c.file, &audio, &error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
}

// The size 0xFFFFFFF0 tests the step to the next chunk: the junk body starts at offset 44, and a
// 32-bit sum would wrap to 28, back inside the file. In the frame case two 16-bit channels need 4
// bytes, yet the chunk says 2. The cut format chunk has 4 of its 16 bytes and counts as absent.
INSTANTIATE_TEST_SUITE_P(
    Table, WavRefusalTest,
    testing::Values(
        BadCase{
            "no RIFF header", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF WAVE file"},
        BadCase{"too short for a header", {'R', 'I', 'F', 'F'}, "not a RIFF WAVE file"},
        BadCase{"a format chunk cut short", Riff({Chunk("fmt ", {1, 0, 1, 0}, 16)}), "no format chunk"},
        BadCase{"a chunk size that runs far past the file",
                Riff({Chunk("fmt ", FormatBody(1, 1, 8000, 1, 8), 16), Chunk("junk", {}, 0xFFFFFFF0u)}),
                "no data chunk"},
        BadCase{"a frame smaller than its samples",
                Riff({Chunk("fmt ", FormatBody(1, 2, 8000, 2, 16), 16), Chunk("data", {0, 0, 0, 0}, 4)}),
                "inconsistent format chunk"},
        BadCase{"no channels",
                Riff({Chunk("fmt ", FormatBody(1, 0, 8000, 2, 16), 16), Chunk("data", {0, 0}, 2)}),
                "inconsistent format chunk"},
        BadCase{"a compressed format",
                Riff({Chunk("fmt ", FormatBody(2, 1, 8000, 256, 4), 16), Chunk("data", {0, 0}, 2)}),
                "format 2 with 4 bits is not PCM the tool can read"}));

} // namespace
