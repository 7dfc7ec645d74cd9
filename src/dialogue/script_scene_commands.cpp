// The commands of a script that act on the talker's scene: its flags, the objects standing on its cells,
// the camera, the party's members in it, and the objects a script creates there. Without a talker they
// only read their arguments.
#include <cstring>

#include "dialogue/game_window_dialogue.h"
#include "scene/camera_base.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/party_lists.h"
#include "scene/scene_handler.h"

GameWindowDialogue::Run GameWindowDialogue::RunSceneCommand(int code, const Arguments& a) {
    const int32_t* n = a.numbers.data();
    SceneHandler* scene = TalkerScene();
    switch (code) {
    case kScriptViewport:
        if (scene != nullptr) {
            scene->fogFlag = n[0];
        }
        return Run::Continue;
    case kScriptMagic:
        if (scene != nullptr) {
            scene->magicFlag = n[0];
        }
        return Run::Continue;
    case kScriptDeleteObject:
        if (GameWindowBase* object = ObjectOnCell(n[0], n[1])) {
            object->primarySwitchSingleParam(MsgDeleteObject, 0, 0);
        }
        return Run::Continue;
    case kScriptMove:
        if (GameWindowBase* object = ObjectOnCell(n[0], n[1])) {
            object->primarySwitchSingleParam(MsgMove, n[2], n[3]);
        }
        return Run::Continue;
    case kScriptAction:
        if (GameWindowBase* object = ObjectOnCell(n[0], n[1])) {
            object->primarySwitchSingleParam(MsgPlayAction, AsParam(a.words[2].data()), 0);
        }
        return Run::Continue;
    case kScriptScroll:
        if (scene != nullptr && scene->Camera() != nullptr) {
            scene->Camera()->primarySwitchSingleParam(MsgCameraCenter, n[0], n[1]);
        }
        return Run::Continue;
    case kScriptHeal:
        for (CharacterRecord* record : TeamCharacterList) {
            if (record != nullptr && record->object != nullptr && scene != nullptr &&
                record->object->owner == scene) {
                record->object->primarySwitchSingleParam(MsgFullHeal, 0, 0);
            }
        }
        return Run::Continue;
    case kScriptGroup:
        if (talker != nullptr) {
            MoveParty(a.words[0].data(), n[1], n[2]);
        }
        return Run::Continue;
    case kScriptEffect:
        if (talker != nullptr) {
            Diagnose("effect: spell animations are not part of the engine yet; the script goes on");
        }
        return Run::Continue;
    default:
        if (talker != nullptr) {
            CreateObject(code, a);
        }
        return Run::Continue;
    }
}

GameWindowBase* GameWindowDialogue::ObjectOnCell(int x, int y) const {
    SceneHandler* scene = TalkerScene();
    if (scene == nullptr || ObjectList == nullptr) {
        return nullptr;
    }
    const int id = scene->GetCollisionMapValueAtCoordindate(x, y);
    if (id < 0 || id >= kObjectListSize) {
        return nullptr;
    }
    return ObjectList[id].object;
}

void GameWindowDialogue::MoveParty(const char* sceneName, int x, int y) {
    SceneHandler* from = TalkerScene();
    if (owner == nullptr || from == nullptr) {
        return;
    }
    GameWindowBase* target = nullptr;
    owner->primarySwitchSingleParam(MsgOpenScene, AsParam(sceneName), AsParam(&target));
    if (target == nullptr) {
        Diagnose("group: scene \"%s\" cannot be opened; the party stays", sceneName);
        return;
    }
    target->primarySwitchSingleParam(MsgSelect, 0, 0);
    target->primarySwitchSingleParam(MsgFocus, 0, 0);
    // Members are collected first: detaching one changes what the scene holds.
    GameWindowBase* members[kPartyListSize] = {};
    int count = 0;
    for (CharacterRecord* record : TeamCharacterList) {
        if (record != nullptr && record->object != nullptr && record->object->owner == from) {
            members[count++] = record->object;
        }
    }
    for (int i = 0; i < count; ++i) {
        GameWindowBase* member = members[i];
        member->primarySwitchSingleParam(MsgDetach, 0, 0);
        member->primarySwitchSingleParam(MsgSetPosition, x, y);
        target->primarySwitchSingleParam(MsgStoreObject, AsParam(member), 0);
        target->primarySwitchSingleParam(MsgSelect, AsParam(member), 0);
        target->primarySwitchSingleParam(MsgFocus, AsParam(member), 0);
    }
}

void GameWindowDialogue::CreateObject(int code, const Arguments& a) {
    (void)a;
    for (const ScriptCommand& command : ScriptCommand_ARRAY) {
        if (command.code == code) {
            Diagnose("%s: this object is not part of the engine yet; arguments read", command.word);
            return;
        }
    }
}
