// The encoder's output must decode to its input, use only references the format defines, and find the
// repeats that real data are made of.
#include "files_fixtures.h"

#include "files/lz_decoder.h"
#include "files/lz_encoder.h"

#include <gtest/gtest.h>

namespace {

struct Item {
    bool reference;
    int distance;
    int length;
};

// Walks a compressed stream item by item, stopping at contentSize decoded bytes.
std::vector<Item> Items(const std::vector<uint8_t>& packed, size_t contentSize) {
    std::vector<Item> items;
    size_t at = 0;
    size_t decoded = 0;
    while (decoded < contentSize && at < packed.size()) {
        uint8_t flags = packed[at++];
        for (int bit = 0; bit < 8 && decoded < contentSize; ++bit) {
            if ((flags >> bit & 1) == 0) {
                items.push_back({false, 0, 1});
                at += 1;
                decoded += 1;
            } else {
                int value = packed.at(at) | packed.at(at + 1) << 8;
                items.push_back({true, value & 0xFFF, (value >> 12) + 2});
                at += 2;
                decoded += static_cast<size_t>(items.back().length);
            }
        }
    }
    EXPECT_EQ(at, packed.size()) << "bytes left over after the content";
    return items;
}

struct EncodeCase {
    const char* name;
    std::vector<uint8_t> content;
};

std::vector<EncodeCase> Cases() {
    std::vector<uint8_t> farRepeat = RandomBytes(4095, 21);
    std::vector<uint8_t> copy = farRepeat;
    farRepeat.insert(farRepeat.end(), copy.begin(), copy.end()); // repeats exactly at the longest reach
    std::vector<uint8_t> tooFar = RandomBytes(4096, 22);
    std::vector<uint8_t> copy2 = tooFar;
    tooFar.insert(tooFar.end(), copy2.begin(), copy2.begin() + 100); // one byte beyond the reach
    return {
        {"Empty", {}},
        {"OneByte", Bytes("x")},
        {"TwoRepeats", Bytes("abab")},
        {"RunOfOneByte", std::vector<uint8_t>(5000, 0)},
        {"Text", SampleText(60000, 23)},
        {"Sprite", SampleSprite(60000, 24)},
        {"Random", RandomBytes(5000, 25)},
        {"RepeatAtTheLongestReach", farRepeat},
        {"RepeatBeyondTheReach", tooFar},
    };
}

class EncoderTest : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncoderTest, OutputDecodesToTheInputWithDefinedReferencesOnly) {
    const std::vector<uint8_t>& content = GetParam().content;
    std::vector<uint8_t> packed = CompressLz(content);
    size_t position = 0;
    for (const Item& item : Items(packed, content.size())) {
        if (item.reference) {
            ASSERT_GE(item.distance, 1);
            ASSERT_GE(item.distance, item.length) << "a reference copying what it writes";
            ASSERT_LE(static_cast<size_t>(item.distance), position) << "a reference before the first byte";
            ASSERT_LE(position + static_cast<size_t>(item.length), content.size());
        }
        position += static_cast<size_t>(item.length);
    }
    // Decode with a fresh ring through the decoder the streams use.
    struct Source {
        const std::vector<uint8_t>& bytes;
        size_t at = 0;
        int Next() { return at < bytes.size() ? bytes[at++] : -1; }
        const uint8_t* Peek(int32_t& available) {
            available = static_cast<int32_t>(bytes.size() - at);
            return bytes.data() + at;
        }
        void Consume(int32_t n) { at += static_cast<size_t>(n); }
    } source{packed};
    LzRing ring;
    std::vector<uint8_t> decoded;
    int32_t count = 0;
    auto size = static_cast<int32_t>(content.size());
    while (count < size) {
        int32_t next = DecodeLzGroup(source, ring, count, size);
        for (int32_t i = count; i < next; ++i) {
            decoded.push_back(ring.bytes[i & kLzRingMask]);
        }
        count = next;
    }
    EXPECT_EQ(decoded, content);
}

INSTANTIATE_TEST_SUITE_P(Contents, EncoderTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<EncodeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Encoder, FindsRepeatsAsWellAsTheFormatAllows) {
    // A run of one byte can only shrink to 17 bytes per 136 (one flag byte and eight longest references),
    // after a short ramp where a reference may copy no more than its distance (1, 2, 4, 8, 16).
    std::vector<uint8_t> run(136 * 100 + 1, 'r');
    EXPECT_LE(CompressLz(run).size(), 17u * 100 + 24);
    // The farthest repeat the reach allows is found: the second copy costs under an eighth of the first.
    std::vector<uint8_t> block = RandomBytes(4095, 31);
    std::vector<uint8_t> twice = block;
    twice.insert(twice.end(), block.begin(), block.end());
    size_t once = CompressLz(block).size();
    EXPECT_LT(CompressLz(twice).size() - once, once / 8);
    // Game-like text shrinks to well under half.
    std::vector<uint8_t> text = SampleText(100000, 32);
    EXPECT_LT(CompressLz(text).size(), text.size() * 45 / 100);
}

} // namespace
