/*
 * Checks how descriptor text becomes an ActDescriptor, and how CoreActClass uses one to pick
 * sprites. The parser tests feed text through Parse and Read to ReadActDescriptor, then compare
 * the actions and count the diagnostic lines caught on standard error. The CoreActTest cases write
 * files to a scratch directory, build a CoreActClass and ask it for sprites by action, frame and
 * direction. A descriptor can stay cached after its last object goes, so each of these tests uses
 * file names of its own.
 */
#include "files/memory_stream.h"
#include "files/pak_archive.h"
#include "files/pak_writer.h"
#include "files/text_records.h"
#include "graphics/act_caches.h"
#include "graphics/act_descriptor.h"
#include "graphics/core_act.h"
#include "graphics/pixel_format.h"
#include "graphics/sprite_data_writer.h"

#include "graphics_fixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The descriptor is handed back after a failed read as well, so callers can check that it was left
// empty. The fixed name t.act is what the expected diagnostics start with.
ActDescriptor Read(UnpackedFileBase* stream, bool* ok = nullptr) {
    ActDescriptor descriptor;
    const bool read = ReadActDescriptor(stream, "t.act", descriptor);
    if (ok != nullptr) {
        *ok = read;
    }
    return descriptor;
}

ActDescriptor Parse(const std::string& text, bool* ok = nullptr) {
    UnpackedFileMemory stream(Bytes(text));
    return Read(&stream, ok);
}

size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(ActDescriptor, ReadsTheFirstRecordAndEachActionLine) {
    // Two walk lines stay two separate actions, in file order, and nothing after the end line
    // becomes an action.
    const ActDescriptor d = Parse("hero.spr -3 7 12\nwalk 0 1 2 3\r\nstand 4\nwalk 9\nend\nignored 1\n");
    EXPECT_EQ(d.spriteFile, "hero.spr");
    EXPECT_EQ(d.xAdjust, -3);
    EXPECT_EQ(d.yAdjust, 7);
    EXPECT_EQ(d.imagesPerDirection, 12);
    ASSERT_EQ(d.actions.size(), 3u);
    EXPECT_EQ(d.actions[0].frames, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(d.actions[1].name, "stand");
    EXPECT_EQ(d.actions[1].frames, (std::vector<int32_t>{4}));
    EXPECT_EQ(d.actions[2].frames, (std::vector<int32_t>{9}));
}

TEST(ActDescriptor, OddLinesAreReadSafely) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::vector<int32_t>> frames;
        size_t diagnostics; // lines on standard error
    };
    // A token that is not a number ends its action's list: idle 1 x 3 keeps 1 and drops 3, and
    // reading goes on at the next line. A missing end line is accepted but reported, so a bad
    // number on an unended last line gives two diagnostics. Only the whole word end closes the
    // list: endless is an action name, while end of the list stops the reading.
    const Case cases[] = {
        {"an action without numbers", "a.spr 0 0 1\nidle\nend\n", {{}}, 0},
        {"trailing blanks", "a.spr 0 0 1\nidle 1 2  \nend\n", {{1, 2}}, 0},
        {"no end line", "a.spr 0 0 1\nidle 1", {{1}}, 1},
        {"text instead of a number", "a.spr 0 0 1\nidle 1 x 3\nrun 2\nend\n", {{1}, {2}}, 1},
        {"a 40-character name", "a.spr 0 0 1\n" + std::string(40, 'n') + " 5\nend\n", {{5}}, 0},
        // The line end is a carriage return and a line feed; the reader never gives the return back.
        {"a CR LF file", "a.spr 0 0 1\r\nwalk 1 2\r\nidle\r\nrun 3\r\nend\r\n", {{1, 2}, {}, {3}}, 0},
        {"blanks before a CR LF",
         "a.spr 0 0 1\r\nidle 1 2 \t\r\nidle \r\nrun 3\r\nend\r\n",
         {{1, 2}, {}, {3}},
         0},
        {"blank lines and tabs between records",
         "a.spr 0 0 1\n\n\n\twalk\t1\t2\n  \n run 3\nend\n",
         {{1, 2}, {3}},
         0},
        {"a first record spread over lines", "a.spr\n0\r\n0\n\n1\nwalk 1\nend\n", {{1}}, 0},
        {"negative image numbers", "a.spr 0 0 1\nback -4 7\nend\n", {{-4, 7}}, 0},
        {"a word that only starts with end", "a.spr 0 0 1\nendless 1\nend of the list\nafter 2\n", {{1}}, 0},
        {"a lone minus", "a.spr 0 0 1\nidle 1 -\nrun 2\nend\n", {{1}, {2}}, 1},
        {"a plus sign", "a.spr 0 0 1\nidle +1\nrun 2\nend\n", {{}, {2}}, 1},
        {"a bad number on the last line", "a.spr 0 0 1\nidle 1 ?", {{1}}, 2},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        bool ok = false;
        const ActDescriptor d = Parse(c.text, &ok);
        const std::string diagnostic = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(ok) << c.what;
        ASSERT_EQ(d.actions.size(), c.frames.size()) << c.what;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(d.actions[i].frames, c.frames[i]) << c.what;
        }
        // Each fault is reported once, although the action lines are read twice.
        EXPECT_EQ(Lines(diagnostic), c.diagnostics) << c.what << ": " << diagnostic;
        if (c.diagnostics > 0) {
            EXPECT_EQ(diagnostic.rfind("act: t.act: ", 0), 0u) << c.what << ": " << diagnostic;
        }
    }
}

// Image numbers take the value the record reader gives every number of every text file, including the
// 32-bit wrap of a number too large for it and the dropping of digits past its 23-character token.
TEST(ActDescriptor, ImageNumbersAreTheRecordReadersNumbers) {
    // By the 32-bit wrap 99999999999 becomes 1215752191 (less 23 times 4294967296), 2147483648
    // becomes -2147483648 and -2147483649 becomes 2147483647.
    const std::string tokens[] = {"7",
                                  "-0",
                                  "0012",
                                  "99999999999",
                                  "2147483648",
                                  "-2147483649",
                                  std::string(30, '1'),
                                  "-" + std::string(25, '9')};
    for (const std::string& token : tokens) {
        UnpackedFileMemory alone(Bytes(token + "\n"));
        int32_t expected = 0;
        // The expected value is read by the record reader itself rather than written out, so the
        // test holds the descriptor to whatever that reader answers.
        ReadInterpolatableString(&alone, "%d", &expected);
        const ActDescriptor d = Parse("a.spr " + token + " 0 1\nx " + token + " 1\nend\n");
        ASSERT_EQ(d.actions.size(), 1u) << token;
        EXPECT_EQ(d.xAdjust, expected) << token;
        // The 1 after the token shows that dropped digits are swallowed with it and don't turn up
        // as another image number.
        EXPECT_EQ(d.actions[0].frames, (std::vector<int32_t>{expected, 1})) << token;
    }
}

TEST(ActDescriptor, LongWordsAreCutOrRefusedWithADiagnostic) {
    ::testing::internal::CaptureStderr();
    // Only the name is cut; the rest of the long word is skipped, so the frames 5 and 6 are still
    // found.
    const ActDescriptor d = Parse("a.spr 0 0 1\n" + std::string(300, 'n') + " 5 6\nrun 1\nend\n");
    std::string diagnostic = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(diagnostic), 1u) << diagnostic;
    ASSERT_EQ(d.actions.size(), 2u);
    EXPECT_EQ(d.actions[0].name, std::string(kMaxActWordLength, 'n'));
    EXPECT_EQ(d.actions[0].frames, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(d.actions[1].name, "run");

    // A sprite file name of exactly the longest length is kept; one longer would open a different file.
    const std::string longest(kMaxActWordLength, 's');
    EXPECT_EQ(Parse(longest + " 0 0 1\nend\n").spriteFile, longest);
    ::testing::internal::CaptureStderr();
    bool ok = true;
    Parse(longest + "s 0 0 1\nend\n", &ok);
    diagnostic = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    EXPECT_EQ(diagnostic.rfind("act: t.act: ", 0), 0u) << diagnostic;
}

TEST(ActDescriptor, ABadFirstRecordIsRefusedAndFormattingRoundTrips) {
    // The numbers of the first record may stand on later lines, so with one missing the reader
    // runs on to walk and refuses the record. A descriptor refused after its file name was read
    // must still come back empty.
    for (const char* text : {"", "a.spr 1 2\n", "a.spr x 1 2\n", "a.spr 1 2\nwalk 0\nend\n", "a.spr 1 2 +3\n",
                             "a.spr 1 - 3\n", " \r\n\t"}) {
        ::testing::internal::CaptureStderr();
        bool ok = true;
        const ActDescriptor d = Parse(text, &ok);
        const std::string diagnostic = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(diagnostic.rfind("act: t.act: ", 0), 0u) << text;
        EXPECT_EQ(Lines(diagnostic), 1u) << text;
        EXPECT_FALSE(ok) << text;
        EXPECT_EQ(d.spriteFile, "") << text;
        EXPECT_TRUE(d.actions.empty()) << text;
    }
    ActDescriptor d;
    d.spriteFile = "x.spr";
    d.xAdjust = 4;
    d.imagesPerDirection = 2;
    d.actions = {{"go", {0, 1}}, {"still", {1}}};
    const ActDescriptor back = Parse(FormatActDescriptor(d));
    EXPECT_EQ(back.spriteFile, "x.spr");
    EXPECT_EQ(back.xAdjust, 4);
    ASSERT_EQ(back.actions.size(), 2u);
    EXPECT_EQ(back.actions[0].frames, d.actions[0].frames);
}

// The reader gives bytes back and the descriptor seeks back to its action list: both must hold on the
// archive's entry streams, whose buffers are refilled under them, as on a stream in memory.
TEST(ActDescriptor, ReadsAlikeFromMemoryAndFromStoredAndCompressedArchiveEntries) {
    // The finished text is 1032 bytes long, about sixteen times the small buffer used below, so
    // refills fall in the middle of the action list.
    std::string text = "many.spr -1 2 3\r\n";
    for (int i = 0; i < 60; ++i) {
        text += "action" + std::to_string(i) + " " + std::to_string(i % 7) + " 1 2\r\n\n";
    }
    text += "end\r\n";
    const ActDescriptor expected = Parse(text);
    ASSERT_EQ(expected.actions.size(), 60u);
    std::vector<PakSourceEntry> entries = {MakePakEntry("stored.act", Bytes(text), false),
                                           MakePakEntry("packed.act", Bytes(text), true)};
    // Asserted because the writer sets the type; if it had stored this entry, the compressed path
    // would go untested.
    ASSERT_EQ(entries[1].type, kPakEntryCompressed);
    std::vector<uint8_t> archiveBytes;
    std::string error;
    ASSERT_TRUE(BuildPakArchive(entries, archiveBytes, error)) << error;
    std::unique_ptr<UnpackedFilePakStruct> archive =
        ReadPakDirectory(std::make_unique<UnpackedFileMemory>(archiveBytes), "test.pak");
    ASSERT_NE(archive, nullptr);
    ASSERT_EQ(archive->entries.size(), 2u);
    for (const ArchiveEntry& entry : archive->entries) {
        for (int bufferSize : {kResourceBufferSize, 64}) {
            std::unique_ptr<UnpackedFileBase> stream(OpenArchiveEntry(archive.get(), entry, bufferSize));
            ASSERT_NE(stream, nullptr);
            bool ok = false;
            const ActDescriptor d = Read(stream.get(), &ok);
            EXPECT_TRUE(ok) << entry.name;
            EXPECT_EQ(d.spriteFile, expected.spriteFile) << entry.name;
            EXPECT_EQ(d.imagesPerDirection, 3) << entry.name;
            ASSERT_EQ(d.actions.size(), expected.actions.size()) << entry.name << " " << bufferSize;
            for (size_t i = 0; i < d.actions.size(); ++i) {
                EXPECT_EQ(d.actions[i].name, expected.actions[i].name) << entry.name << " " << bufferSize;
                EXPECT_EQ(d.actions[i].frames, expected.actions[i].frames) << entry.name << " " << bufferSize;
            }
        }
    }
}

// Images whose one pixel's palette index is the image number plus 2, so each sprite can be told apart.

int ImageOf(const ImageVectorWithHeader* sprite) {
    // No sprite answers -1, so a table can hold an expected image number or an expected absence in
    // one column. Index 13 stands for image 11.
    return sprite == nullptr ? -1 : sprite->rows[0][2] - 2;
}

class CoreActTest : public ::testing::Test {
protected:
    // The masks give red 5, green 6 and blue 5 bits. The format is shared state, so it is set
    // before a test loads sprites and reset for the tests that follow.
    void SetUp() override { DerivePixelFormat(0xF800, 0x07E0, 0x001F); }
    void TearDown() override { ResetPixelFormat(); }
    ScratchDirectory scratch;
};

TEST_F(CoreActTest, FramesWrapAroundAndDirectionsSelectTheirBlock) {
    scratch.Write("dirs.spr", NumberedSprites(40));
    scratch.Write("dirs.act", std::string("dirs.spr 0 0 5\nwalk 0 1 2 3\nstand 4\nend\n"));
    CoreActClass act("dirs.act");
    const int walk = act.GetActionIndexByName("walk");
    ASSERT_EQ(walk, 0);
    EXPECT_EQ(act.GetActionIndexByName("stand"), 1);
    EXPECT_EQ(act.GetActionIndexByName("Walk"), -1);
    EXPECT_EQ(act.GetFrameCountForAction(walk), 4);
    // An unknown action counts one frame, not zero; zero is the answer for a known action without
    // frames.
    EXPECT_EQ(act.GetFrameCountForAction(-1), 1);
    struct Case {
        int action;
        unsigned short frame;
        unsigned char direction;
        int image;
    };
    // The image is direction % 8 times the images per direction, plus the action's number at frame
    // % count. For walk, 65535 % 4 = 3, which in direction 7 gives 7 * 5 + 3 = 38. Stand has one
    // frame, so frame 3 is its image 4, and direction 1 makes that 9. Forty images are just enough
    // for eight directions of five.
    const Case cases[] = {
        {walk, 9, 2, 2 * 5 + 1}, // frame 9 of 4 is frame 1; direction 2
        {walk, 0, 10, 2 * 5},    // directions wrap at 8
        {walk, 9, 10, 2 * 5 + 1},
        {walk, 65535, 7, 7 * 5 + 3},
        {1, 3, 1, 5 + 4},
        {-1, 0, 0, -1},
        {2, 0, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageOf(act.GetSolidSpriteForAction(c.action, c.frame, c.direction)), c.image)
            << c.action << " " << c.frame << " " << int(c.direction);
        const ImageVectorWithHeader* shadow = act.GetShadowSpriteForAction(c.action, c.frame, c.direction);
        EXPECT_EQ(shadow == nullptr, c.image < 0);
        if (shadow != nullptr) {
            // Solid and shadow sprites are numbered alike, so the same image number finds both.
            EXPECT_EQ(shadow, act.ShadowImages()[c.image]);
        }
    }
}

TEST_F(CoreActTest, ImageNumbersBeyondTheSpriteFileAnswerNothing) {
    scratch.Write("few.spr", NumberedSprites(3));
    // The sprite file has images 0 to 2. The descriptor may name others; they are turned away when
    // a sprite is asked for, not when the descriptor is read.
    scratch.Write("few.act", std::string("few.spr 0 0 2\nlate 1 7\nnegative -4\nend\n"));
    CoreActClass act("few.act");
    EXPECT_EQ(act.GetSolidSpriteForAction(0, 0, 1), nullptr); // image 1 x 2 + 1 is past the end
    EXPECT_EQ(ImageOf(act.GetSolidSpriteForAction(0, 0, 0)), 1);
    EXPECT_EQ(act.GetSolidSpriteForAction(0, 1, 0), nullptr);
    EXPECT_EQ(act.GetShadowSpriteForAction(1, 0, 0), nullptr);
}

// The parser accepts such a line silently, so the report comes from building the object. With a
// count of zero the frame number cannot be wrapped, so the lookup must answer null before it would
// divide by zero.
TEST_F(CoreActTest, AnActionWithoutFramesIsReportedAndAnswersNothing) {
    scratch.Write("empty.spr", NumberedSprites(2));
    scratch.Write("empty.act", std::string("empty.spr 0 0 1\nidle\nwalk 1\nend\n"));
    ::testing::internal::CaptureStderr();
    CoreActClass act("empty.act");
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("idle"), std::string::npos) << report;
    EXPECT_EQ(act.GetFrameCountForAction(0), 0);
    EXPECT_EQ(act.GetShadowSpriteForAction(0, 0, 0), nullptr);
    EXPECT_EQ(act.GetSolidSpriteForAction(0, 3, 0), nullptr);
    EXPECT_EQ(ImageOf(act.GetSolidSpriteForAction(1, 0, 0)), 1);
}

TEST_F(CoreActTest, ObjectsOfOneDescriptorShareTheSpritesUntilTheLastGoes) {
    scratch.Write("share.spr", NumberedSprites(2));
    scratch.Write("share.act", std::string("share.spr 0 0 1\na 0 1\nend\n"));
    auto first = std::make_unique<CoreActClass>("share.act");
    auto second = std::make_unique<CoreActClass>("share.act");
    EXPECT_EQ(first->SolidImages(), second->SolidImages());
    EXPECT_EQ(first->Actions(), second->Actions());
    first.reset();
    EXPECT_EQ(ImageOf(second->GetSolidSpriteForAction(0, 1, 0)), 1);

    // With every holder gone the sprites are freed; the next object reloads them from the file, which now
    // holds different images, while the descriptor comes from its cache.
    second.reset();
    // The new images are told apart by size: frame 1 is image 1, now 4 pixels wide.
    std::vector<SpriteSourceImage> images = {SolidImage(3, 3, 2), SolidImage(4, 4, 2)};
    std::vector<uint8_t> file;
    EncodeSpriteDataFile(images, file);
    scratch.Write("share.spr", file);
    // This test writes no other.spr. Had the new descriptor been read, the set would have no
    // images, so a count of 2 shows that the old one came from the cache.
    scratch.Write("share.act", std::string("other.spr 0 0 1\nend\n"));
    CoreActClass third("share.act");
    ASSERT_EQ(third.ImageCount(), 2);
    EXPECT_EQ(third.GetSolidSpriteForAction(0, 1, 0)->width, 4);
}

TEST_F(CoreActTest, AdjustmentsOfTheDescriptorMoveTheReferencePoints) {
    std::vector<SpriteSourceImage> images = {SolidImage(4, 4, 2, 10, 12)};
    std::vector<uint8_t> file;
    EncodeSpriteDataFile(images, file);
    scratch.Write("adj.spr", file);
    scratch.Write("adj.act", std::string("adj.spr 3 -2 1\ns 0\nend\n"));
    CoreActClass act("adj.act");
    const ImageVectorWithHeader* sprite = act.GetSolidSpriteForAction(0, 0, 0);
    ASSERT_NE(sprite, nullptr);
    // The adjustments are subtracted from the image's own reference point: 10 - 3 = 7, and 12 -
    // (-2) = 14.
    EXPECT_EQ(sprite->x, 7);
    EXPECT_EQ(sprite->y, 14);
}

TEST_F(CoreActTest, MissingFilesGiveASetWithNoImagesAndOneDiagnostic) {
    scratch.Write("nosprites.act", std::string("absent.spr 0 0 1\nwalk 0\nend\n"));
    struct Case {
        const char* descriptor;
        // A missing sprite file still leaves the descriptor's actions in place; a missing
        // descriptor leaves none and doesn't lead to a second report about sprites.
        int actions;
    };
    for (const Case& c : {Case{"absent.act", 0}, Case{"nosprites.act", 1}}) {
        ::testing::internal::CaptureStderr();
        CoreActClass act(c.descriptor);
        const std::string diagnostic = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(diagnostic.begin(), diagnostic.end(), '\n'), 1) << diagnostic;
        EXPECT_EQ(diagnostic.rfind("act: ", 0), 0u) << diagnostic;
        EXPECT_EQ(act.ActionCount(), c.actions);
        EXPECT_EQ(act.ImageCount(), 0);
        // The image table can be read at index 0 even with a count of 0, and holds a null there.
        EXPECT_EQ(act.SolidImages()[0], nullptr);
        EXPECT_EQ(act.GetSolidSpriteForAction(0, 0, 0), nullptr);
        EXPECT_EQ(act.GetShadowSpriteForAction(0, 0, 0), nullptr);
    }
}

TEST_F(CoreActTest, LongNamesAreNeverCachedYetLoadAndReleaseSafely) {
    const std::string spriteName = "a-sprite-file-name-of-forty-characters.s";
    const std::string actName = "a-descriptor-name-that-is-long.act";
    scratch.Write(spriteName, NumberedSprites(2));
    scratch.Write(actName, spriteName + " 0 0 1\nx 0 1\nend\n");
    {
        CoreActClass first(actName.c_str());
        CoreActClass second(actName.c_str());
        EXPECT_EQ(ImageOf(first.GetSolidSpriteForAction(0, 1, 0)), 1);
        EXPECT_EQ(ImageOf(second.GetSolidSpriteForAction(0, 1, 0)), 1);
        // Uncached objects load sets of their own, so the pointers differ although the files are
        // the same.
        EXPECT_NE(first.SolidImages(), second.SolidImages());
    }
    // Both objects are gone by now, so this also shows that releasing them left no entry under the
    // long names in either cache.
    for (const ActDescriptorEntry& entry : LatestLoadedAct) {
        EXPECT_NE(entry.name, actName);
    }
    for (const SpriteSetEntry& entry : LoadActHelperSpriteMapPair) {
        EXPECT_NE(entry.name, spriteName);
    }
}

} // namespace
