// The dialogue tests' world: a session-like owner that records what reaches it, a talker standing in a
// scene, party records, script text served from memory, and a driver that runs a dialogue to its end with
// scripted answers to its questions.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogue/game_window_dialogue.h"
#include "recording_owner.h"
#include "scene/game_flags.h"
#include "scene/party_lists.h"
#include "scene/scene_handler.h"

// An object that records every message, takes its owner from MsgAttach and leaves it on MsgDetach, as
// characters do.
class RecordingObject : public GameWindowBase {
public:
    void primarySwitchSingleParam(int code, long long p1, long long p2) override {
        received.push_back({code, p1, p2});
        if (code == MsgAttach) {
            owner = AsObject(p1);
        } else if (code == MsgDetach && owner != nullptr) {
            owner->primarySwitchSingleParam(MsgUnregister, AsParam(this), 0);
            owner = nullptr;
        }
    }
    std::vector<Message> Of(int code) const { return MessagesOf(received, code); }
    std::vector<Message> received;
};

// The owner: records, and answers MsgOpenScene with the scene it was given.
class DialogueOwner : public RecordingOwner {
public:
    void primarySwitchSingleParam(int code, long long p1, long long p2) override {
        if (code == MsgOpenScene && p2 != 0) {
            openedNames.emplace_back(reinterpret_cast<const char*>(p1));
            *reinterpret_cast<GameWindowBase**>(p2) = openScene;
        }
        RecordingOwner::primarySwitchSingleParam(code, p1, p2);
    }
    GameWindowBase* openScene = nullptr;
    std::vector<std::string> openedNames;
};

struct DialogueRun {
    std::vector<std::string> texts; // every text shown, in order
    bool finished = false;
    int questionsLeft = 0; // answers the run did not use
};

class DialogueTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Serves text as "script-e.txt".
    void Script(std::string text);
    // A talker standing in the scene at cell (x, y); with type >= 0 it is a party member of that type.
    RecordingObject* AddTalker(int type, int x = 3, int y = 4);
    // Another party member of that type standing in the given scene, or in none.
    CharacterRecord* AddMember(int type, SceneHandler* where, bool benched = false);
    // Creates the dialogue and stores it in the owner.
    GameWindowDialogue* Start(int number, GameWindowBase* talker);
    // Ticks the dialogue until it closes, answering each question with the next answer (true = yes).
    DialogueRun RunToEnd(GameWindowDialogue* dialogue, const std::vector<bool>& answers = {});
    // A left click on the yes or no button.
    static void Answer(GameWindowDialogue* dialogue, bool yes);

    DialogueOwner owner;
    std::unique_ptr<SceneHandler> scene;
    std::vector<std::unique_ptr<RecordingObject>> sceneless; // members standing in no scene
};
