/*
 * Runs complete scripts and compares what they leave behind. Each row of kCases gives the world
 * before the run, the answers to the script's questions and the expected results; RunsToItsEnd
 * builds that world, plays the dialogue and then compares texts, flags, gold, inventory and sent
 * messages. Gold, inventory and flags live outside the dialogue, so they have to be set up before
 * Start and read after RunToEnd. Filter and ExpectSent reduce the received messages to the codes
 * under test.
 */
#include "core/session_globals.h"
#include "scene/game_flags.h"
#include "scene/party_inventory.h"

#include "dialogue_fixture.h"

#include <functional>
#include <utility>

namespace {

struct ItemCount {
    int item;
    int count;
};

struct Sent {
    int code;
    long long p1;
};

// One script run: the file, the world before it, the answers given, and what must come of it.
struct ScriptCase {
    const char* name;
    // The rows on long texts show two cuts: 65 x in one line come out as 60 and a fifth line is
    // dropped. 220 y also end as 60, and the rest is skipped so that the check 82 1 behind the
    // text still runs.
    std::string script;
    int number = 1;
    // Conditions 1 and 3 test for a type one lower: if !3 is skipped for a talker of type 2 and
    // runs for type 1, while if 1 fails for a talker outside the party.
    int talkerType = -2; // -2 no talker, -1 a talker outside the party, 0 .. 9 a party member of that type
    // if 0 500 asks for at least 500: 499 skips the part, 500 runs it.
    int gold = 500;
    std::vector<ItemCount> inventory{};         // entries of the party store before the run
    // Called after the talker is added and before the script starts, so it can add to the party
    // the talker belongs to.
    std::function<void(DialogueTest&)> world{}; // anything else set up before the run
    // Used up in the order of the questions: in TwoQuestions false leaves flag 61 at 0 and true
    // lets flag 62 become 1.
    std::vector<bool> answers{};
    // Expected:
    std::vector<std::string> texts{};
    // Only the flags listed are compared. A plain flag condition holds for the value 1 alone:
    // after check 41 2 the part under if !41 runs.
    std::vector<std::pair<int, int>> flags{}; // flag, value
    // 0 is a real result and so cannot mean unchecked: gang 50 leaves 0 of 20 gold and 70 of 120.
    int expectedGold = -1;                    // -1: not checked
    // Compared from entry 0 on, for as many entries as are listed. In the receive row, entry 1
    // holds item 7 with count 0 and is passed over; entry 2 goes from 2 to 1 and then to 0,
    // keeping its item number.
    std::vector<ItemCount> expectedInventory{};
    // An empty list is a check as well: the run must then send the owner neither of these codes.
    std::vector<Sent> toOwner{};  // MsgLeaveSession and MsgPlaySound, in order
    std::vector<Sent> toTalker{}; // MsgGiveItem and MsgMove, in order
};

// GoogleTest finds this overload through the namespace of ScriptCase and prints the name instead
// of the raw bytes of the struct.
void PrintTo(const ScriptCase& c, std::ostream* out) {
    *out << c.name;
}

class ScriptRunTest : public DialogueTest, public ::testing::WithParamInterface<ScriptCase> {};

// The order of arrival is kept, since the cases compare it; messages with other codes are left
// out, so a case need not list them.
std::vector<Sent> Filter(const std::vector<Message>& messages, std::initializer_list<int> codes) {
    std::vector<Sent> kept;
    for (const Message& m : messages) {
        for (int code : codes) {
            if (m.code == code) {
                kept.push_back({m.code, m.p1});
            }
        }
    }
    return kept;
}

void ExpectSent(const std::vector<Sent>& got, const std::vector<Sent>& expected, const char* who) {
    // ASSERT leaves only this function, before the loop could index past the shorter list; the
    // calling test goes on.
    ASSERT_EQ(got.size(), expected.size()) << who;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].code, expected[i].code) << who << " " << i;
        EXPECT_EQ(got[i].p1, expected[i].p1) << who << " " << i;
    }
}

TEST_P(ScriptRunTest, RunsToItsEnd) {
    const ScriptCase& c = GetParam();
    Script(c.script);
    GoldAmount = c.gold;
    for (size_t i = 0; i < c.inventory.size(); ++i) {
        ItemInventory[i].field[kEntryItem] = c.inventory[i].item;
        ItemInventory[i].field[kEntryCount] = c.inventory[i].count;
    }
    RecordingObject* talker = c.talkerType >= -1 ? AddTalker(c.talkerType) : nullptr;
    if (c.world) {
        c.world(*this);
    }
    // What the run writes to stderr is swallowed. GoogleTest allows one such capture at a time, so
    // it has to end before the next case begins.
    testing::internal::CaptureStderr();
    GameWindowDialogue* dialogue = Start(c.number, talker);
    const DialogueRun run = RunToEnd(dialogue, c.answers);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.questionsLeft, 0);
    EXPECT_EQ(run.texts, c.texts);
    for (const auto& [flag, value] : c.flags) {
        EXPECT_EQ(GameFlagValue(flag), value) << "flag " << flag;
    }
    if (c.expectedGold >= 0) {
        EXPECT_EQ(GoldAmount, c.expectedGold);
    }
    for (size_t i = 0; i < c.expectedInventory.size(); ++i) {
        EXPECT_EQ(ItemInventory[i].field[kEntryItem], c.expectedInventory[i].item) << "entry " << i;
        EXPECT_EQ(ItemInventory[i].field[kEntryCount], c.expectedInventory[i].count) << "entry " << i;
    }
    ExpectSent(Filter(owner.received, {MsgLeaveSession, MsgPlaySound}), c.toOwner, "owner");
    if (talker != nullptr) {
        ExpectSent(Filter(talker->received, {MsgGiveItem}), c.toTalker, "talker");
    }
}

// With state 2 the script's if 14 takes its first branch; in the scene as the fixture leaves it,
// the same script takes the elseif.
void InKindTwo(DialogueTest& t) {
    t.scene->state = 2;
}

// Designated initialisers have to follow the field order of ScriptCase; a field left out keeps its
// default. The nesting rows need a skipped part to keep track of the ifs inside it: in
// NestedIfInsideASkippedPart flag 50 is not set, the inner endif must not end the skipping, and
// only "c" is shown. In ElseIfAtItsOwnLevelOnly the inner elseif is passed over and the outer one
// shows "outer".
const ScriptCase kCases[] = {
    {.name = "OneSayThenTheNextSection",
     .script = "#7 say \"Hello there\"\n#8 say \"not this\"\n",
     .number = 7,
     .texts = {"Hello there"}},
    {.name = "CommentsAndBothColours",
     .script = "#1 ; say \"skipped\"\nsay \"one|two\" ; a remark\nsay2 \"three\"\n",
     .texts = {"one|two", "three"}},
    {.name = "EveryMemberInAKindTwoScene",
     .script = "#1 if 14 say \"first\" elseif say \"second\" endif say \"after\"",
     .talkerType = 4,
     .world = InKindTwo,
     .texts = {"first", "after"},
     .flags = {{0, 1}, {1, 0}}},
    {.name = "AMemberInAKindZeroSceneTakesTheElse",
     .script = "#1 if 14 say \"first\" elseif say \"second\" endif say \"after\"",
     .talkerType = 4,
     .texts = {"second", "after"}},
    {.name = "NegatedTalkerTypeSkipsForThatType",
     .script = "#1 if !3 say \"not two\" endif say \"end\"",
     .talkerType = 2,
     .texts = {"end"}},
    {.name = "NegatedTalkerTypeRunsForAnother",
     .script = "#1 if !3 say \"not two\" endif say \"end\"",
     .talkerType = 1,
     .texts = {"not two", "end"}},
    {.name = "TalkerOutsideThePartyIsNoType",
     .script = "#1 if 1 say \"type zero\" endif",
     .talkerType = -1,
     .texts = {}},
    {.name = "GoldShortOfTheAmount", .script = "#1 if 0 500 say \"rich\" endif", .gold = 499, .texts = {}},
    {.name = "GoldAtTheAmount", .script = "#1 if 0 500 say \"rich\" endif", .gold = 500, .texts = {"rich"}},
    {.name = "NegatedAmountReplacesTheNegation",
     .script = "#1 if 0 !500 say \"poor\" endif",
     .gold = 499,
     .texts = {"poor"}},
    {.name = "AnyGold",
     .script = "#1 if 11 say \"some\" endif if !11 say \"none\" endif",
     .gold = 0,
     .texts = {"none"}},
    {.name = "CheckThenPlainFlag",
     .script = "#1 check 40 1 if 40 say \"set\" endif if !40 say \"unset\" endif",
     .texts = {"set"},
     .flags = {{40, 1}}},
    {.name = "NegatedPlainFlagRunsUnlessOne",
     .script = "#1 check 41 2 if !41 say \"two is not one\" endif if 42 say \"zero\" endif",
     .texts = {"two is not one"}},
    {.name = "NestedIfInsideASkippedPart",
     .script = "#1 if 50 if 0 0 say \"a\" endif say \"b\" endif say \"c\"",
     .texts = {"c"}},
    {.name = "ElseIfAtItsOwnLevelOnly",
     .script = "#1 if 50 if 0 0 elseif say \"inner\" endif elseif say \"outer\" endif",
     .texts = {"outer"}},
    {.name = "MoneyIntoAFlagAndBack",
     .script = "#1 money 5 0 if 11 say \"still gold\" endif money 5 1",
     .gold = 120,
     .flags = {{5, 120}},
     .expectedGold = 120},
    {.name = "MoneyIntoAFlagLeavesNone",
     .script = "#1 money 5 0",
     .gold = 120,
     .flags = {{5, 120}},
     .expectedGold = 0},
    {.name = "GangNotBelowZero", .script = "#1 gang 50", .gold = 20, .expectedGold = 0},
    {.name = "GangTakesItsAmount", .script = "#1 gang 50", .gold = 120, .expectedGold = 70},
    {.name = "ReceiveTakesOneFromTheFirstHoldingEntry",
     .script = "#1 receive 7 if -7 say \"one left\" endif receive 7 if !-7 say \"gone\" endif",
     .inventory = {{3, 1}, {7, 0}, {7, 2}},
     .texts = {"one left", "gone"},
     .expectedInventory = {{3, 1}, {7, 0}, {7, 0}}},
    {.name = "QuestionAnsweredYes",
     .script = "#1 say \"Help?\" if 12 say \"Thanks\" check 60 1 elseif say \"Pity\" endif say \"Bye\"",
     .answers = {true},
     .texts = {"Help?", "Thanks", "Bye"},
     .flags = {{60, 1}}},
    {.name = "QuestionAnsweredNo",
     .script = "#1 say \"Help?\" if 12 say \"Thanks\" check 60 1 elseif say \"Pity\" endif say \"Bye\"",
     .answers = {false},
     .texts = {"Help?", "Pity", "Bye"},
     .flags = {{60, 0}}},
    {.name = "TwoQuestions",
     .script = "#1 if 12 check 61 1 endif if 12 check 62 1 endif",
     .answers = {false, true},
     .flags = {{61, 0}, {62, 1}}},
    {.name = "GiveToTheTalkerAndSoundsAndTheEnding",
     .script = "#1 give 12 give 13 sfx 4 visual 2",
     .talkerType = -1,
     .toOwner = {{MsgPlaySound, 4}, {MsgLeaveSession, 2}},
     .toTalker = {{MsgGiveItem, 12}, {MsgGiveItem, 13}}},
    {.name = "WithoutATalkerGiveSendsNothing", .script = "#1 give 12 say \"done\"", .texts = {"done"}},
    {.name = "NotAllowedAndUnknownWordsAreSkipped",
     .script = "#1 camera music saybye check 70 1",
     .flags = {{70, 1}}},
    {.name = "ObjectCommandsWithoutATalkerOnlyReadTheirArguments",
     .script = "#1 door d.act 1 2 3 4 gate 1 2 3 4 dungeon 5 6 user u.act 1 2 ff item a b 1 2 3 check 71 1",
     .flags = {{71, 1}}},
    {.name = "RowsFreeEqualsPartySize",
     .script = "#1 if 13 say \"as many\" endif",
     .talkerType = 0,
     .world =
         [](DialogueTest& t) {
             // Types 1 to 4 join the talker of type 0 and make a party of five, for which
             // condition 13 holds. The row after this one keeps the talker alone, and there it
             // must fail.
             for (int type = 1; type <= 4; ++type) {
                 t.AddMember(type, t.scene.get());
             }
         },
     .texts = {"as many"}},
    {.name = "RowsFreeDiffersFromPartySize",
     .script = "#1 if 13 say \"as many\" endif",
     .talkerType = 0,
     .texts = {}},
    {.name = "SpecialItemOnABenchedMember",
     .script = "#1 if 15 say \"has it\" endif if 16 say \"not this\" endif",
     .world =
         [](DialogueTest& t) {
             CharacterRecord* record = t.AddMember(6, nullptr, true);
             record->items[5].field[kEntryItem] = 174;
             record->items[5].field[kEntryCount] = 1;
             // Item 176 is entered without setting a count, and the text under if 16 must stay
             // out, while item 174 with count 1 satisfies if 15.
             record->items[6].field[kEntryItem] = 176;
         },
     .texts = {"has it"}},
    // A command short of its text does not read into the next section.
    {.name = "SayWithoutTextStopsAtTheNextSection",
     .script = "#1 say\n#2 say \"second\" check 80 1",
     .texts = {""},
     .flags = {{80, 0}}},
    // Skipping never runs into the next section either.
    {.name = "UnendedIfEndsTheScript", .script = "#1 if 50 say \"x\"\n#2 check 81 1", .flags = {{81, 0}}},
    // A text in a skipped alternative may hold the words "if" and "endif".
    {.name = "TextsInASkippedElseHoldIfWords",
     .script = "#1 if 0 0 say \"yes\" elseif say \"what if it endif\" endif say \"end\"",
     .texts = {"yes", "end"}},
    {.name = "LongLinesAndFifthLinesAreCut",
     .script = "#1 say \"" + std::string(65, 'x') + "|b|c|d|e\"",
     .texts = {std::string(60, 'x') + "|b|c|d"}},
    {.name = "TextLongerThanTheLimitIsCutAndTheRestSkipped",
     .script = "#1 say \"" + std::string(220, 'y') + "\" check 82 1",
     .texts = {std::string(60, 'y')},
     .flags = {{82, 1}}},
    {.name = "MissingScriptClosesAtOnce", .script = "#1 say \"one\"", .number = 9, .texts = {}},
    {.name = "FlagOutsideTheTableIsNotSet",
     .script = "#1 check 5000 1 check -1 1 if 5000 say \"no\" endif",
     .texts = {}},
};

// The row's name becomes part of the test name, so GoogleTest needs it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptRunTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

} // namespace
