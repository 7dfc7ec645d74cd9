// Compressed entries decode to their source bytes, seek by restarting or decoding forward, drop what the
// last group describes beyond the content size, and give bad references one fixed meaning.
#include "files_fixtures.h"

#include "files/lz_encoder.h"
#include "files/pak_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

struct CompressedFixture {
    std::unique_ptr<UnpackedFilePakStruct> archive;
    std::unique_ptr<UnpackedFileBase> stream;
};

// A stream over one compressed entry with exactly these compressed bytes and content size.
CompressedFixture OpenCompressed(std::vector<uint8_t> packed, uint32_t contentSize, int bufferSize = 64) {
    CompressedFixture f;
    f.archive = ArchiveInMemory(ArchiveOf({RawEntry("x", kPakEntryCompressed, std::move(packed), contentSize),
                                           MakePakEntry("tail", Bytes("TAILBYTES"), false)}));
    EXPECT_NE(f.archive, nullptr);
    EXPECT_EQ(f.archive->entryCount, 2);
    f.stream.reset(OpenArchiveEntry(f.archive.get(), f.archive->entries[0], bufferSize));
    return f;
}

struct ContentCase {
    const char* name;
    std::vector<uint8_t> content;
};

std::vector<ContentCase> Contents() {
    std::vector<uint8_t> periodic;
    for (int i = 0; i < 20000; ++i) {
        periodic.push_back(static_cast<uint8_t>(i % 4096 < 2048 ? i % 251 : i % 7)); // reach-long repeats
    }
    return {
        {"OneByte", Bytes("q")},
        {"Text", SampleText(50000, 11)},
        {"Sprite", SampleSprite(40000, 12)},
        {"OneByteRepeated", std::vector<uint8_t>(30000, 0xAB)},
        {"Random", RandomBytes(9000, 13)},
        {"Periodic", periodic},
    };
}

class CompressedContentTest : public testing::TestWithParam<ContentCase> {};

TEST_P(CompressedContentTest, ReadsBackTheSourceAndSeeksBackForwardAndToTheEnd) {
    const std::vector<uint8_t>& content = GetParam().content;
    int size = static_cast<int>(content.size());
    CompressedFixture f = OpenCompressed(CompressLz(content), static_cast<uint32_t>(size));
    UnpackedFileBase& s = *f.stream;
    EXPECT_EQ(s.ContentSize(), size);
    EXPECT_EQ(ReadAll(s, 777), content);

    s.setFilePointer(0, 0); // a full restart must decode the same bytes again
    EXPECT_EQ(ReadAll(s, 5000), content);

    s.setFilePointer(0, 2);
    EXPECT_EQ(s.getFilePointer(), size);
    EXPECT_EQ(s.readByte(), -1);

    struct Seek {
        int offset, origin;
    };
    // Back far (restart), back a little (inside the last group), forward (decoding up to the target).
    const Seek kSeeks[] = {{size / 2, 0}, {-1, 1}, {-size / 3, 1}, {size / 4, 1}, {-3, 2}, {1, 0}, {-200, 1}};
    for (const Seek& seek : kSeeks) {
        s.setFilePointer(seek.offset, seek.origin);
        int at = s.getFilePointer();
        ASSERT_GE(at, 0);
        ASSERT_LE(at, size);
        uint8_t piece[300];
        int got = s.readFile(piece, 300);
        ASSERT_EQ(got, std::min(300, size - at));
        EXPECT_TRUE(std::equal(piece, piece + got, content.begin() + at)) << "after seeking to " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Contents, CompressedContentTest, testing::ValuesIn(Contents()),
                         [](const testing::TestParamInfo<ContentCase>& info) {
                             return std::string(info.param.name);
                         });

// Literals as a group writes them: flag byte 0, then up to eight bytes.
std::vector<uint8_t> LiteralGroup(std::string_view bytes) {
    std::vector<uint8_t> group(1 + bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), group.begin() + 1);
    return group;
}

uint16_t Reference(int distance, int length) {
    return static_cast<uint16_t>(distance | (length - 2) << 12);
}

struct HandBuiltCase {
    const char* name;
    std::vector<uint8_t> packed;
    uint32_t contentSize;
    std::vector<uint8_t> expected;
};

std::vector<HandBuiltCase> HandBuilt() {
    uint16_t overlap = Reference(1, 6);
    uint16_t beforeStart = Reference(3, 4);
    uint16_t distanceZero = Reference(0, 2);
    std::vector<uint8_t> afterLiteral{'a'};
    std::vector<uint8_t> overlapping{0x02, 'a', static_cast<uint8_t>(overlap),
                                     static_cast<uint8_t>(overlap >> 8)};
    std::vector<uint8_t> reachingBack{0x01, static_cast<uint8_t>(beforeStart),
                                      static_cast<uint8_t>(beforeStart >> 8), 'z'};
    std::vector<uint8_t> zero{0x02, 'k', static_cast<uint8_t>(distanceZero),
                              static_cast<uint8_t>(distanceZero >> 8)};
    return {
        // The last group describes eight bytes; only the content size of them is yielded.
        {"LastGroupLongerThanTheContent", LiteralGroup("abcdefgh"), 5, Bytes("abcde")},
        // A reference shorter in distance than in length repeats what it is writing.
        {"OverlappingReference", overlapping, 7, Bytes("aaaaaaa")},
        // Before the first decoded byte the ring holds zeros.
        {"ReferenceBeforeTheStart", reachingBack, 5, {0, 0, 0, 0, 'z'}},
        {"DistanceZero", zero, 3, {'k', 0, 0}},
        // Missing literals read as 0xFF, a missing flag byte as all references of missing (zero) bytes.
        {"TruncatedLiterals", LiteralGroup("ab"), 5, {'a', 'b', 0xFF, 0xFF, 0xFF}},
        {"TruncatedFlag", LiteralGroup("abcdefgh"), 12, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0, 0, 0, 0}},
        {"NothingStored", {}, 4, {0, 0, 0, 0}},
    };
}

class HandBuiltEntryTest : public testing::TestWithParam<HandBuiltCase> {};

TEST_P(HandBuiltEntryTest, DecodesTheSameFixedBytesOnEveryPass) {
    const HandBuiltCase& c = GetParam();
    CompressedFixture f = OpenCompressed(c.packed, c.contentSize);
    EXPECT_EQ(ReadAll(*f.stream, 3), c.expected);
    f.stream->setFilePointer(0, 0);
    std::vector<uint8_t> byBytes;
    for (int b; (b = f.stream->readByte()) >= 0;) {
        byBytes.push_back(static_cast<uint8_t>(b));
    }
    EXPECT_EQ(byBytes, c.expected);
    f.stream->setFilePointer(0, 2);
    EXPECT_EQ(f.stream->getFilePointer(), static_cast<int>(c.contentSize));
}

INSTANTIATE_TEST_SUITE_P(Cases, HandBuiltEntryTest, testing::ValuesIn(HandBuilt()),
                         [](const testing::TestParamInfo<HandBuiltCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CompressedEntry, RestartAfterAPassGivesZerosBeforeTheStartAgain) {
    // The first pass fills the whole ring; a reference before the start must still read zeros after a
    // restart, not bytes left over from the first pass.
    std::vector<uint8_t> packed;
    uint16_t beforeStart = Reference(100, 17);
    packed.push_back(0x01);
    packed.push_back(static_cast<uint8_t>(beforeStart));
    packed.push_back(static_cast<uint8_t>(beforeStart >> 8));
    std::string filler = "fillbyte";
    packed.insert(packed.end(), filler.begin(), filler.begin() + 7);
    const std::vector<uint8_t> rest = CompressLz(SampleText(12000, 3)); // groups appended after the first
    std::copy(rest.begin(), rest.end(), std::back_inserter(packed));
    CompressedFixture f = OpenCompressed(packed, 17 + 7 + 12000);
    std::vector<uint8_t> first = ReadAll(*f.stream);
    ASSERT_EQ(first.size(), 17u + 7 + 12000);
    EXPECT_EQ(std::vector<uint8_t>(first.begin(), first.begin() + 17), std::vector<uint8_t>(17, 0));
    f.stream->setFilePointer(0, 0);
    EXPECT_EQ(ReadAll(*f.stream), first);
}

} // namespace
