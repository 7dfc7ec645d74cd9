// The per-tick update of a character: its mode, then one action of its stack.
#include <cstdio>

#include "characters/character_records.h"
#include "characters/scene_class_user.h"
#include "core/message_box.h"
#include "core/min_max.h"
#include "core/pseudo_rng.h"
#include "core/session_globals.h"
#include "graphics/core_act.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/scene_class_item.h"
#include "scene/scene_handler.h"

namespace {

// Advances a character by one tick. The status timer comes first, then the mode: stepping, dying
// and corpse modes share one counter and can hold back the action queue, and RunAction is called
// only when StepMode returns true. Guarding and slot animations continue by queueing themselves
// again with the next frame. Dying also moves a team member's record from the team to the bench,
// and Place looks for a free square when a character is put into a scene.
constexpr int kGuardButtonBits = 0x22;
constexpr int kCorpseTicks = 320;
constexpr int kCorpseItemLifetime = 0x8C0;
constexpr int kThinkAfterIdleTicks = 319;
constexpr int kActionThink = 32017;
constexpr int kActionGuard = 32042;
constexpr int kSceneKindTransport = 2;

} // namespace

void SceneClassUser::AutonomousSceneClassUserUpdate() {
    if (status != 0) {
        // The timer is tested before it drops, so a value of 3 ends the status on the fourth
        // update.
        if (statusTimer-- < 1) {
            ResetEventCounter();
            status = 0;
        }
    }
    if (StepMode()) {
        RunAction();
    }
}

// False holds the queue back for this tick. The tick that finishes a step returns true, so the
// next action starts without a gap.
bool SceneClassUser::StepMode() {
    switch (mode) {
    case kModeNormal:
        return true;
    case kModeStepping:
        // The two halves of the walk alternate: with halfWalkFrames 4, counter falls from 4 to 1
        // and shows frames 0 to 3 while stepPhase is 0, or 4 to 7 while it is 4.
        SetSpriteFrames(kSlotWalk, static_cast<unsigned>(stepPhase + halfWalkFrames - counter));
        counter -= 1;
        if (counter > 0) {
            pixelX += stepDX;
            pixelY += stepDY;
            return false;
        }
        mode = kModeNormal;
        counter = 0;
        pixelX = static_cast<float>(cellX) * 16.0f;
        pixelY = static_cast<float>(cellY) * 16.0f;
        return true;
    case kModeGuard:
        if ((MouseButtonClick & kGuardButtonBits) == 0) {
            ResetEventCounter();
            QueueTwoEvents(kActionGuard, 1);
        }
        return true;
    case kModeDying:
        Dying();
        return false;
    case kModeCorpseDropping:
    case kModeCorpse:
    case kModeCorpseTriggered:
        // counter starts at 0 and is tested before it grows, so the request first goes out on the
        // 322nd corpse tick. No member is touched after it, as the owner may delete this object.
        if (counter++ > kCorpseTicks && owner != nullptr) {
            owner->primarySwitchSingleParam(MsgDeleteObject, AsParam(static_cast<GameWindowBase*>(this)), 0);
        }
        return false;
    default:
        WrapperMessageBoxA("??", "debug");
        return false;
    }
}

void SceneClassUser::Dying() {
    SetSpriteFrames(kSlotDead, static_cast<unsigned>(counter));
    counter += 1;
    if (counter < SlotFrameCount(kSlotDead)) {
        return;
    }
    ReleaseSquare();
    if ((flags & kFlagDropsItem) != 0 && sprite != nullptr && owner != nullptr) {
        // The frames of "@item" serve as item numbers. One is drawn at random, so a number listed
        // twice has double the chance, and zero or less drops nothing. The count test keeps the
        // modulo from dividing by zero.
        const int action = sprite->GetActionIndexByName("@item");
        const int count = action >= 0 ? static_cast<int>(sprite->Actions()[action].frames.size()) : 0;
        if (count > 0) {
            const int item = sprite->Actions()[action].frames[PseudoRng() % count];
            if (item > 0) {
                auto* dropped = new SceneClassItem(cellX, cellY, item, kCorpseItemLifetime);
                owner->primarySwitchSingleParam(MsgStoreObject,
                                                AsParam(static_cast<GameWindowBase*>(dropped)), 0);
            }
        }
    }
    mode = (flags & kFlagDropsItem) != 0 ? kModeCorpseDropping : kModeCorpse;
    counter = 0;
    if (deathTrigger != 0) {
        CenterOnMe();
        if (owner != nullptr) {
            // The death script: the session opens the dialogue window with this character as talker.
            owner->primarySwitchSingleParam(MsgStartDialogue, deathTrigger,
                                            AsParam(static_cast<GameWindowBase*>(this)));
        }
        mode = kModeCorpseTriggered;
    }
    const int row = TeamRowOf(this);
    if (row < 0) {
        return;
    }
    // A fallen member keeps its sidebar row: the empty row whose rank among the empty rows is its row in
    // the team list.
    CharacterRecord* record = TeamCharacterList[row];
    for (int i = 0, rank = 0; i < kActiveTeamRows; ++i) {
        if (ActiveTeamCharacterSlots[i] == nullptr) {
            // With row 1 and empty slots 0 and 3, slot 0 has rank 0 and slot 3 has rank 1, so slot
            // 3 takes the record.
            if (rank++ == row) {
                ActiveTeamCharacterSlots[i] = record;
                break;
            }
        }
    }
    int bench = 0;
    while (bench < kPartyListSize - 1 && BenchedCharacterList[bench] != nullptr) {
        ++bench;
    }
    if (BenchedCharacterList[bench] != nullptr) {
        delete BenchedCharacterList[bench]; // a full bench gives up its last row, as for new members
    }
    BenchedCharacterList[bench] = record;
    // Closing the gap keeps the members at the front of the list, which is why an empty first row
    // below means that nobody is left.
    for (int i = row; i + 1 < kPartyListSize; ++i) {
        TeamCharacterList[i] = TeamCharacterList[i + 1];
    }
    TeamCharacterList[kPartyListSize - 1] = nullptr;
    stats.HitPoints = 1;
    stats.MagicPoints = 1;
    if (TeamCharacterList[0] == nullptr && owner != nullptr) {
        owner->primarySwitchSingleParam(MsgGameOver, 0, 0);
    }
    Detach();
}

void SceneClassUser::Idle() {
    if (status == kStatusFrozen) {
        return;
    }
    SetSpriteFrames(kSlotStand, static_cast<unsigned>(counter));
    counter += 1;
    if ((flags & kFlagThinks) != 0) {
        bool think = false;
        if ((flags & kFlagThinksWhenSeen) != 0) {
            think = scene != nullptr && scene->HasVisibleTileInRectangularRegion(cellX, cellY, 2, 2) != 0;
        } else {
            // Side 1 thinks on each idle tick; the others wait until counter, grown by one per
            // idle tick, reaches 320.
            think = Side() == 1 || counter > kThinkAfterIdleTicks;
        }
        if (think) {
            counter = 0;
            QueueEvent(kActionThink);
        }
    }
    // Strain falls on every fourth count, and also on a tick that has just reset counter, since 0
    // % 4 is 0.
    if (Side() == 2 && counter % 4 == 0 && stats.CastStrain > 0) {
        stats.CastStrain -= 1;
    }
}

// Shows one frame and queues the next under the same code. True means that more frames follow;
// false comes on the last one, such as frame 2 of a slot with 3, and tells the caller that the
// animation is over.
bool SceneClassUser::AnimateSlot(int code, int slot, int frame) {
    SetSpriteFrames(slot, static_cast<unsigned>(frame));
    if (frame + 1 < SlotFrameCount(slot)) {
        QueueTwoEvents(code, frame + 1);
        return true;
    }
    return false;
}

// Works as a small state machine: 0 starts raising the guard and 2 continues it, 3 holds the last
// frame, 1 asks to lower it and 4 lowers it. Phases 2 and 4 pop their frame from the queue, so
// they must be queued with a third value, or an unrelated entry is consumed.
void SceneClassUser::GuardStance(int phase) {
    switch (phase) {
    case 0:
    case 2: {
        const int frame = phase == 0 ? 0 : PopQueuedElement();
        SetSpriteFrames(kSlotGuard1, static_cast<unsigned>(frame));
        if (frame + 1 < SlotFrameCount(kSlotGuard1)) {
            QueueThreeEvents(kActionGuard, 2, frame + 1);
        } else {
            QueueTwoEvents(kActionGuard, 3);
            mode = kModeGuard;
        }
        break;
    }
    case 3:
        mode = kModeGuard;
        SetSpriteFrames(kSlotGuard1, static_cast<unsigned>(Maximum(0, SlotFrameCount(kSlotGuard1) - 1)));
        QueueTwoEvents(kActionGuard, 3);
        break;
    case 1:
        if (mode == kModeGuard) {
            QueueThreeEvents(kActionGuard, 4, 0);
            mode = kModeNormal;
        }
        break;
    case 4: {
        const int frame = PopQueuedElement();
        SetSpriteFrames(kSlotGuard2, static_cast<unsigned>(frame));
        if (frame + 1 < SlotFrameCount(kSlotGuard2)) {
            QueueThreeEvents(kActionGuard, 4, frame + 1);
        }
        break;
    }
    default:
        break;
    }
}

void SceneClassUser::Place(int x, int y) {
    mode = kModeNormal;
    if (scene == nullptr) {
        return;
    }
    if ((flags & kFlagTransport) != 0 && scene->state != kSceneKindTransport) {
        // The transport creature lets the party out where it stands and goes.
        for (CharacterRecord* record : TeamCharacterList) {
            if (record != nullptr && record->object != nullptr) {
                record->object->primarySwitchSingleParam(MsgSetPosition, cellX, cellY);
                owner->primarySwitchSingleParam(MsgStoreObject, AsParam(record->object), 0);
                owner->primarySwitchSingleParam(MsgSelect, AsParam(record->object), 0);
            }
        }
        owner->primarySwitchSingleParam(MsgDeleteObject, AsParam(static_cast<GameWindowBase*>(this)), 0);
        return;
    }
    const long long maxX = scene->Width() - 4;
    const long long maxY = scene->Height() - 4;
    int spread = 4;
    int candidateX = 1;
    int candidateY = 1;
    for (int round = 0; round < 3;) {
        // The first try, with spread 4, is exactly (x, y); at 64 the offsets run from -8 to 7. The
        // 64-bit sums keep extreme coordinates from overflowing before they are clamped.
        const long long cx = PseudoRng() % spread / 4 + static_cast<long long>(x) - spread / 8;
        const long long cy = PseudoRng() % spread / 4 + static_cast<long long>(y) - spread / 8;
        candidateX = static_cast<int>(cx < maxX ? (cx > 1 ? cx : 1) : (maxX > 1 ? maxX : 1));
        candidateY = static_cast<int>(cy < maxY ? (cy > 1 ? cy : 1) : (maxY > 1 ? maxY : 1));
        if (scene->HasUnoccupiedTileInRectangularRegion(candidateX, candidateY, 2, 2) == 0 &&
            scene->HasUnoccupiedTileExcludingTypeInRectangularRegion(candidateX, candidateY, 2, 2, -1) ==
                -1) {
            break;
        }
        // Three rounds make at most 124 + 118 + 118 = 360 tries; after that the last candidate is
        // used even though it failed the test.
        if (++spread == 128) {
            spread = 10;
            ++round;
        }
    }
    cellX = candidateX;
    cellY = candidateY;
    MarkSquare();
    pixelX = static_cast<float>(cellX) * 16.0f;
    pixelY = static_cast<float>(cellY) * 16.0f;
    counter = PseudoRng() % 64;
    UpdateObjectOnGrid(cellX * 16, cellY * 16);
    primarySwitchSingleParam(MsgCollisionChanged, 0, 0);
    if ((flags & kFlagTransport) != 0) {
        CenterOnMe();
        owner->primarySwitchSingleParam(MsgSelect, 0, 0);
        owner->primarySwitchSingleParam(MsgSelect, AsParam(static_cast<GameWindowBase*>(this)), 0);
    }
}
