// Reading archive directories: bad records are skipped with one line per archive, and archives without
// entries or too short for a trailer are not registered.
#include "files_fixtures.h"

#include "files/pak_archive.h"

#include <gtest/gtest.h>

namespace {

// Overwrites four bytes in place, low byte first, without changing the archive's length. A
// position outside the archive throws from at().
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.at(at + static_cast<size_t>(i)) = static_cast<uint8_t>(value >> (8 * i));
    }
}

// Three good entries; each case damages the archive bytes after they are built.
std::vector<uint8_t> ThreeEntries() {
    // Only "two" is compressed, so the case about an impossible content size has to damage record
    // 1.
    return ArchiveOf({MakePakEntry("one", Bytes("first entry"), false),
                      MakePakEntry("two", SampleText(3000, 1), true),
                      MakePakEntry("three", Bytes("third entry"), false)});
}

// The trailer is the last nine bytes: the directory offset at size - 9, the record count at size -
// 5, then one more byte. The archive must hold at least nine bytes. The top byte is widened before
// its shift, because a value of 0x80 or more would not fit in an int.
size_t DirectoryOffset(const std::vector<uint8_t>& archive) {
    size_t at = archive.size() - 9;
    return archive[at] | archive[at + 1] << 8 | archive[at + 2] << 16 |
           static_cast<size_t>(archive[at + 3]) << 24;
}

// The offset of record index within the directory of archive.
size_t RecordAt(const std::vector<uint8_t>& archive, int index) {
    // A record is 14 fixed bytes, the name and a zero, with the name's length in the first byte.
    // "one" and "two" take 18 bytes each, so record 2 starts 36 bytes into the directory. The walk
    // trusts those length bytes, so a case must find its record before damaging an earlier length.
    size_t at = DirectoryOffset(archive);
    for (int i = 0; i < index; ++i) {
        at += 15 + archive[at];
    }
    return at;
}

// One kind of damage and what must survive it. The kept names are in directory order, and the
// diagnostic must match the whole of standard error.
struct DamageCase {
    const char* name;
    void (*damage)(std::vector<uint8_t>&);
    std::vector<std::string> kept;
    const char* diagnostic; // the line on standard error, or "" for none
};

// Within a record, the cases write the name length at +0, the data offset at +2, the stored length
// at +6 and the content size at +10. The name length is damaged in the last record, since it also
// determines where a following record begins. A lowered count or a lost name terminator drops no
// record as bad, so those cases expect silence.
const DamageCase kDamages[] = {
    {"Intact", [](std::vector<uint8_t>&) {}, {"one", "two", "three"}, ""},
    {"NameRunsPastTheDirectory",
     [](std::vector<uint8_t>& a) { a[RecordAt(a, 2)] = 200; },
     {"one", "two"},
     "pak: bad.pak: 1 bad directory records skipped\n"},
    {"DataPastTheArchive",
     [](std::vector<uint8_t>& a) { PutU32(a, RecordAt(a, 0) + 2, 0x7FFFFFF0); },
     {"two", "three"},
     "pak: bad.pak: 1 bad directory records skipped\n"},
    {"StoredLengthPastTheArchive",
     [](std::vector<uint8_t>& a) { PutU32(a, RecordAt(a, 2) + 6, static_cast<uint32_t>(a.size())); },
     {"one", "two"},
     "pak: bad.pak: 1 bad directory records skipped\n"},
    {"OffsetAndLengthWrapAround",
     [](std::vector<uint8_t>& a) {
         // In 32 bits, 0xFFFFFFF0 + 0x20 wraps to 0x10, an end that seems to lie inside the
         // archive. The sum has to be checked without wrapping for this record to be skipped.
         PutU32(a, RecordAt(a, 1) + 2, 0xFFFFFFF0);
         PutU32(a, RecordAt(a, 1) + 6, 0x20);
     },
     {"one", "three"},
     "pak: bad.pak: 1 bad directory records skipped\n"},
    {"CompressedSizeNoEncoderCanReach",
     [](std::vector<uint8_t>& a) { PutU32(a, RecordAt(a, 1) + 10, 0x40000000); },
     {"one", "three"},
     "pak: bad.pak: 1 bad directory records skipped\n"},
    {"CountBelowTheDirectory",
     [](std::vector<uint8_t>& a) { PutU32(a, a.size() - 5, 2); },
     {"one", "two"},
     ""},
    {"NameWithoutItsZero",
     [](std::vector<uint8_t>& a) { a[RecordAt(a, 1) - 1] = 'X'; },
     {"one", "two", "three"},
     ""},
};

class DamagedDirectoryTest : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedDirectoryTest, KeepsTheSoundRecordsAndSaysSoOnce) {
    const DamageCase& c = GetParam();
    std::vector<uint8_t> bytes = ThreeEntries();
    // Copied before the damage, so that it can supply the expected content of each surviving
    // entry.
    std::vector<uint8_t> pristine = bytes;
    c.damage(bytes);
    testing::internal::CaptureStderr();
    std::unique_ptr<UnpackedFilePakStruct> archive = ArchiveInMemory(bytes, "bad.pak");
    // The capture ends before the first assertion that can leave the test; googletest allows one
    // stderr capture at a time, so an open one would break the next test that starts its own.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.diagnostic);
    ASSERT_NE(archive, nullptr);
    std::vector<std::string> names;
    for (const ArchiveEntry& entry : archive->entries) {
        names.emplace_back(entry.name);
        // Every kept entry still reads exactly its own bytes.
        std::unique_ptr<UnpackedFileBase> stream(OpenArchiveEntry(archive.get(), entry, kResourceBufferSize));
        std::vector<uint8_t> content = ReadAll(*stream);
        std::unique_ptr<UnpackedFilePakStruct> good = ArchiveInMemory(pristine);
        for (const ArchiveEntry& original : good->entries) {
            // Entries are matched by name because skipping shifts the indexes: with record 0
            // dropped, "two" is at index 0 here but at 1 in the intact archive.
            if (std::string(original.name) == entry.name) {
                std::unique_ptr<UnpackedFileBase> source(
                    OpenArchiveEntry(good.get(), original, kResourceBufferSize));
                EXPECT_EQ(content, ReadAll(*source)) << entry.name;
            }
        }
    }
    EXPECT_EQ(names, c.kept);
    EXPECT_EQ(archive->entryCount, static_cast<int32_t>(c.kept.size()));
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedDirectoryTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<DamageCase>& info) {
                             // googletest requires unique names made of letters, digits and
                             // underscores, so the case names have to keep to that.
                             return std::string(info.param.name);
                         });

struct RejectCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string diagnostic;
};

std::vector<RejectCase> Rejects() {
    std::vector<uint8_t> zeroCount = ThreeEntries();
    PutU32(zeroCount, zeroCount.size() - 5, 0);
    std::vector<uint8_t> negativeCount = ThreeEntries();
    // The count is read as a signed 32-bit number, so these bits come out as -1, as the expected
    // message shows.
    PutU32(negativeCount, negativeCount.size() - 5, 0xFFFFFFFF);
    // A count that the bytes between directory and trailer cannot hold at 15 bytes a record: a text file,
    // or an archive cut short whose last nine bytes are no trailer.
    std::vector<uint8_t> hugeCount = ThreeEntries();
    const size_t directoryBytes = hugeCount.size() - 9 - DirectoryOffset(hugeCount);
    // This is the smallest count that must be refused. Records of 18, 18 and 20 bytes make a
    // directory of 56, so the count becomes 56 / 15 + 1 = 4, and four records need at least 60
    // bytes.
    PutU32(hugeCount, hugeCount.size() - 5, static_cast<uint32_t>(directoryBytes / 15 + 1));
    std::vector<uint8_t> offsetPast = ThreeEntries();
    PutU32(offsetPast, offsetPast.size() - 9, 0xFFFFFF00);
    std::vector<uint8_t> text = Bytes("#village\nmusic 1\n; a scene file, not an archive\n");
    const std::string hugeLine = "pak: bad.pak: not an archive (its trailer promises " +
                                 std::to_string(directoryBytes / 15 + 1) + " records, more than " +
                                 std::to_string(directoryBytes) + " bytes of directory can hold)\n";
    // The offset is expected as the unsigned 4294967040; a reader that took it as signed would see
    // -256, which is not past the trailer.
    const std::string offsetLine = "pak: bad.pak: not an archive (its trailer puts the directory at byte " +
                                   std::to_string(0xFFFFFF00u) + " of " + std::to_string(offsetPast.size()) +
                                   ")\n";
    // The two archives with no entries are refused silently, while the other cases each expect one
    // line. The text file's last nine bytes are read as a trailer: the space and "arc" give the
    // offset 0x63726120, far past its end, and that is reported before its equally senseless
    // count.
    return {
        {"Empty", {}, "pak: bad.pak: 0 bytes is too short for an archive\n"},
        {"ShorterThanATrailer", Bytes("12345678"), "pak: bad.pak: 8 bytes is too short for an archive\n"},
        {"NoEntries", ArchiveOf({}), ""},
        {"ZeroCount", zeroCount, ""},
        {"NegativeCount", negativeCount, "pak: bad.pak: not an archive (its trailer gives -1 records)\n"},
        {"CountTheFileCannotHold", hugeCount, hugeLine},
        {"DirectoryOffsetPastTheTrailer", offsetPast, offsetLine},
        {"TextFile", text,
         "pak: bad.pak: not an archive (its trailer puts the directory at byte " +
             std::to_string(DirectoryOffset(text)) + " of " + std::to_string(text.size()) + ")\n"},
    };
}

class RejectedArchiveTest : public testing::TestWithParam<RejectCase> {};

TEST_P(RejectedArchiveTest, IsNotAnArchive) {
    testing::internal::CaptureStderr();
    // The result is a null pointer in every case, so an empty archive and a file that is no
    // archive differ only in the diagnostic.
    EXPECT_EQ(ArchiveInMemory(GetParam().bytes, "bad.pak"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().diagnostic);
}

INSTANTIATE_TEST_SUITE_P(Rejects, RejectedArchiveTest, testing::ValuesIn(Rejects()),
                         [](const testing::TestParamInfo<RejectCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
