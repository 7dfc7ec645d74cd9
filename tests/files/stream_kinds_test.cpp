// Every stream kind must read, give back, seek and end the same way, whatever lies behind it.
#include "files_fixtures.h"

#include "files/file_handles.h"
#include "files/handle_streams.h"
#include "files/pak_archive.h"

#include <gtest/gtest.h>
#include <random>

namespace {

enum class Kind { LooseFile, FileHandle, StoredEntry, CompressedEntry };

struct KindCase {
    // Becomes the suffix of the test name, so it must be unique and made of letters and digits.
    const char* name;
    Kind kind;
    int bufferSize; // small buffers make every few bytes a refill
};

// Opens a stream of the given kind over content, keeping what it depends on alive.
class StreamMaker {
public:
    // The returned stream may read through the archive held here, so the maker must outlive it.
    // Opening another entry kind replaces that archive, after which an earlier entry stream must
    // not be used.
    std::unique_ptr<UnpackedFileBase> Open(const KindCase& c, const std::vector<uint8_t>& content) {
        switch (c.kind) {
        case Kind::LooseFile:
            scratch.Write("loose.bin", content);
            return std::unique_ptr<UnpackedFileBase>(
                UnpackedFileBase::LoadFileFromArchive("loose.bin", c.bufferSize));
        case Kind::FileHandle: {
            scratch.Write("handle.bin", content);
            int32_t handle = OpenFileWithFlags("handle.bin", kOpenBinaryReadOnly, kShareDenyNone);
            EXPECT_GE(handle, 0);
            return std::make_unique<UnpackedFileTiny>(handle);
        }
        case Kind::StoredEntry:
        case Kind::CompressedEntry: {
            bool compress = c.kind == Kind::CompressedEntry;
            // Other entries around it make sure no read strays out of the entry.
            archive = ArchiveInMemory(ArchiveOf({MakePakEntry("before", Bytes("BEFORE"), false),
                                                 MakePakEntry("it", content, compress),
                                                 MakePakEntry("after", Bytes("AFTER"), false)}));
            const ArchiveEntry& entry = archive->entries[1];
            // Makes sure the entry really was compressed; otherwise the compressed cases would
            // only repeat the stored ones. Empty content is exempt from the check.
            if (compress && !content.empty()) {
                EXPECT_EQ(entry.type, kPakEntryCompressed);
            }
            return std::unique_ptr<UnpackedFileBase>(OpenArchiveEntry(archive.get(), entry, c.bufferSize));
        }
        }
        return nullptr;
    }

private:
    ScratchDirectory scratch;
    std::unique_ptr<UnpackedFilePakStruct> archive;
};

// Positions in this table matter: the clamped suite picks its cases by index and leaves out 2, and
// the handle test uses kKinds[2]. A case inserted in the middle shifts both. The buffer size of
// FileHandle is not used.
const KindCase kKinds[] = {
    {"LooseFile", Kind::LooseFile, kResourceBufferSize},
    {"LooseFileSmallBuffer", Kind::LooseFile, 7},
    {"FileHandle", Kind::FileHandle, 0},
    {"StoredEntry", Kind::StoredEntry, kResourceBufferSize},
    {"StoredEntrySmallBuffer", Kind::StoredEntry, 5},
    {"CompressedEntry", Kind::CompressedEntry, kResourceBufferSize},
    {"CompressedEntrySmallBuffer", Kind::CompressedEntry, 3},
};

class StreamKindTest : public testing::TestWithParam<KindCase> {
protected:
    // A member, so that it outlives the streams, which are locals of the test bodies.
    StreamMaker maker;
};

TEST_P(StreamKindTest, ReadsTheContentInAnyPiecesAndStopsAtItsEnd) {
    std::vector<uint8_t> content = SampleText(20000, 1);
    // The sizes cover single bytes, a piece that does not divide the content (13 x 1538 = 19994,
    // leaving 6), a large block and a request bigger than the whole content.
    for (int chunk : {1, 13, 4096, 50000}) {
        auto stream = maker.Open(GetParam(), content);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(ReadAll(*stream, chunk), content) << "chunk " << chunk;
        uint8_t byte;
        // Both ways of reading must report the end, and differently: readFile gives a count of 0,
        // readByte gives -1.
        EXPECT_EQ(stream->readFile(&byte, 1), 0);
        EXPECT_EQ(stream->readByte(), -1);
    }
    auto stream = maker.Open(GetParam(), content);
    std::vector<uint8_t> head(100);
    ASSERT_EQ(stream->readFile(head.data(), 100), 100);
    std::vector<uint8_t> rest(30000);
    // A request beyond the end returns a short count, 20000 - 100 = 19900, and not an error.
    EXPECT_EQ(stream->readFile(rest.data(), 30000), 19900); // exactly what is left
    EXPECT_TRUE(std::equal(rest.begin(), rest.begin() + 19900, content.begin() + 100));
    EXPECT_EQ(stream->readFile(rest.data(), 0), 0);
    // A negative count is treated like zero and must not be taken for a huge unsigned length.
    EXPECT_EQ(stream->readFile(rest.data(), -5), 0);
}

TEST_P(StreamKindTest, GivingBackOneByteRereadsItEverywhere) {
    std::vector<uint8_t> content = SampleSprite(3000, 2);
    auto stream = maker.Open(GetParam(), content);
    // Doing this at every position means that, whatever the buffer size, the step back also
    // happens just after the last byte of a buffer and just after the first byte of the next one.
    for (size_t i = 0; i < content.size(); ++i) {
        int first = stream->readByte();
        stream->setFilePointer(-1, 1);
        // The position is checked before the reread, so a wrong position is reported as such and
        // not as a wrong byte.
        ASSERT_EQ(stream->getFilePointer(), static_cast<int>(i));
        ASSERT_EQ(stream->readByte(), first);
        ASSERT_EQ(first, content[i]) << "at " << i;
    }
    EXPECT_EQ(stream->readByte(), -1);
}

TEST_P(StreamKindTest, EmptyContentEndsAtOnce) {
    auto stream = maker.Open(GetParam(), {});
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->readByte(), -1);
    uint8_t byte;
    EXPECT_EQ(stream->readFile(&byte, 1), 0);
    // Origin 2 counts from the end, which for empty content is also the start.
    stream->setFilePointer(0, 2);
    EXPECT_EQ(stream->getFilePointer(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StreamKindTest, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<KindCase>& info) {
                             return std::string(info.param.name);
                         });

// The streams with a content size clamp every seek to it; the handle stream goes wherever the file goes.
class ClampedStreamTest : public StreamKindTest {};

TEST_P(ClampedStreamTest, SeeksAreClampedAndLandWhereAModelSays) {
    std::vector<uint8_t> content = SampleText(9000, 3);
    auto stream = maker.Open(GetParam(), content);
    int size = static_cast<int>(content.size());
    EXPECT_EQ(stream->ContentSize(), size);
    stream->setFilePointer(0, 2);
    EXPECT_EQ(stream->getFilePointer(), size);
    // Origin 2 adds the offset to the size, so -9 lands at 9000 - 9 = 8991.
    stream->setFilePointer(-9, 2);
    EXPECT_EQ(stream->getFilePointer(), size - 9);
    stream->setFilePointer(-50, 0);
    EXPECT_EQ(stream->getFilePointer(), 0);
    stream->setFilePointer(size + 50, 0);
    EXPECT_EQ(stream->getFilePointer(), size);
    EXPECT_EQ(stream->readByte(), -1);

    // A long random walk of seeks of every origin and reads, checked against the content.
    std::mt19937 random(7);
    // The last seek above left the stream at its end, so the model has to start there too.
    int model = size;
    for (int step = 0; step < 3000; ++step) {
        int origin = static_cast<int>(random() % 3);
        // Offsets run from -200 to 199. The far jumps stretch that to between -12000 and 11940,
        // more than the 9000 bytes of content.
        int offset = static_cast<int>(random() % 400) - 200;
        if (random() % 10 == 0) {
            offset *= 60; // far jumps, beyond both ends now and then
        }
        int64_t base = origin == 0 ? 0 : origin == 1 ? model : size;
        // Computes the expected position independently of the stream: from 100, a seek of -150
        // with origin 1 gives -50, which is clamped to 0.
        model = static_cast<int>(std::clamp<int64_t>(base + offset, 0, size));
        stream->setFilePointer(offset, origin);
        ASSERT_EQ(stream->getFilePointer(), model) << "step " << step;
        uint8_t piece[40];
        // At most 39, so it fits the piece; zero-length reads are drawn as well.
        int want = static_cast<int>(random() % 40);
        int got = stream->readFile(piece, want);
        // Near the end the read is cut short: at 8990 a request for 25 must return 10.
        ASSERT_EQ(got, std::min(want, size - model));
        ASSERT_TRUE(std::equal(piece, piece + got, content.begin() + model)) << "step " << step;
        // Advances by what was read, not by what was asked, since the next seek with origin 1
        // starts from here.
        model += got;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ClampedStreamTest,
                         testing::Values(kKinds[0], kKinds[1], kKinds[3], kKinds[4], kKinds[5], kKinds[6]),
                         [](const testing::TestParamInfo<KindCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FileHandleStream, SeeksThroughTheHandle) {
    StreamMaker maker;
    std::vector<uint8_t> content = Bytes("0123456789");
    auto stream = maker.Open(kKinds[2], content);
    // Ten bytes less nine is position 1.
    stream->setFilePointer(-9, 2);
    EXPECT_EQ(stream->getFilePointer(), 1);
    EXPECT_EQ(stream->readByte(), '1');
    stream->setFilePointer(-5, 0); // before the start: the handle refuses and stays
    // Reading '1' had moved the position to 2, and the refused seek keeps it there. A clamping
    // stream would be at 0.
    EXPECT_EQ(stream->getFilePointer(), 2);
    // Relative to the kept position: 2 + 3 = 5.
    stream->setFilePointer(3, 1);
    EXPECT_EQ(stream->readByte(), '5');
}

// Entry streams of one archive share its archive stream; each must re-position it after the other moved it.
TEST(SharedArchiveStream, TwoEntriesReadAlternatelyEachGiveTheirOwnBytes) {
    std::vector<uint8_t> first = SampleText(5000, 4);
    std::vector<uint8_t> second = SampleSprite(7000, 5);
    std::vector<uint8_t> bytes =
        ArchiveOf({MakePakEntry("first", first, false), MakePakEntry("second", second, true)});
    ScratchDirectory scratch;
    scratch.Write("shared.pak", bytes);
    // From disk through the unbuffered handle stream, as registered archives are read.
    int32_t handle = OpenFileWithFlags("shared.pak", kOpenBinaryReadOnly, kShareDenyNone);
    ASSERT_GE(handle, 0);
    auto archive = ReadPakDirectory(std::make_unique<UnpackedFileTiny>(handle), "shared.pak");
    ASSERT_NE(archive, nullptr);
    ASSERT_EQ(archive->entryCount, 2);
    // The small buffer makes the streams refill often, so they keep moving the shared archive
    // stream under one another.
    for (int buffer : {11, kResourceBufferSize}) {
        std::unique_ptr<UnpackedFileBase> a(OpenArchiveEntry(archive.get(), archive->entries[0], buffer));
        std::unique_ptr<UnpackedFileBase> b(OpenArchiveEntry(archive.get(), archive->entries[1], buffer));
        // A second stream over the same entry as a, to show that the position belongs to the
        // stream and not to the entry.
        std::unique_ptr<UnpackedFileBase> a2(OpenArchiveEntry(archive.get(), archive->entries[0], buffer));
        std::vector<uint8_t> gotA, gotB, gotA2;
        // The piece sizes cycle through 1 to 17 and 1 to 23, so the two reads meet in changing
        // combinations, and both fit the 64-byte piece.
        for (int round = 0; gotA.size() < first.size() || gotB.size() < second.size(); ++round) {
            uint8_t piece[64];
            int n = a->readFile(piece, 1 + round % 17);
            gotA.insert(gotA.end(), piece, piece + n);
            n = b->readFile(piece, 1 + round % 23);
            gotB.insert(gotB.end(), piece, piece + n);
            int c = a2->readByte();
            if (c >= 0) {
                gotA2.push_back(static_cast<uint8_t>(c));
            }
        }
        EXPECT_EQ(gotA, first);
        EXPECT_EQ(gotB, second);
        // Only a beginning is compared: a2 reads one byte a round, and b needs 589 rounds for its
        // 7000 bytes, so a2 never gets through its 5000.
        EXPECT_TRUE(std::equal(gotA2.begin(), gotA2.end(), first.begin()));
    }
}

// An archive that shrinks on disk after its directory was read: reads give what is there and end.
TEST(SharedArchiveStream, AnArchiveCutShortReadsWhatIsLeftAndEnds) {
    std::vector<uint8_t> stored = SampleText(6000, 8);
    std::vector<uint8_t> packed = SampleSprite(6000, 9);
    ScratchDirectory scratch;
    scratch.Write("cut.pak",
                  ArchiveOf({MakePakEntry("stored", stored, false), MakePakEntry("packed", packed, true)}));
    int32_t handle = OpenFileWithFlags("cut.pak", kOpenBinaryReadOnly, kShareDenyNone);
    ASSERT_GE(handle, 0);
    auto archive = ReadPakDirectory(std::make_unique<UnpackedFileTiny>(handle), "cut.pak");
    ASSERT_NE(archive, nullptr);
    // Cut only now, because the directory lies at the end of the archive and could not be read
    // afterwards. The entries in memory still claim their full sizes.
    std::filesystem::resize_file(scratch.Path() / "cut.pak", 3000);

    std::unique_ptr<UnpackedFileBase> s(OpenArchiveEntry(archive.get(), archive->entries[0], 256));
    std::vector<uint8_t> got = ReadAll(*s);
    // The stored entry starts at byte 0 of the file, so 3000 of its 6000 bytes survive.
    EXPECT_EQ(got, std::vector<uint8_t>(stored.begin(), stored.begin() + 3000));
    EXPECT_EQ(s->readByte(), -1);

    // The compressed entry's bytes are gone: it decodes the fixed padding up to its content size.
    std::unique_ptr<UnpackedFileBase> p(OpenArchiveEntry(archive.get(), archive->entries[1], 256));
    // Only the size is compared, because the decoded bytes no longer come from the sprite.
    EXPECT_EQ(ReadAll(*p).size(), packed.size());
    EXPECT_EQ(p->readByte(), -1);
}

} // namespace
