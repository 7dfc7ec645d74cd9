/*
 * Writes small movie lists as visual.txt, has LoadVisualTxt read them and checks the global
 * VisualTxtItems array it fills. The loader takes no path, so each test creates its
 * ScratchDirectory first. A short list still loads; only a file that cannot be opened returns
 * false.
 */
#include "graphics_fixtures.h"

#include "graphics/visual_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VisualList, SixRecordsOfMovieSoundAndRate) {
    ScratchDirectory directory;
    // Mixes CRLF, LF, leading spaces, a tab and a missing final newline; all must separate fields
    // alike.
    directory.Write("visual.txt", std::string("m0.mov s0.snd 11025\r\nm1.mov s1.snd 22050\n"
                                              "  m2.mov\ts2.snd 8000\nm3.mov s3.snd 1\nm4.mov s4.snd 44100\n"
                                              "m5.mov s5.snd 16000"));
    ASSERT_TRUE(LoadVisualTxt());
    const int rates[kVisualTxtItemCount] = {11025, 22050, 8000, 1, 44100, 16000};
    for (int i = 0; i < kVisualTxtItemCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(VisualTxtItems[i].movieName, "m" + std::to_string(i) + ".mov");
        EXPECT_EQ(VisualTxtItems[i].soundName, "s" + std::to_string(i) + ".snd");
        EXPECT_EQ(VisualTxtItems[i].rate, rates[i]);
    }
}

TEST(VisualList, OverlongNamesAreCutAndTheFollowingRecordsStayInStep) {
    ScratchDirectory directory;
    const std::string longMovie(40, 'm');
    const std::string longSound(30, 's');
    directory.Write("visual.txt", longMovie + " " + longSound + " 11025\nnext.mov next.snd 22050\n");
    ASSERT_TRUE(LoadVisualTxt());
    // One place is kept for the terminator. The cut-off rest of the word must be skipped, or it
    // would be read as the next field.
    EXPECT_EQ(VisualTxtItems[0].movieName, longMovie.substr(0, kMovieNameSize - 1));
    EXPECT_EQ(VisualTxtItems[0].soundName, longSound.substr(0, kMovieSoundNameSize - 1));
    EXPECT_EQ(VisualTxtItems[0].rate, 11025);
    EXPECT_STREQ(VisualTxtItems[1].movieName, "next.mov");
    EXPECT_EQ(VisualTxtItems[1].rate, 22050);
}

TEST(VisualList, MissingRecordsAndAMissingFileLeaveEmptyEntries) {
    {
        // The block ends this directory's life before the empty one is made, so its visual.txt
        // cannot be found there.
        ScratchDirectory directory;
        directory.Write("visual.txt", std::string("only.mov only.snd 11025\n"));
        ASSERT_TRUE(LoadVisualTxt());
        EXPECT_STREQ(VisualTxtItems[0].movieName, "only.mov");
        for (int i = 1; i < kVisualTxtItemCount; ++i) {
            EXPECT_STREQ(VisualTxtItems[i].movieName, "") << i;
            EXPECT_EQ(VisualTxtItems[i].rate, 0) << i;
        }
    }
    ScratchDirectory empty;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadVisualTxt());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "movie: visual.txt: the movie list cannot be opened\n");
    EXPECT_STREQ(VisualTxtItems[0].movieName, "") << "the old list is not kept";
}

} // namespace
