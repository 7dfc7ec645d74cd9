/*
 * Checks what a dialogue window does to the world around it as its script runs: slot claims,
 * waits, pictures, orders to objects, party changes and diagnostics. A test serves a short script,
 * creates the dialogue through the fixture, and then sends ticks and input itself or lets RunToEnd
 * do so. Results are read from the messages kept by the recording owner and objects, from globals
 * such as game flags and party lists, and from captured error output. Where a script ends in a
 * check command, the flag it sets shows that the script got past the commands before it.
 */
#include "core/session_globals.h"
#include "core/tick_input.h"
#include "graphics/core_act.h"
#include "scene/game_flags.h"
#include "scene/object_list.h"
#include "scene/window_slot_record.h"

#include "dialogue_fixture.h"
#include "graphics_fixtures.h"

#include <cstring>

namespace {

TEST_F(DialogueTest, AttachClaimsTheDialogueSlotAndTheDestructorGivesItBack) {
    Script("#3 say \"x\"");
    RecordingObject* talker = AddTalker(-1);
    GameWindowDialogue* dialogue = Start(3, talker);
    ASSERT_EQ(talker->Of(MsgCenterOnMe).size(), 1u);
    const std::vector<Message> claims = owner.Of(MsgSetWindowSlot);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].p1, 5);
    ASSERT_EQ(owner.slotObjects.size(), 1u);
    EXPECT_EQ(owner.slotObjects[0], dialogue);
    // Drops the claim made at attach, so that what is found below was sent by the destructor
    // alone.
    owner.received.clear();
    delete dialogue;
    const std::vector<Message> released = owner.Of(MsgSetWindowSlot);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].p1, 5);
    EXPECT_EQ(released[0].p2, 0);
}

// The text holds only script 1, so looking up script 2 fails. This happens inside Start, which is
// why the error output is captured before it and no tick is needed. The dialogue is still read
// after it has asked to be deleted, so the test relies on the owner recording that request without
// acting on it.
TEST_F(DialogueTest, AMissingScriptAsksToBeDeletedAtAttach) {
    Script("#1 say \"x\"");
    testing::internal::CaptureStderr();
    GameWindowDialogue* dialogue = Start(2, nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no script 2"), std::string::npos);
    EXPECT_EQ(dialogue->ScriptNumber(), 0);
    EXPECT_TRUE(dialogue->Finished());
    const std::vector<Message> deletes = owner.Of(MsgDeleteObject);
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(AsObject(deletes[0].p1), dialogue);
}

// The first tick shows the text and the count starts after it. Untouched, the window closes on
// tick 641; a fresh right click after 100 ticks closes it nine ticks later, at 109. In the button
// value the low four bits are the newest sample and the next four the one before, so 0x22 is a
// button already down and cuts nothing.
TEST_F(DialogueTest, TextsWaitTheirTicksUnlessARightClickOrControlCutsThem) {
    struct Case {
        const char* name;
        int ticksBeforeInput; // ticks after the text appears
        int buttons;          // MouseButtonClick during the input
        bool control;
        int expectedTicksToClose; // from the text's tick to the closing tick
    };
    const Case cases[] = {
        {"untouched", 0, 0, false, 641},
        {"right click", 100, 0x02, false, 109},
        {"right button held", 100, 0x22, false, 641},
        {"left click", 100, 0x01, false, 641},
    };
    for (const Case& c : cases) {
        Script("#7 say \"wait\"\n#8 say \"no\"");
        GameWindowDialogue* dialogue = Start(7, nullptr);
        dialogue->primarySwitchSingleParam(MsgTick, 0, 0);
        ASSERT_EQ(dialogue->LastText(), "wait");
        int ticks = 0;
        // The limit turns a dialogue that never closes into a failed count instead of an endless
        // loop.
        while (!dialogue->Finished() && ticks < 5000) {
            if (ticks == c.ticksBeforeInput && c.buttons != 0) {
                MouseButtonClick = c.buttons;
                dialogue->primarySwitchSingleParam(MsgInput, 1, 0);
                MouseButtonClick = 0;
            }
            dialogue->primarySwitchSingleParam(MsgTick, 0, 0);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.expectedTicksToClose) << c.name;
        // A count of one also shows that script 7 ends where the #8 header begins, since running
        // on would show a second text.
        EXPECT_EQ(dialogue->TextsShown(), 1) << c.name;
    }
}

TEST_F(DialogueTest, ControlRunsTheWaitDownBySixtyFourATick) {
    Script("#7 say \"wait\"");
    GameWindowDialogue* dialogue = Start(7, nullptr);
    dialogue->primarySwitchSingleParam(MsgTick, 0, 0);
    // Control is down in both the newest and the previous sample, so it counts as held. The slot
    // is written directly because no input is sampled in this test.
    InputStates128[kSlotControl] = 0x11;
    int ticks = 0;
    while (!dialogue->Finished() && ticks < 5000) {
        dialogue->primarySwitchSingleParam(MsgInput, 1, 0);
        dialogue->primarySwitchSingleParam(MsgTick, 0, 0);
        ++ticks;
    }
    InputStates128[kSlotControl] = 0;
    // 640 - 65 a tick (64 from Control, 1 from the tick): the countdown is below 1 after the tenth tick.
    EXPECT_EQ(ticks, 10);
}

// The first parameter of MsgInput tells whether the cursor is over the window. With 0, even a left
// click at (550, 460), which is inside the yes button, leaves the question waiting.
TEST_F(DialogueTest, InputAwayFromTheWindowDoesNothing) {
    Script("#1 if 12 check 90 1 endif");
    GameWindowDialogue* dialogue = Start(1, nullptr);
    dialogue->primarySwitchSingleParam(MsgTick, 0, 0);
    ASSERT_EQ(dialogue->AnswerState(), 1);
    CursorXCoord = 550;
    CursorYCoord = 460;
    MouseButtonClick = 1;
    dialogue->primarySwitchSingleParam(MsgInput, 0, 0);
    EXPECT_EQ(dialogue->AnswerState(), 1);
    // Just outside the buttons nothing is answered either.
    for (auto [x, y] : {std::pair{524, 460}, std::pair{574, 460}, std::pair{550, 453}, std::pair{550, 469},
                        std::pair{628, 460}, std::pair{576, 460}}) {
        CursorXCoord = x;
        CursorYCoord = y;
        dialogue->primarySwitchSingleParam(MsgInput, 1, 0);
        EXPECT_EQ(dialogue->AnswerState(), 1) << x << "," << y;
    }
    MouseButtonClick = 0;
    // Each of the six inputs over the window sets the cursor, even though none of them hits a
    // button.
    EXPECT_TRUE(owner.Of(MsgSetCursor).size() >= 6u);
}

// "win4.act" with a "face" action of four frames and the four "yesno" frames.
class DialogueSpritesTest : public DialogueTest {
protected:
    // Both files have to be written before the act is created, because it is loaded by name. Faces
    // use sprites 0 to 3 and the buttons sprites 4 to 7.
    void SetUp() override {
        DialogueTest::SetUp();
        scratch.Write("win4.spr", NumberedSprites(8));
        scratch.Write("win4.act", std::string("win4.spr 0 0 8\nface 0 1 2 3\nyesno 4 5 6 7\nend\n"));
        act = std::make_unique<CoreActClass>("win4.act");
    }
    // The tests compare this pointer with the dialogue's own, so they hold only while both get the
    // same loaded sprite and not an equal copy.
    const ImageVectorWithHeader* Frame(const char* action, int frame) const {
        return act->GetSolidSpriteForAction(act->GetActionIndexByName(action),
                                            static_cast<unsigned short>(frame), 0);
    }
    // Declared before the act so that it is destroyed after it.
    ScratchDirectory scratch;
    std::unique_ptr<CoreActClass> act;
};

TEST_F(DialogueSpritesTest, FacesFollowTheNumberAndTheTalkersType) {
    struct Case {
        const char* script;
        // -2 stands for no talker at all; from -1 up a talker is created, and -1 itself would give
        // one without a party record.
        int talkerType;
        int frame; // -1: no picture
    };
    const Case cases[] = {
        {"#1 draw 0 say \"x\"", 3, 3}, // 0 is the talker's type + 1, frame (4 - 1)
        {"#1 draw 1 say \"x\"", -2, 0},          {"#1 draw 6 say \"x\"", -2, 1}, // frames wrap: 5 mod 4
        {"#1 draw 0 say \"x\"", -2, 3}, // without a talker 0 stays 0: 65535 mod 4
        {"#1 draw 2 draw -1 say \"x\"", -2, -1},
    };
    for (const Case& c : cases) {
        Script(c.script);
        RecordingObject* talker = c.talkerType >= -1 ? AddTalker(c.talkerType) : nullptr;
        GameWindowDialogue* dialogue = Start(1, talker);
        dialogue->primarySwitchSingleParam(MsgTick, 0, 0);
        // In the last case draw 2 alone would leave frame 1 showing, so the null picture shows
        // that draw -1 removes a face already set.
        EXPECT_EQ(dialogue->FacePicture(), c.frame < 0 ? nullptr : Frame("face", c.frame)) << c.script;
    }
}

// No button is pressed here, so moving the cursor changes only the highlight and the question
// keeps waiting. The yes button spans x 525 to 573 and the no button x 579 to 627; 576 falls in
// the gap between them and y 470 lies below both, which gives no highlight.
TEST_F(DialogueSpritesTest, TheQuestionHighlightsTheButtonUnderTheCursor) {
    Script("#1 if 12 endif");
    GameWindowDialogue* dialogue = Start(1, nullptr);
    dialogue->primarySwitchSingleParam(MsgTick, 0, 0);
    struct Case {
        int x;
        int y;
        int frame;
    };
    for (const Case& c : {Case{525, 454, 2}, Case{573, 468, 2}, Case{579, 460, 3}, Case{627, 454, 3},
                          Case{576, 460, -1}, Case{550, 470, -1}}) {
        CursorXCoord = c.x;
        CursorYCoord = c.y;
        dialogue->primarySwitchSingleParam(MsgInput, 1, 0);
        EXPECT_EQ(dialogue->HoverPicture(), c.frame < 0 ? nullptr : Frame("yesno", c.frame))
            << c.x << "," << c.y;
        EXPECT_EQ(dialogue->AnswerState(), 1);
    }
}

// Orders find their object through the number stored in the cell. Cell (5, 6) holds the object's
// id, (7, 7) an id with no object behind it, and (1, 1) was never given one, so the last two
// orders of the script must pass without effect. The object only records MsgDeleteObject, which is
// why the move and the action after it still arrive.
TEST_F(DialogueTest, ObjectsOnCellsReceiveTheirOrders) {
    Script("#1 delobj 5 6 move 5 6 9 10 action 5 6 wave delobj 7 7 move 1 1 2 2");
    RecordingObject* talker = AddTalker(-1);
    auto* standing = new RecordingObject;
    scene->StoreAndInitializeObject(standing);
    const int id = standing->TrackObjects(0);
    scene->SetCollisionValueInRectangularRegion(5, 6, 1, 1, static_cast<short>(id));
    scene->SetCollisionValueInRectangularRegion(7, 7, 1, 1, static_cast<short>(id + 1)); // an empty entry
    GameWindowDialogue* dialogue = Start(1, talker);
    // Storing the object may already have sent it messages; clearing them makes the first order
    // entry 0.
    standing->received.clear();
    RunToEnd(dialogue);
    ASSERT_EQ(standing->received.size(), 3u);
    EXPECT_EQ(standing->received[0].code, MsgDeleteObject);
    EXPECT_EQ(standing->received[1].code, MsgMove);
    EXPECT_EQ(standing->received[1].p1, 9);
    EXPECT_EQ(standing->received[1].p2, 10);
    EXPECT_EQ(standing->received[2].code, MsgPlayAction);
}

// The talker is healed as a party member standing in its own scene, while the member that stands
// in no scene gets nothing.
TEST_F(DialogueTest, SceneFlagsAndHealReachTheTalkersScene) {
    Script("#1 viewport 0 magic 0 heal");
    RecordingObject* talker = AddTalker(2);
    CharacterRecord* elsewhere = AddMember(3, nullptr);
    RunToEnd(Start(1, talker));
    EXPECT_EQ(scene->fogFlag, 0);
    EXPECT_EQ(scene->magicFlag, 0);
    EXPECT_EQ(talker->Of(MsgFullHeal).size(), 1u);
    EXPECT_TRUE(static_cast<RecordingObject*>(elsewhere->object)->Of(MsgFullHeal).empty());
}

// The owner answers the request for "dungeon" with the target, which records what it is sent. The
// talker and the member sharing its scene move; the one in no scene stays behind. That gives two
// messages for the scene and three for each of two members, eight in all.
TEST_F(DialogueTest, GroupMovesTheMembersOfTheTalkersSceneToTheNewScene) {
    Script("#1 group dungeon 12 13");
    RecordingOwner target;
    owner.openScene = &target;
    RecordingObject* talker = AddTalker(0);
    AddMember(1, scene.get());
    CharacterRecord* away = AddMember(2, nullptr);
    RunToEnd(Start(1, talker));
    ASSERT_EQ(owner.openedNames, std::vector<std::string>{"dungeon"});
    // The scene is selected and focused first, then each member is stored, selected and focused.
    std::vector<int> codes;
    // Only these three codes are compared, so other messages to the target do not disturb the
    // order check.
    for (const Message& m : target.received) {
        if (m.code == MsgSelect || m.code == MsgFocus || m.code == MsgStoreObject) {
            codes.push_back(m.code);
        }
    }
    const std::vector<int> expected = {MsgSelect, MsgFocus,       MsgStoreObject, MsgSelect,
                                       MsgFocus,  MsgStoreObject, MsgSelect,      MsgFocus};
    EXPECT_EQ(codes, expected);
    ASSERT_EQ(talker->Of(MsgSetPosition).size(), 1u);
    EXPECT_EQ(talker->Of(MsgSetPosition)[0].p1, 12);
    EXPECT_EQ(talker->Of(MsgSetPosition)[0].p2, 13);
    EXPECT_EQ(talker->Of(MsgDetach).size(), 1u);
    EXPECT_TRUE(static_cast<RecordingObject*>(away->object)->Of(MsgSetPosition).empty());
}

// The script's number is the type plus one, so deluser 3 removes type 2. The team starts as types
// 0, 2, 1 and ends as 0, 1 and a null entry: the list closes up over the gap. The active row
// pointing at the benched record has to be cleared too, or it would point at a deleted record.
TEST_F(DialogueTest, DelUserDestroysEveryMemberOfTheTypeInBothLists) {
    Script("#1 deluser 3");
    RecordingObject* talker = AddTalker(0);
    AddMember(2, scene.get());
    AddMember(1, scene.get());
    CharacterRecord* benched = AddMember(2, scene.get(), true);
    ActiveTeamCharacterSlots[4] = benched;
    RunToEnd(Start(1, talker));
    ASSERT_NE(TeamCharacterList[0], nullptr);
    EXPECT_EQ(TeamCharacterList[0]->type, 0);
    ASSERT_NE(TeamCharacterList[1], nullptr);
    EXPECT_EQ(TeamCharacterList[1]->type, 1);
    EXPECT_EQ(TeamCharacterList[2], nullptr);
    EXPECT_EQ(BenchedCharacterList[0], nullptr);
    EXPECT_EQ(ActiveTeamCharacterSlots[4], nullptr);
}

TEST_F(DialogueTest, WrongWordsShowTheBoxAndTheScriptGoesOn) {
    Script("#1 talkbox frobnicate check 91 1");
    testing::internal::CaptureStderr();
    RunToEnd(Start(1, nullptr));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("talkbox::wrong-message"), std::string::npos) << err;
    EXPECT_NE(err.find("frobnicate"), std::string::npos) << err;
    EXPECT_NE(err.find("talkbox"), std::string::npos) << err;
    // The flag is set only if the script carries on past the wrong words.
    EXPECT_EQ(GameFlagValue(91), 1);
}

TEST_F(DialogueTest, CutTextsNameTheScriptAndLine) {
    Script("#4\n\nsay \"" + std::string(61, 'z') + "\"");
    testing::internal::CaptureStderr();
    RunToEnd(Start(4, nullptr));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("script-e.txt:3: script 4: a text line is longer than 60 characters; cut"),
              std::string::npos)
        << err;
}

// mart takes 21 numbers, here 1, 2, 3 and then 100 to 117, which land at indexes 0 to 20. If any
// of the three commands took too few or too many words, the closing check would be misread and
// flag 92 would not be set.
TEST_F(DialogueTest, SubWindowsOfLaterIssuesEndTheirCommandWithOneDiagnostic) {
    std::string mart = "mart 1 2 3";
    for (int i = 0; i < 18; ++i) {
        mart += " " + std::to_string(100 + i);
    }
    Script("#1 " + mart + " save a b 1 2 party 1 2 check 92 1");
    RecordingObject* talker = AddTalker(0);
    testing::internal::CaptureStderr();
    GameWindowDialogue* dialogue = Start(1, talker);
    RunToEnd(dialogue);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(GameFlagValue(92), 1);
    EXPECT_EQ(dialogue->MerchantValues()[0], 1);
    EXPECT_EQ(dialogue->MerchantValues()[2], 3);
    EXPECT_EQ(dialogue->MerchantValues()[3], 100);
    EXPECT_EQ(dialogue->MerchantValues()[20], 117);
    for (const char* word : {"mart:", "save:", "party:"}) {
        const size_t at = err.find(word);
        ASSERT_NE(at, std::string::npos) << word << " in " << err;
        // Searching again from just past the first match proves that each command reports once.
        EXPECT_EQ(err.find(word, at + 1), std::string::npos) << word;
    }
}

// Messages sent to the dialogue itself are passed on by code: the item goes to the talker, the
// sound and the slot filling to the owner. The owner's list is cleared first because attaching has
// already sent it messages.
TEST_F(DialogueTest, MessagesPassToTheTalkerTheOwnerAndTheTalkersScene) {
    Script("#1 say \"x\"");
    RecordingObject* talker = AddTalker(-1);
    GameWindowDialogue* dialogue = Start(1, talker);
    owner.received.clear();
    dialogue->primarySwitchSingleParam(MsgGiveItem, 33, 0);
    dialogue->primarySwitchSingleParam(MsgPlaySound, 4, 0);
    dialogue->primarySwitchSingleParam(MsgFillSlot, 7, 0);
    EXPECT_EQ(talker->Of(MsgGiveItem).size(), 1u);
    EXPECT_EQ(owner.Of(MsgPlaySound).size(), 1u);
    EXPECT_EQ(owner.Of(MsgFillSlot).size(), 1u);
}

} // namespace
