/*
 * Builds the small world a dialogue runs in and drives the dialogue by hand. SetUp puts the global
 * party lists, inventory, cursor and gold into a known state and creates a 16 by 16 scene; a test
 * then serves a script, adds talkers and members, and calls Start. RunToEnd sends ticks and feeds
 * answers as clicks until the dialogue closes. Script must come before Start, because the dialogue
 * looks up its script while it is being attached.
 */
#include "dialogue_fixture.h"

#include <cstring>

#include "core/session_globals.h"
#include "dialogue/script_file.h"
#include "files/memory_stream.h"
#include "graphics/talkbox.h"
#include "scene/game_flags.h"
#include "scene/party_inventory.h"

namespace {

std::string servedScript;

UnpackedFileBase* ServeScript() {
    // Every call copies the text into a new stream and keeps no pointer to it, so the caller has
    // to delete it.
    return new UnpackedFileMemory(std::vector<uint8_t>(servedScript.begin(), servedScript.end()));
}

void ClearParty() {
    for (CharacterRecord** list : {TeamCharacterList, BenchedCharacterList}) {
        for (int i = 0; i < kPartyListSize; ++i) {
            delete list[i];
            list[i] = nullptr;
        }
    }
    // These rows point at records held by the two lists and deleted above, so they are only set to
    // null.
    for (CharacterRecord*& row : ActiveTeamCharacterSlots) {
        row = nullptr;
    }
}

// Returns the entry itself, so the caller fills it by assignment. The scan has no bound: the list
// must still hold a null entry.
CharacterRecord*& FirstFree(CharacterRecord** list) {
    int i = 0;
    while (list[i] != nullptr) {
        ++i;
    }
    return list[i];
}

} // namespace

void DialogueTest::SetUp() {
    ResetSceneGlobals();
    SetGameFlag(0, 1);
    GoldAmount = 500;
    std::memset(ItemInventory, 0, sizeof(ItemInventory));
    ClearParty();
    CursorXCoord = 0;
    CursorYCoord = 0;
    MouseButtonClick = 0;
    scene = std::make_unique<SceneHandler>("village");
    scene->InitializeGridMaps(16, 16);
}

void DialogueTest::TearDown() {
    scene.reset();
    sceneless.clear();
    ClearParty();
    SetScriptTextSource(nullptr);
}

void DialogueTest::Script(std::string text) {
    servedScript = std::move(text);
    SetScriptTextSource(ServeScript);
}

RecordingObject* DialogueTest::AddTalker(int type, int x, int y) {
    auto* talker = new RecordingObject;
    talker->cellX = x;
    talker->cellY = y;
    scene->StoreAndInitializeObject(talker);
    if (type >= 0) {
        auto* record = new CharacterRecord{};
        record->type = type;
        record->object = talker;
        FirstFree(TeamCharacterList) = record;
    }
    return talker;
}

CharacterRecord* DialogueTest::AddMember(int type, SceneHandler* where, bool benched) {
    auto* member = new RecordingObject;
    if (where != nullptr) {
        where->StoreAndInitializeObject(member);
    } else {
        sceneless.emplace_back(member);
    }
    auto* record = new CharacterRecord{};
    record->type = type;
    record->object = member;
    FirstFree(benched ? BenchedCharacterList : TeamCharacterList) = record;
    return record;
}

GameWindowDialogue* DialogueTest::Start(int number, GameWindowBase* talker) {
    auto* dialogue = new GameWindowDialogue(number, talker);
    owner.StoreAndInitializeObject(dialogue);
    return dialogue;
}

void DialogueTest::Answer(GameWindowDialogue* dialogue, bool yes) {
    // x 550 lies in the yes button and 600 in the no button; y 460 is inside both.
    CursorXCoord = yes ? 550 : 600;
    CursorYCoord = 460;
    MouseButtonClick = 0x01;
    dialogue->primarySwitchSingleParam(MsgInput, 1, 0);
    MouseButtonClick = 0;
}

DialogueRun DialogueTest::RunToEnd(GameWindowDialogue* dialogue, const std::vector<bool>& answers) {
    DialogueRun run;
    size_t answered = 0;
    // Comparing counts instead of strings records two equal texts in a row as two.
    int seen = dialogue->TextsShown();
    // The cap ends the run if the dialogue never closes; finished is then false.
    for (int tick = 0; tick < 100000 && !dialogue->Finished(); ++tick) {
        dialogue->primarySwitchSingleParam(MsgTick, 0, 0);
        if (dialogue->TextsShown() != seen) {
            seen = dialogue->TextsShown();
            run.texts.push_back(dialogue->LastText());
        }
        if (dialogue->AnswerState() == 1) {
            if (answered == answers.size()) {
                ADD_FAILURE() << "a question waits and no answer is left";
                break;
            }
            Answer(dialogue, answers[answered++]);
        }
    }
    run.finished = dialogue->Finished();
    run.questionsLeft = static_cast<int>(answers.size() - answered);
    return run;
}
