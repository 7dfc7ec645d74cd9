/*
 * Tests how SceneInstance turns one section of scene.txt into a SceneHandler. A test serves text
 * through SceneTextFixture, stores a loader in the RecordingOwner and sends it MsgTick; reading
 * goes on a line at a time, and once no line is left a tick hands the scene to the owner and asks
 * for the loader's deletion. GlobalSceneInstanceIndex names the slot of the loader that may read,
 * or is 0, so loaders take turns. Results are taken from the messages the owner recorded and from
 * the scene's fields.
 */
#include "game/scene_instance.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <string>

#include "recording_owner.h"
#include "scene/camera_base.h"
#include "scene/game_flags.h"
#include "scene/messages.h"
#include "scene/scene_class_command.h"
#include "scene/window_slot_record.h"
#include "scene_text_fixture.h"

namespace {

class SceneLoaderTest : public testing::Test {
protected:
    void SetUp() override { ResetSessionGlobals(); }

    // A loader for name stored in the owner, as the session does for MsgOpenScene.
    SceneInstance* Open(const char* name) {
        // The owner takes the loader over and deletes it at its own MsgTick after a
        // MsgDeleteObject. A test may therefore go on using the pointer after the hand-over, as
        // long as it does not tick the owner.
        auto* loader = new SceneInstance(name);
        owner.StoreAndInitializeObject(loader);
        return loader;
    }
    // Ticks the loader until it hands its scene over (at most limit frames); returns the frames used.
    static int RunToEnd(SceneInstance* loader, int limit = 100) {
        // A tick that leaves LinesRead unchanged counts as the end, so the result is the frames
        // that read plus one: two lines give 3. A loader waiting for another reads nothing either
        // and would be taken for finished at frame 1, so the turn to read must be free or its own
        // when this is called.
        for (int frame = 1; frame <= limit; ++frame) {
            const int before = loader->LinesRead();
            loader->primarySwitchSingleParam(MsgTick, 0, 0);
            if (loader->LinesRead() == before) {
                return frame;
            }
        }
        return -1;
    }
    std::vector<long long> Progress() const {
        std::vector<long long> values;
        for (const Message& m : owner.Of(MsgLoadProgress)) {
            values.push_back(m.p1);
        }
        return values;
    }

    RecordingOwner owner;
};

TEST_F(SceneLoaderTest, ReadsOneLinePerFrameAndHandsTheSceneOver) {
    // The "#dungeon" section carries another track, so reading past the end of "#village" would
    // show as 9.
    SceneTextFixture text(
        "village\r\n#village\r\ncamera 0\r\ncommand 0\r\nmusic 4\r\nviewport 0\r\nmagic 0\r\n"
        "#dungeon\r\nmusic 9\r\n");
    SceneInstance* loader = Open("village");
    // Storing the loader is enough for these messages: it claims its slot and announces itself
    // before any tick.
    ASSERT_EQ(owner.Of(MsgSetWindowSlot).size(), 1u);
    const Message claim = owner.Of(MsgSetWindowSlot)[0];
    EXPECT_EQ(claim.p1, loader->Slot());
    EXPECT_GE(loader->Slot(), 10);
    EXPECT_LE(loader->Slot(), 14);
    ASSERT_EQ(owner.slotObjects.size(), 1u);
    // Pointers travel in messages as integers and are cast back to GameWindowBase*, so they are
    // converted to that base first; the address of a base need not be that of the whole object.
    EXPECT_EQ(owner.slotObjects[0], static_cast<GameWindowBase*>(loader));
    EXPECT_EQ(owner.Of(MsgSceneLoaded)[0].p1,
              reinterpret_cast<long long>(static_cast<GameWindowBase*>(loader)));

    SceneHandler* scene = loader->Scene();
    for (int frame = 1; frame <= 5; ++frame) {
        loader->primarySwitchSingleParam(MsgTick, 0, 0);
        EXPECT_EQ(loader->LinesRead(), frame);
    }
    EXPECT_EQ(loader->LineTotal(), 5) << "the carriage returns after the section's name line";
    EXPECT_EQ(owner.Of(MsgDeleteObject).size(), 0u);
    loader->primarySwitchSingleParam(MsgTick, 0, 0);

    // After n of 5 lines the value is 10 - 10 * n / 5: 8, 6, 4, 2, 0. The 3 comes before the first
    // line is counted, and the last 0 with the hand-over.
    EXPECT_EQ(Progress(), (std::vector<long long>{3, 8, 6, 4, 2, 0, 0}));
    ASSERT_EQ(owner.Of(MsgDeleteObject).size(), 1u);
    EXPECT_EQ(owner.Of(MsgDeleteObject)[0].p1,
              reinterpret_cast<long long>(static_cast<GameWindowBase*>(loader)));
    ASSERT_EQ(owner.Of(MsgSceneLoaded).size(), 2u);
    EXPECT_EQ(owner.Of(MsgSceneLoaded)[1].p1,
              reinterpret_cast<long long>(static_cast<GameWindowBase*>(scene)));
    EXPECT_STREQ(reinterpret_cast<const char*>(owner.Of(MsgSceneLoaded)[1].p2), "village");
    EXPECT_EQ(owner.Of(MsgSetWindowSlot).back().p2, 0);
    EXPECT_EQ(scene->owner, static_cast<GameWindowBase*>(&owner)) << "the owner holds the scene now";
    EXPECT_NE(scene->Camera(), nullptr);
    EXPECT_NE(dynamic_cast<SceneClassCommand*>(scene->InputObject()), nullptr);
    EXPECT_EQ(scene->musicTrack, 4) << "the next section is not read";
    EXPECT_EQ(scene->fogFlag, 0);
    EXPECT_EQ(scene->magicFlag, 0);
    EXPECT_EQ(GlobalSceneInstanceIndex, 0);
    // The loader still lives, as the owner has not been ticked. A tick between the hand-over and
    // the deletion must not ask for the deletion again.
    loader->primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(owner.Of(MsgDeleteObject).size(), 1u) << "a finished loader reads nothing more";
}

TEST_F(SceneLoaderTest, SecondLoaderWaitsForTheFirst) {
    SceneTextFixture text("a\r\n#a\r\nmusic 1\r\nmusic 2\r\n#b\r\nmusic 3\r\n");
    SceneInstance* first = Open("a");
    SceneInstance* second = Open("b");
    EXPECT_NE(first->Slot(), second->Slot());
    // The loader ticked first takes the turn, whatever the order of opening. Here that is the
    // second, and it keeps the turn until its scene is handed over.
    second->primarySwitchSingleParam(MsgTick, 0, 0);
    first->primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(GlobalSceneInstanceIndex, second->Slot());
    for (int frame = 0; frame < 5; ++frame) {
        first->primarySwitchSingleParam(MsgTick, 0, 0);
    }
    EXPECT_EQ(first->LinesRead(), 0) << "only one loader reads at a time";
    // The order matters: the first gets its turn once the second has finished. Its track is then
    // 2, the later of its two music lines.
    EXPECT_GT(RunToEnd(second), 0);
    EXPECT_GT(RunToEnd(first), 0);
    EXPECT_EQ(first->Scene()->musicTrack, 2);
    EXPECT_EQ(second->Scene()->musicTrack, 3);
}

TEST_F(SceneLoaderTest, CommentsOnlyGiveProgressAndAnEmptyScene) {
    SceneTextFixture text("x\r\n#x\r\n; a comment with words music 5\r\n;another\r\n#y\r\n");
    SceneInstance* loader = Open("x");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunToEnd(loader), 3);
    // A comment is no unknown word: an unknown word would be reported, and its line skipped just the same.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("Wrong Message"), std::string::npos) << err;
    EXPECT_EQ(loader->Scene()->Objects().Count(), 0);
    EXPECT_EQ(loader->Scene()->musicTrack, -1);
    EXPECT_EQ(Progress(), (std::vector<long long>{3, 5, 0, 0}));
}

TEST_F(SceneLoaderTest, ConditionalSections) {
    struct Case {
        // The lines between "#s" and the next section. The expected music is the last track set in
        // the parts that were read, or -1 when none was.
        const char* body;
        int flag7;
        int music;
    };
    // "if 7" holds for the values 2 and 5 and fails for 0, while "if !7" holds for 2 and fails for
    // 1. The two forms are not opposites: with the flag at 2 both take the first part.
    const Case cases[] = {
        {"if 7\r\nmusic 1\r\nelseif\r\nmusic 2\r\nendif\r\n", 2, 1},
        {"if 7\r\nmusic 1\r\nelseif\r\nmusic 2\r\nendif\r\n", 0, 2},
        {"if !7\r\nmusic 1\r\nelseif\r\nmusic 2\r\nendif\r\n", 2, 1},
        {"if !7\r\nmusic 1\r\nelseif\r\nmusic 2\r\nendif\r\n", 1, 2},
        {"if !7\r\nmusic 1\r\nendif\r\n", 1, -1},
        // A nested part inside a skipped one is jumped over whole; its elseif does not stop the skip.
        {"if 7\r\nif 0\r\nmusic 1\r\nelseif\r\nmusic 2\r\nendif\r\nmusic 3\r\nelseif\r\nmusic 4\r\nendif\r\n",
         0, 4},
        {"if 7\r\nif 0\r\nmusic 1\r\nelseif\r\nmusic 2\r\nendif\r\nmusic 3\r\nelseif\r\nmusic 4\r\nendif\r\n",
         5, 3},
        // Comments inside a skipped part are skipped whole: a keyword in them neither ends nor splits it.
        {"if 7\r\n; endif in a comment\r\nmusic 1\r\nendif\r\nmusic 5\r\n", 0, 5},
        {"if 7\r\n; endif in a comment\r\nmusic 1\r\nendif\r\n", 0, -1},
        {"if 7\r\nmusic 1\r\n; elseif in a comment\r\nmusic 2\r\nendif\r\n", 0, -1},
        {"if 7\r\n; if in a comment\r\nmusic 1\r\nendif\r\nmusic 3\r\n", 0, 3},
        {"check 7 1\r\nif 7\r\nmusic 6\r\nendif\r\n", 0, 6},
    };
    for (const Case& c : cases) {
        // The reset prepares the story flags too, so the flags of the case are set after it. Flag
        // 0 is 1 so that the nested "if 0" holds.
        ResetSessionGlobals();
        GameFlags[0] = 1;
        GameFlags[7] = c.flag7;
        SceneTextFixture text(std::string("s\r\n#s\r\n") + c.body + "#t\r\nmusic 99\r\n");
        SceneInstance* loader = Open("s");
        EXPECT_GT(RunToEnd(loader), 0) << c.body;
        EXPECT_EQ(loader->Scene()->musicTrack, c.music) << c.body << " with flag 7 = " << c.flag7;
    }
}

TEST_F(SceneLoaderTest, SectionEndsAtTheEndOfTheFileAndInsideASkippedPart) {
    struct Case {
        const char* text;
        int music;
    };
    // The first text has no line end after its last line. In the second the skip looks for an
    // endif but must stop at "#t", as the endif and track 5 there belong to another section. In
    // the third the elseif starts a skip, as after a part that was read, and it runs to the end of
    // the file.
    const Case cases[] = {
        {"s\r\n#s\r\nmusic 3\r\nmagic 0", 3},
        {"s\r\n#s\r\nmusic 3\r\nif 7\r\nmusic 4\r\n#t\r\nendif\r\nmusic 5\r\n", 3},
        {"s\r\n#s\r\nmusic 3\r\nelseif\r\nmusic 4\r\n", 3},
    };
    for (const Case& c : cases) {
        ResetSessionGlobals();
        SceneTextFixture text(c.text);
        SceneInstance* loader = Open("s");
        EXPECT_GT(RunToEnd(loader), 0) << c.text;
        EXPECT_EQ(loader->Scene()->musicTrack, c.music) << c.text;
        EXPECT_EQ(owner.Of(MsgSceneLoaded).back().p1,
                  reinterpret_cast<long long>(static_cast<GameWindowBase*>(loader->Scene())))
            << c.text;
        EXPECT_EQ(GlobalSceneInstanceIndex, 0);
    }
}

TEST_F(SceneLoaderTest, LineShortOfItsArgumentsEndsAtTheNextSection) {
    // The last line of the section lacks words; the next section's "#t" is never taken as one of them.
    for (const char* line : {"gate 1 2 3 4", "user hero 5", "door door.act 1", "if", "map", "music"}) {
        ResetSessionGlobals();
        owner.received.clear();
        SceneTextFixture text(std::string("s\r\n#s\r\nmagic 1\r\n") + line + "\r\n#t\r\nmusic 3\r\n");
        SceneInstance* loader = Open("s");
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunToEnd(loader), 3) << line;
        testing::internal::GetCapturedStderr();
        // The missing number of "music" reads as 0 and is still stored, while the other lines
        // leave the track at -1. Comparing with a std::string compares the text, not the addresses
        // of two literals.
        EXPECT_EQ(loader->Scene()->musicTrack, line == std::string("music") ? 0 : -1) << line;
        EXPECT_EQ(loader->Scene()->magicFlag, 1) << line;
        EXPECT_EQ(owner.Of(MsgSceneLoaded).back().p1,
                  reinterpret_cast<long long>(static_cast<GameWindowBase*>(loader->Scene())))
            << line;
        // Opening the next section afterwards shows that the short line neither used up "#t" nor
        // kept the turn to read.
        SceneInstance* next = Open("t");
        EXPECT_GT(RunToEnd(next), 0) << line;
        EXPECT_EQ(next->Scene()->musicTrack, 3) << line;
    }
}

TEST_F(SceneLoaderTest, UnknownWordIsReportedAndItsLineSkipped) {
    // Were just the word skipped, 7 and 8 would be looked up as keywords in turn.
    SceneTextFixture text("s\r\n#s\r\nmusik 7 8\r\nmusic 2\r\n#t\r\n");
    SceneInstance* loader = Open("s");
    testing::internal::CaptureStderr();
    EXPECT_GT(RunToEnd(loader), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Wrong Message: musik"), std::string::npos) << err;
    EXPECT_NE(err.find("scene.txt:3: unknown keyword musik\n"), std::string::npos) << err;
    EXPECT_EQ(loader->Scene()->musicTrack, 2);
}

// The content makers' guide's example scene file: every keyword in it is one the loader knows.
TEST_F(SceneLoaderTest, TheGuidesExampleSceneFileHasNoWrongWord) {
    std::ifstream file(std::string(MORVIK_GUIDE_EXAMPLES) + "/scene.txt", std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that could not be opened gives an empty string, which would otherwise show up below
    // as missing sections.
    ASSERT_FALSE(content.empty());
    SceneTextFixture text(content);
    for (const char* scene : {"meadow", "cellar"}) {
        SceneInstance* loader = Open(scene);
        testing::internal::CaptureStderr();
        EXPECT_GT(RunToEnd(loader), 0) << scene;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("Wrong Message"), std::string::npos) << err;
        EXPECT_EQ(err.find("no section"), std::string::npos) << err;
    }
}

TEST_F(SceneLoaderTest, MissingSectionHandsOverAnEmptySceneAtOnce) {
    for (const char* content : {"s\r\n#other\r\nmusic 2\r\n", ""}) {
        SceneTextFixture text(content);
        SceneInstance* loader = Open("nowhere");
        testing::internal::CaptureStderr();
        // One tick finds the section missing and hands over, as there are no lines to read before
        // that.
        loader->primarySwitchSingleParam(MsgTick, 0, 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("no section \"#nowhere\""), std::string::npos) << err;
        EXPECT_EQ(owner.Of(MsgSceneLoaded).back().p1,
                  reinterpret_cast<long long>(static_cast<GameWindowBase*>(loader->Scene())));
        EXPECT_EQ(loader->Scene()->musicTrack, -1);
        EXPECT_EQ(GlobalSceneInstanceIndex, 0) << "the next loader may read";
    }
}

TEST_F(SceneLoaderTest, LongSceneNameIsCut) {
    SceneTextFixture text("s\r\n");
    testing::internal::CaptureStderr();
    // The cut and its message come with Open, before the first tick. The 23 characters kept end in
    // the hyphen after "thirty", and loader and scene hold the same cut name.
    SceneInstance* loader = Open("a-scene-name-of-thirty-characters");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("longer than 23 characters"), std::string::npos) << err;
    EXPECT_STREQ(loader->SceneName(), "a-scene-name-of-thirty-");
    EXPECT_STREQ(loader->Scene()->Name(), "a-scene-name-of-thirty-");
}

TEST_F(SceneLoaderTest, FlagOutsideTheTableIsNotSet) {
    // 2047 is the last valid index, and a line after a refused one is still carried out.
    SceneTextFixture text("s\r\n#s\r\ncheck 2048 5\r\ncheck -1 5\r\ncheck 2047 5\r\n");
    SceneInstance* loader = Open("s");
    testing::internal::CaptureStderr();
    RunToEnd(loader);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("flag 2048 is outside 0 to 2047"), std::string::npos) << err;
    EXPECT_NE(err.find("flag -1 is outside"), std::string::npos) << err;
    EXPECT_EQ(GameFlags[2047], 5);
}

// A scene object that records the messages it receives.
class Listener : public GameWindowBase {
public:
    void primarySwitchSingleParam(int code, long long p1, long long p2) override {
        received.push_back({code, p1, p2});
    }
    std::vector<Message> received;
};

TEST_F(SceneLoaderTest, HeldMessagesReachTheSceneAfterTheHandOver) {
    SceneTextFixture text("s\r\n#s\r\ntype 2\r\ntalkbox 12\r\n#t\r\n");
    SceneInstance* loader = Open("s");
    // The scene takes over the object sent with MsgStoreObject, hence the new; waiting is just
    // named in a MsgFocus and stays the test's own.
    auto* stored = new Listener;
    Listener waiting;
    waiting.TrackObjects(0);
    loader->primarySwitchSingleParam(MsgStoreObject, reinterpret_cast<long long>(stored), 0);
    loader->primarySwitchSingleParam(MsgFocus, reinterpret_cast<long long>(&waiting), 0);
    loader->primarySwitchSingleParam(MsgSelect, 0, 0);
    testing::internal::CaptureStderr();
    // While it works, the loader holds messages back for the scene; MsgRefreshList is not among
    // those and is reported.
    loader->primarySwitchSingleParam(MsgRefreshList, 0, 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cLOADWLD: Error"), std::string::npos);
    EXPECT_GT(RunToEnd(loader), 0);
    SceneHandler* scene = loader->Scene();
    EXPECT_TRUE(stored->received.empty()) << "held back until the loader goes";
    EXPECT_EQ(scene->state, 2);

    // Clearing first leaves just what the loader's deletion brings. The tick below frees the
    // loader, so scene was fetched above and loader must not be used from here on.
    owner.received.clear();
    owner.primarySwitchSingleParam(MsgTick, 0, 0); // deletes the loader
    ASSERT_FALSE(stored->received.empty());
    EXPECT_EQ(stored->received[0].code, MsgAttach);
    EXPECT_EQ(stored->received[0].p1, reinterpret_cast<long long>(static_cast<GameWindowBase*>(scene)));
    ASSERT_FALSE(waiting.received.empty());
    EXPECT_EQ(waiting.received.back().code, MsgCenterOnMe);
    // A scene of state 2 lets the party in: it asks its owner for the focus.
    ASSERT_FALSE(owner.Of(MsgFocus).empty());
    EXPECT_EQ(owner.Of(MsgFocus).back().p1, reinterpret_cast<long long>(static_cast<GameWindowBase*>(scene)));
    // The "talkbox" line starts its dialogue at the scene's first tick.
    scene->primarySwitchSingleParam(MsgTick, 0, 0);
    ASSERT_EQ(owner.Of(MsgStartDialogue).size(), 1u);
    EXPECT_EQ(owner.Of(MsgStartDialogue)[0].p1, 12);
    EXPECT_EQ(owner.Of(MsgStartDialogue)[0].p2, 0);
}

TEST_F(SceneLoaderTest, LoaderDeletedWhileReadingLetsTheNextOneRead) {
    SceneTextFixture text("s\r\n#s\r\nmusic 1\r\nmusic 2\r\n#t\r\nmusic 3\r\n");
    SceneInstance* first = Open("s");
    SceneInstance* second = Open("t");
    first->primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(GlobalSceneInstanceIndex, first->Slot());
    // The message only asks; the loader goes at the owner's next tick, while it still has the turn
    // to read. Its end must give the turn up, or the second would wait for a slot that no longer
    // reads.
    owner.primarySwitchSingleParam(MsgDeleteObject,
                                   reinterpret_cast<long long>(static_cast<GameWindowBase*>(first)), 0);
    owner.primarySwitchSingleParam(MsgTick, 0, 0); // deletes the first, then ticks the second
    EXPECT_EQ(GlobalSceneInstanceIndex, second->Slot());
    EXPECT_GT(RunToEnd(second), 0);
    EXPECT_EQ(second->Scene()->musicTrack, 3);
}

} // namespace
