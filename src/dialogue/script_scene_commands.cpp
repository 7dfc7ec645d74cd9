// The commands of a script that act on the talker's scene: its flags, the objects standing on its cells,
// the camera, the party's members in it, and the objects a script creates there. Without a talker they
// only read their arguments.
#include "characters/scene_class_user.h"
#include "dialogue/game_window_dialogue.h"
#include "scene/camera_base.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/party_lists.h"
#include "scene/scene_class_animated_background.h"
#include "scene/scene_class_boss.h"
#include "scene/scene_class_box.h"
#include "scene/scene_class_button.h"
#include "scene/scene_class_cloud.h"
#include "scene/scene_class_door.h"
#include "scene/scene_class_gate.h"
#include "scene/scene_class_move_tile.h"
#include "scene/scene_class_noise.h"
#include "scene/scene_class_switch.h"
#include "scene/scene_handler.h"

// Receives the codes RunStateCommand has no case for. No command here waits: each path returns
// Run::Continue, and a missing scene, object or camera turns the command into nothing. The
// arguments were consumed before the call, so the reader already stands at the next command in
// those cases too.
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
            // The word lives in the Arguments local to RunCommand, so the pointer sent here is
            // valid only while that command runs.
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
            // Only members standing in the talker's own scene are healed; one without an object or
            // owned by another scene is passed over.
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

// A cell of the scene's collision map yields an index into ObjectList. Values outside the list,
// negative ones included, mean no object, and the entry itself may also be null, so callers test
// the result.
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

// Moves the members that share the talker's scene into the named one, all to the same x and y.
// Everything that can fail is checked before the first member is detached, so a scene that does
// not open leaves the party where it was.
void GameWindowDialogue::MoveParty(const char* sceneName, int x, int y) {
    SceneHandler* from = TalkerScene();
    if (owner == nullptr || from == nullptr) {
        return;
    }
    GameWindowBase* target = nullptr;
    // The answer comes back through the address of target, which starts as null so that an
    // unanswered message counts as a failure.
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
        // The talker's scene was looked up before the other one was opened, and members owned by a
        // different scene are not moved.
        if (record != nullptr && record->object != nullptr && record->object->owner == from) {
            members[count++] = record->object;
        }
    }
    for (int i = 0; i < count; ++i) {
        GameWindowBase* member = members[i];
        // The order matters: the member leaves its old scene, gets its new position, and only then
        // is stored, so the target receives it with the new cell already set. Select and focus
        // follow for each member, which makes the last one collected the last one selected.
        member->primarySwitchSingleParam(MsgDetach, 0, 0);
        member->primarySwitchSingleParam(MsgSetPosition, x, y);
        target->primarySwitchSingleParam(MsgStoreObject, AsParam(member), 0);
        target->primarySwitchSingleParam(MsgSelect, AsParam(member), 0);
        target->primarySwitchSingleParam(MsgFocus, AsParam(member), 0);
    }
}

// Builds the object a command names and hands it to the talker's scene. Words and numbers share
// one index per argument, so where the name in s is argument 0 the numbers start at n[1].
void GameWindowDialogue::CreateObject(int code, const Arguments& a) {
    SceneHandler* scene = TalkerScene();
    if (scene == nullptr) {
        return;
    }
    const int32_t* n = a.numbers.data();
    const char* s = a.words[0].data();
    GameWindowBase* object = nullptr;
    // The same objects, with the same arguments in the same order, as the scene file's keywords.
    switch (code) {
    case kScriptDoor:
        object = new SceneClassDoor(n[1], n[2], n[3], n[4], s);
        break;
    case kScriptButton:
        object = new SceneClassButton(n[1], n[2], n[3], n[4], s);
        break;
    case kScriptMoveTile:
        object = new SceneClassMoveTile(s, n[1], n[2], n[3], n[4], n[5], n[6], n[7]);
        break;
    case kScriptGate:
        // The word here is argument 4, so n[4] is left out and the numbers go on at n[5].
        object = new SceneClassGate(n[0], n[1], n[2], n[3], a.words[4].data(), n[5], n[6]);
        break;
    case kScriptAnimatedBackground:
        object = new SceneClassAnimatedBackground(s, a.words[1].data(), n[2], n[3], n[4]);
        break;
    case kScriptCloud:
        object = new SceneClassCloud(s, a.words[1].data(), n[2], n[3], n[4], n[5], n[6]);
        break;
    case kScriptUser:
        // This and the next two cases build the same class and differ in the last two parameters:
        // both 0 here, n[4] in the first of them for kScriptTalker, and n[4] in the second for
        // kScriptUserZero.
        object = new SceneClassUser(n[1], n[2], s, n[3], 0, 0);
        break;
    case kScriptTalker:
        object = new SceneClassUser(n[1], n[2], s, n[3], n[4], 0);
        break;
    case kScriptUserZero:
        object = new SceneClassUser(n[1], n[2], s, n[3], 0, n[4]);
        break;
    case kScriptBoxWithFlag:
        object = new SceneClassBox(n[1], n[2], n[4], n[3], s);
        // The constructor takes the fifth argument ahead of the fourth, so n[4] stands before
        // n[3]; kScriptBox has no such argument and passes 0 in its place.
        break;
    case kScriptBox:
        object = new SceneClassBox(n[1], n[2], 0, n[3], s);
        break;
    case kScriptNoise:
        object = new SceneClassNoise(static_cast<short>(n[0]));
        break;
    case kScriptSwitch:
        object = new SceneClassSwitch(n[1], n[2], n[3], n[4], s, n[5]);
        break;
    case kScriptBoss:
        object = new SceneClassBoss(s, n[1], n[2], n[3], n[4]);
        break;
    default:
        // Leaves before the store below, which would otherwise be given a null object.
        return;
    }
    // A character is stored through its GameWindowBase part, as every object is.
    if (scene->StoreAndInitializeObject(object) < 0) {
        // A negative result means the scene did not take the object, so it is still owned here.
        // After any other result it must not be deleted here.
        delete object;
    }
}
