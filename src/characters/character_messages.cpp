// The orders a character receives and the programs they push onto its action stack.
#include <cstdio>

#include "characters/character_records.h"
#include "characters/experience.h"
#include "characters/scene_class_user.h"
#include "core/item_table.h"
#include "core/message_box.h"
#include "core/pseudo_rng.h"
#include "graphics/core_act.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/pathfinding_state.h"
#include "scene/scene_handler.h"

namespace {

constexpr int kActionWalk = 32000;
constexpr int kActionGoNextTo = 32007;
constexpr int kActionUse = 32008;
constexpr int kActionStrike = 32010;
constexpr int kActionApproach = 32015;
constexpr int kActionTalk = 32025;
constexpr int kActionAnswer = 32026;
constexpr int kActionCastAnimation = 32028;
constexpr int kActionShowFrame = 32039;
constexpr int kActionSatt = 32040;
constexpr int kSelectionLast = SceneHandler::kSelectionEntries - 2; // entry 30, the 31st

// Lets Attack tell a blow already under way from other actions, so that a repeated order does not
// restart it.
bool IsBlowInProgress(int action) {
    return action == 32011 || action == 32012 || action == 32013 || action == 32038 ||
           action == kActionShowFrame;
}

} // namespace

// The code decides how p1 and p2 are read. Orders with plain numbers use the int copies a and b;
// orders that carry a pointer must use p1 or p2 themselves, since the copies would cut an address
// short.
void SceneClassUser::primarySwitchSingleParam(int code, long long p1, long long p2) {
    const int a = static_cast<int>(p1);
    const int b = static_cast<int>(p2);
    switch (code) {
    case MsgMove:
        // Clearing comes before pushing, so the walk replaces the current program. Orders that
        // should add to it, such as MsgInsertMove or MsgQuickCast, leave this call out.
        ResetEventCounter();
        QueueThreeEvents(kActionWalk, a, b);
        break;
    case MsgAttack:
        Attack(a);
        break;
    case MsgAttackHit:
        AttackHit(reinterpret_cast<const NumericalCharacterStats*>(p1), b);
        break;
    case MsgInteract:
        ResetEventCounter();
        // The stack is filled in reverse: the use goes in first and the approach on top of it, so
        // the character gets there before it acts.
        QueueTwoEvents(kActionUse, a);
        PushApproach(a);
        break;
    case MsgGiveItem: {
        const ItemTableEntry* entry = ItemEntry(a);
        // Flag 0x1 marks an item to be kept, which goes to the owner's store; others are used up
        // on the spot. An unknown number also reaches UseItem, which returns without effect.
        if (entry != nullptr && (entry->flags & 0x1) != 0) {
            if (owner != nullptr) {
                owner->primarySwitchSingleParam(MsgPutItem, a, 0); // into the party store
            }
        } else {
            UseItem(a);
        }
        break;
    }
    case MsgCenterOnMe:
        CenterOnMe();
        break;
    case MsgFocus:
        if (owner != nullptr) {
            // The first message carries no object and the second carries this one, so the order of
            // the two matters. The cast to GameWindowBase fixes the pointer type before it becomes
            // a number, as a receiver can only turn it back into that same type.
            owner->primarySwitchSingleParam(MsgSelect, 0, 0);
            owner->primarySwitchSingleParam(MsgSelect, AsParam(static_cast<GameWindowBase*>(this)), 0);
            CenterOnMe();
        }
        break;
    case MsgDeleteObject:
        // The object is not freed here: it leaves its attachment and starts the corpse sequence
        // from counter 0.
        Detach();
        counter = 0;
        mode = kModeCorpseDropping;
        break;
    case MsgAttach:
        Attach(p1, p2);
        break;
    case MsgDetach:
        Detach();
        break;
    case MsgSetPosition:
        ResetEventCounter();
        // Must run while cellX and cellY still name the old square.
        ReleaseSquare(); // a character moved within its scene leaves no mark behind
        cellX = a;
        cellY = b;
        // A cell is 16 pixels wide and high, so cell 3 starts at pixel 48.
        pixelX = static_cast<float>(a) * 16.0f;
        pixelY = static_cast<float>(b) * 16.0f;
        QueueThreeEvents(32031, a, b);
        break;
    case MsgWalkAndUse:
        if (p1 != 0) {
            // p1 points to two values, the x and y of the cell, while b is the object to use after
            // the walk.
            const auto* cell = reinterpret_cast<const int32_t*>(p1);
            ResetEventCounter();
            QueueTwoEvents(kActionUse, b);
            QueueThreeEvents(kActionWalk, cell[0], cell[1]);
        }
        break;
    case MsgStartDialogue:
        ResetEventCounter();
        QueueThreeEvents(kActionTalk, a, b);
        PushApproach(a);
        break;
    case MsgTalkRequest:
        // A character without a script ignores the request and goes on with what it was doing.
        if (talkScript != 0) {
            ResetEventCounter();
            QueueThreeEvents(kActionAnswer, a, b);
        }
        break;
    case MsgSelect:
        Select(p1);
        break;
    case MsgUseItem:
        UseItem(a);
        break;
    case MsgUseSkillSlot:
        UseSkillSlot(a);
        break;
    case MsgGainExperience:
        GainExperience(a);
        break;
    case MsgSpellEffect:
        SpellEffect(a, b);
        break;
    case MsgAllyAttacked:
        AllyAttacked();
        break;
    case MsgLoadSprite:
        LoadSprite(a, p2 != 0);
        break;
    case MsgCollisionChanged:
        if (blockerPath != nullptr) {
            blockerPath->GenerateInitialPathNodes(cellX, cellY, SightRadius());
        }
        break;
    case MsgPutItem:
        PutItem(a, b);
        break;
    case MsgDropItem:
        DropItem(a);
        break;
    case MsgClearActions:
        ResetEventCounter();
        break;
    case MsgElementDamage:
        ElementDamage(a, b);
        break;
    case MsgFullHeal:
        stats.HitPoints = stats.MaxHitPoints;
        break;
    case MsgQuickCast:
        // Pushed on top without clearing, so the interrupted program goes on afterwards. The aura
        // needs a team record, a playable type and an entry in PointersMagicAnimation, which is
        // null for several types.
        QueueEvent(kActionCastAnimation);
        if (const CharacterRecord* record = GetCharacterObject(this);
            record != nullptr && record->type >= 0 && record->type < kPlayableCharacters &&
            PointersMagicAnimation[record->type] != nullptr) {
            ShowEffect(PointersMagicAnimation[record->type]);
        }
        break;
    case MsgFillSlot:
        FillSlot(a, reinterpret_cast<InventoryItem*>(p2));
        break;
    case MsgFace:
        // Keeps the direction within 0 to 7, so 9 becomes 1.
        direction = a & 7;
        QueueEvent(kActionSatt);
        break;
    case MsgPlayAction:
        PlayAction(reinterpret_cast<const char*>(p1));
        break;
    case MsgDraw:
        Draw();
        break;
    case MsgTick:
        // A tick with a nonzero p1 does not advance the character.
        if (p1 == 0) {
            AutonomousSceneClassUserUpdate();
        }
        break;
    case MsgRestoreStats:
        RestoreStats(reinterpret_cast<const int32_t*>(p1));
        break;
    case MsgGuard:
        Guard(p1, p2);
        break;
    case MsgInsertMove:
        InsertMove(a, b);
        break;
    case MsgStepAside:
        StepAside();
        break;
    default:
        WrapperMessageBoxA("object", "??");
        break;
    }
}

void SceneClassUser::PushApproach(int targetId) {
    // The id is checked before the flags are read, so a bad one falls back to kActionGoNextTo
    // instead of reading outside the list.
    const bool beside = ObjectList && targetId >= 0 && targetId < kObjectListSize &&
                        (ObjectList[targetId].flags & kFlagApproachBeside) != 0;
    QueueTwoEvents(beside ? kActionApproach : kActionGoNextTo, targetId);
}

void SceneClassUser::CenterOnMe() {
    if (owner == nullptr) {
        return;
    }
    owner->primarySwitchSingleParam(MsgCameraCenter, static_cast<int>(pixelX), static_cast<int>(pixelY));
    // Goes to the owner, not to this object, so it does not come back into the MsgFocus case
    // above.
    owner->primarySwitchSingleParam(MsgFocus, 0, 0);
}

void SceneClassUser::Select(long long sceneParam) {
    if (!ObjectList || objectId < 0 || (ObjectList[objectId].flags & kFlagSelectable) == 0) {
        return;
    }
    // Zero means the character's own scene. Otherwise the cast gives null for an object that is no
    // SceneHandler, and the order is dropped.
    auto* target = sceneParam != 0 ? dynamic_cast<SceneHandler*>(AsObject(sceneParam)) : scene;
    if (target == nullptr || target->AddToSelection(this)) {
        return;
    }
    target->SelectionList()[kSelectionLast] = this; // a full list gives its 31st entry to the newcomer
}

void SceneClassUser::Attack(int targetId) {
    // Repeated clicks on a target already in front must not cut the blow short. If the target has
    // moved out of that direction, the program is rebuilt.
    if (IsBlowInProgress(PeekTop()) && IsAhead(targetId, direction)) {
        return;
    }
    ResetEventCounter();
    // The strike lies under the approach and waits until the approach is done.
    QueueTwoEvents(kActionStrike, targetId);
    QueueTwoEvents(kActionApproach, targetId);
}
