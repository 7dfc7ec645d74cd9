// Resolving a name: loose file first, then the archives newest first, ignoring case, with '/' read as '\'
// for loose files only and entries of other types invisible. The registry only grows, so each test uses
// names of its own.
#include "files_fixtures.h"

#include "files/memory_stream.h"
#include "files/pak_archive.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::string Content(const char* name) {
    std::unique_ptr<UnpackedFileBase> stream(
        UnpackedFileBase::LoadFileFromArchive(name, kResourceBufferSize));
    if (stream == nullptr) {
        return "<none>";
    }
    std::vector<uint8_t> bytes = ReadAll(*stream);
    return {bytes.begin(), bytes.end()};
}

PakSourceEntry Text(const std::string& name, const std::string& text, bool compress = false) {
    return MakePakEntry(name, Bytes(text), compress);
}

// The order is the search priority: each archive registered is searched before the earlier ones,
// so hpatch.002 is asked first and visual.pak last.
void RegisterStartUpArchives() {
    for (const char* name : {"visual.pak", "morvik.pak", "music.pak", "hpatch.001", "hpatch.002"}) {
        ProcessPakFile(name);
    }
}

TEST(PakLookup, SearchesTheLooseFileThenTheNewestArchiveFirst) {
    ScratchDirectory scratch;
    // This record sits in the archive that is asked first, so it would win if the lookup did not
    // pass over type 2. The answer must come from hpatch.001 instead.
    PakSourceEntry hidden = RawEntry("order-hidden.txt", 2, Bytes("type 2 in hpatch.002"), 20);
    scratch.Write("visual.pak",
                  ArchiveOf({Text("order-all.txt", "visual"), Text("order-two.txt", "visual"),
                             Text("order-hidden.txt", "visual"), Text("order-loose.txt", "visual"),
                             Text("order-Visual-Only.txt", "only in visual", true)}));
    scratch.Write("morvik.pak", ArchiveOf({Text("order-all.txt", "morvik")}));
    scratch.Write("music.pak", ArchiveOf({Text("order-all.txt", "music")}));
    scratch.Write("hpatch.001",
                  ArchiveOf({Text("order-all.txt", "hpatch.001"), Text("order-two.txt", "hpatch.001"),
                             Text("order-hidden.txt", "hpatch.001", true)}));
    scratch.Write("hpatch.002", ArchiveOf({hidden, Text("order-all.txt", "hpatch.002", true)}));
    scratch.Write("order-loose.txt", Bytes("loose file"));
    // Registration comes after all the writes because a missing archive is skipped without a
    // message. Called earlier, it would register nothing and the names would not be found.
    RegisterStartUpArchives();

    struct Case {
        const char* name;
        const char* expected;
    };
    // For example, order-two.txt is absent from hpatch.002, so the search goes on to hpatch.001
    // and stops there, before the copy in visual.pak.
    const Case kCases[] = {
        {"order-all.txt", "hpatch.002"},
        {"order-two.txt", "hpatch.001"},
        {"ORDER-TWO.TXT", "hpatch.001"},
        {"order-hidden.txt", "hpatch.001"}, // the type-2 entry of hpatch.002 is skipped
        {"order-visual-only.txt", "only in visual"},
        {"order-loose.txt", "loose file"},
        {"order-missing.txt", "<none>"},
        {"order-all.tx", "<none>"}, // whole names only
        {"order-all.txt2", "<none>"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(Content(c.name), c.expected) << c.name;
    }
}

TEST(PakLookup, WithinOneArchiveTheFirstVisibleRecordWins) {
    // The search for "dup-a" passes over the type 3 record, then matches "DUP-A" because case is
    // ignored, and stops before "third". A search that gave up at the first matching name would
    // find nothing here.
    auto bytes = ArchiveOf({RawEntry("dup-a", 3, Bytes("invisible"), 9), Text("DUP-A", "second"),
                            Text("dup-a", "third"), Text("dup-b", "first"), Text("dup-b", "second")});
    ScratchDirectory scratch;
    scratch.Write("dup.pak", bytes);
    ProcessPakFile("dup.pak");
    EXPECT_EQ(Content("dup-a"), "second");
    EXPECT_EQ(Content("Dup-B"), "first");
}

TEST(PakLookup, SlashMeansBackslashForLooseFilesOnly) {
    ScratchDirectory scratch;
    scratch.Write("slash.pak", ArchiveOf({Text("slash/entry.txt", "entry with a slash"),
                                          Text("back\\entry.txt", "entry with a backslash")}));
    scratch.Write("slash\\loose.txt", Bytes("loose with a backslash"));
    ProcessPakFile("slash.pak");
    EXPECT_EQ(Content("slash/loose.txt"), "loose with a backslash");
    EXPECT_EQ(Content("slash/entry.txt"), "entry with a slash");
    // The archive search compares the name as it was given. If the conversion made for the loose
    // path leaked into it, this name would be found and slash/entry.txt above would not.
    EXPECT_EQ(Content("back/entry.txt"), "<none>");
    EXPECT_EQ(Content("back\\entry.txt"), "entry with a backslash");
}

TEST(PakLookup, AnArchiveCanLiveInsideAnEarlierOne) {
    ScratchDirectory scratch;
    std::vector<uint8_t> inner = ArchiveOf({Text("nested-song.txt", "from the inner archive", true)});
    std::vector<uint8_t> stored = ArchiveOf({Text("nested-stored.txt", "inner, stored")});
    scratch.Write("outer.pak", ArchiveOf({MakePakEntry("inner.pak", inner, true),
                                          MakePakEntry("stored-inner.pak", stored, false)}));
    // The outer archive has to come first: the two inner ones exist only as its entries, so their
    // names resolve only once it is registered. One is compressed and one stored, so an archive is
    // read through both kinds of entry stream.
    ProcessPakFile("outer.pak");
    ProcessPakFile("inner.pak");
    ProcessPakFile("stored-inner.pak");
    EXPECT_EQ(Content("nested-song.txt"), "from the inner archive");
    EXPECT_EQ(Content("nested-stored.txt"), "inner, stored");
}

TEST(PakLookup, MissingAndEmptyArchivesAreSkipped) {
    ScratchDirectory scratch;
    scratch.Write("empty.pak", {});
    // New archives are put at the head of this list, so an unchanged head shows that nothing was
    // registered.
    UnpackedFilePakStruct* head = GlobalUnpackedFilePakStruct;
    testing::internal::CaptureStderr();
    ProcessPakFile("no-such-archive.pak");
    // A missing archive is passed over silently, while an empty file below is reported. Each call
    // has a capture of its own so that the two outputs cannot mix.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    ProcessPakFile("empty.pak");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "pak: empty.pak: 0 bytes is too short for an archive\n");
    EXPECT_EQ(GlobalUnpackedFilePakStruct, head);
    // A null stream is accepted and leaves the list as it was.
    UnpackedFileBase::LoadAndClosePak(nullptr);
    EXPECT_EQ(GlobalUnpackedFilePakStruct, head);
}

TEST(PakLookup, LongNamesAreNotFound) {
    ScratchDirectory scratch;
    // 127 characters is the longest name that can be found. Longer ones stay unreachable even
    // though the archive holds them; 255 is the most that the one-byte name length of a record can
    // state.
    std::string name127(127, 'n');
    std::string name128(128, 'n');
    std::string name255(255, 'n');
    scratch.Write("long.pak", ArchiveOf({Text(name127, "127"), Text(name128, "128"), Text(name255, "255")}));
    ProcessPakFile("long.pak");
    EXPECT_EQ(Content(name127.c_str()), "127");
    EXPECT_EQ(Content(name128.c_str()), "<none>");
    EXPECT_EQ(Content(name255.c_str()), "<none>");
    // Every character here is one that the loose-file path converts, so the length limit has to
    // hold for that step as well.
    std::string huge(100000, '/');
    EXPECT_EQ(Content(huge.c_str()), "<none>");
    EXPECT_EQ(UnpackedFileBase::LoadFileFromArchive(nullptr, kResourceBufferSize), nullptr);
}

// The search the lookup must reproduce: newest archive first, directory order, whole names with A-Z
// folded, records of other types passed over.
const ArchiveEntry* ScanArchives(const std::string& name, UnpackedFilePakStruct** found) {
    for (UnpackedFilePakStruct* archive = GlobalUnpackedFilePakStruct; archive != nullptr;
         archive = archive->next) {
        for (const ArchiveEntry& entry : archive->entries) {
            std::string a = name;
            std::string b = entry.name;
            for (std::string* text : {&a, &b}) {
                for (char& c : *text) {
                    // Only A-Z change, by adding 32 ('A' 65 becomes 'a' 97). Other bytes must
                    // match exactly, whatever the locale.
                    c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
                }
            }
            // The type is part of the match, so an invisible record does not end the search: a
            // later record or an older archive can still answer.
            if (a == b && (entry.type == kPakEntryStored || entry.type == kPakEntryCompressed)) {
                *found = archive;
                // Returns the address of the record itself, so the test can tell apart two records
                // with the same name.
                return &entry;
            }
        }
    }
    return nullptr;
}

TEST(PakLookup, TheNameIndexAnswersAsTheScanOfEveryArchive) {
    // Four archives drawing on one small pool of names, in random case, with repeats inside an archive
    // and records of invisible types, so that every rule of the search decides some answers.
    std::mt19937 random(20261218);
    auto randomCase = [&random](std::string name) {
        for (char& c : name) {
            if (c >= 'a' && c <= 'z' && random() % 2 == 0) {
                c = static_cast<char>(c - 32);
            }
        }
        return name;
    };
    std::vector<std::string> pool;
    // The number keeps the names distinct after the letters wrap round: i = 0 gives index-a0.act
    // and i = 26 gives index-a26.act.
    for (int i = 0; i < 40; ++i) {
        pool.push_back("index-" + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i) +
                       ".act");
    }
    for (int a = 0; a < 4; ++a) {
        std::vector<PakSourceEntry> entries;
        // Sixty draws from forty names force at least twenty repeats inside each archive.
        for (int i = 0; i < 60; ++i) {
            const uint8_t types[] = {0, 0, 0, 1, 2, 7};
            entries.push_back(RawEntry(randomCase(pool[random() % pool.size()]), types[random() % 6],
                                       Bytes(std::to_string(a * 100 + i)), 0));
        }
        UnpackedFileBase::LoadAndClosePak(new UnpackedFileMemory(ArchiveOf(entries)), "index.pak");
    }
    int found = 0;
    for (const std::string& name : pool) {
        // The last two queries are one character too long and one too short, such as index-a0.actx
        // and ndex-a0.act. They must miss, as only whole names count.
        for (const std::string& query : {name, randomCase(name), name + "x", name.substr(1)}) {
            UnpackedFilePakStruct* indexed = nullptr;
            UnpackedFilePakStruct* scanned = nullptr;
            const ArchiveEntry* expected = ScanArchives(query, &scanned);
            // Pointers are compared, so the index must pick the very same record, and null when
            // the scan finds none.
            EXPECT_EQ(FindArchiveEntry(query.c_str(), &indexed), expected) << query;
            if (expected != nullptr) {
                EXPECT_EQ(indexed, scanned) << query;
                ++found;
            }
        }
    }
    // A name with a visible record counts twice, once as spelled and once in random case, so
    // passing 40 takes at least 21 of the 40 names.
    EXPECT_GT(found, 40); // the pool is mostly present, so the comparison covers hits as well as misses
}

TEST(PakLookup, OpeningTwiceGivesIndependentStreams) {
    ScratchDirectory scratch;
    scratch.Write("twice.pak", ArchiveOf({Text("twice.txt", "0123456789", true)}));
    ProcessPakFile("twice.pak");
    std::unique_ptr<UnpackedFileBase> a(
        UnpackedFileBase::LoadFileFromArchive("twice.txt", kResourceBufferSize));
    std::unique_ptr<UnpackedFileBase> b(
        UnpackedFileBase::LoadFileFromArchive("TWICE.txt", kResourceBufferSize));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The reads are interleaved so that a shared position would show: a gives '5' and '6' while b
    // gives '0' and '1'.
    a->setFilePointer(5, 0);
    EXPECT_EQ(a->readByte(), '5');
    EXPECT_EQ(b->readByte(), '0');
    EXPECT_EQ(a->readByte(), '6');
    // The pointer is released first, or the unique_ptr would destroy the stream a second time. The
    // last read from b shows that closing a leaves b usable.
    UnpackedFileBase::CloseUnpackedFile(a.release());
    UnpackedFileBase::CloseUnpackedFile(nullptr);
    EXPECT_EQ(b->readByte(), '1');
}

} // namespace
