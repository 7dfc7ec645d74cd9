// Deciding by behaviour kind (think, hunt, wander), casting without a spell window, using and talking.
#include <climits>
#include <cstdio>

#include "characters/scene_class_user.h"
#include "core/item_table.h"
#include "core/pseudo_rng.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/pathfinding_state.h"
#include "scene/scene_handler.h"
#include "scene/scene_object_support.h"
#include "scene/spell_animations.h"

namespace {

// Picks what a character does next and carries out its casting, using and talking. Most decisions
// become coded actions on the character's queue, which works as a stack: whatever is pushed last
// runs first, so a wait pushed after an action delays it. Think chooses among hunting, wandering,
// casting and fighting, and the chosen action queues steps or a fight program in turn. Effects on
// others travel as messages to the target or the owner.
constexpr int kActionThink = 32017;
constexpr int kActionHunt = 32018;
constexpr int kActionWander = 32019;
constexpr int kActionCast = 32020;
// The queue holds bare numbers, and character_walking.cpp declares this code and kActionGoNextTo
// again, so the values must agree.
constexpr int kActionStep = 32004;
constexpr int kActionGoNextTo = 32007;
constexpr int kActionTalk = 32025;
constexpr int kActionCastAnimation = 32028;

} // namespace

void SceneClassUser::Think() {
    if (status == kStatusFrozen) {
        return;
    }
    const int kind = BehaviourKind();
    if (kind == 2) {
        QueueEvent(kActionHunt);
    } else if (kind == 1) {
        QueueEvent(kActionWander);
    } else if (kind == 0) {
        const int opponent = FindOpponent();
        if (opponent < 0) {
            QueueEvent(kActionWander);
        } else {
            PushFightProgram(opponent);
        }
    } else if (kind <= 5) {
        const int opponent = FindOpponent();
        if (opponent < 0) {
            Wait(96);
        } else if (kind - 3 < PseudoRng() % 5) {
            // Kinds 3, 4 and 5 cast less and less often: of the remainders 0 to 4, kind 3 casts on
            // 1 to 4, kind 4 on 2 to 4 and kind 5 on 3 and 4.
            QueueTwoEvents(kActionCast, opponent);
        } else {
            PushFightProgram(opponent);
            // Pushed last, so this pause comes before the fight program.
            Wait(32);
        }
    }
}

void SceneClassUser::Hunt() {
    const int opponent = FindOpponent();
    if (opponent < 0) {
        QueueEvent(kActionThink);
        Wait(32 + PseudoRng() % 16);
    } else {
        PushFightProgram(opponent);
    }
}

void SceneClassUser::Wander() {
    if (PseudoRng() % 8 == 0) {
        Wait(10); // runs after the steps
    }
    if (path == nullptr) {
        return;
    }
    // An Eye of 50 gives the search 50 * 16 / 100 = 8 and limits the walk to 5 to 7 steps; a null
    // result queues none.
    const PathfindingNode* node = path->VisionTargetSearch(cellX, cellY, stats.Eye * 16 / 100, flags);
    const int steps = stats.Eye / 10 + PseudoRng() % 3;
    for (int i = 0; i < steps && node != nullptr; ++i, node = node->parent) {
        QueueTwoEvents(kActionStep, node->direction);
    }
}

// Sends the effect of the sprite's "@magic" spell to the target at once, then adds the animations.
// A missing spell, parameter list or target ends the cast before anything changes.
void SceneClassUser::Cast(int targetId) {
    const int spell = SpriteKeyword("@magic");
    const ItemTableEntry* entry = ItemEntry(spell);
    GameWindowBase* target = SameSceneObject(targetId);
    if (spell <= 0 || entry == nullptr || entry->parameters == nullptr || target == nullptr) {
        return;
    }
    const int32_t* values = entry->parameters;
    const int kind = values[2];
    const int strength = values[8] / 4;
    const bool targetImmune = (ObjectList[targetId].flags & kFlagStatusImmune) != 0;
    const int targetX = target->cellX;
    const int targetY = target->cellY;
    char spriteFile[32];
    std::snprintf(spriteFile, sizeof spriteFile, "%d.act", values[6]);
    switch (kind) {
    case 6:
    case 9:
    case 10:
    case 11:
        if (!targetImmune) {
            target->primarySwitchSingleParam(MsgSpellEffect, strength, kind);
        }
        break;
    case 1:
    case 3:
    case 4:
    case 5:
        target->primarySwitchSingleParam(MsgSpellEffect, strength, kind);
        break;
    case 2:
    case 7:
    case 8:
        target->primarySwitchSingleParam(MsgSpellEffect, strength, kind);
        if (values[3] > 4) {
            target->primarySwitchSingleParam(MsgSpellEffect, 0, 11);
        }
        if (values[1] == 2) {
            // Computed in 64 bits because the product may exceed an int. A value of 30 gives 30 *
            // 64 + 32 = 1952, and the result is held between 0 and INT32_MAX.
            const long long hold = static_cast<long long>(values[8]) * 64 + 32;
            StoreInOwner(owner, new AnimationStatusSpell(spriteFile, targetX, targetY,
                                                         static_cast<int>(hold > INT32_MAX ? INT32_MAX
                                                                          : hold < 0       ? 0
                                                                                           : hold)));
        }
        break;
    default:
        break;
    }
    // Face the target; when both halved cells coincide no direction has the signs (0, 0) and the
    // character keeps its facing.
    const int away = DirectionOfOffset(cellX / 2 - target->cellX / 2, cellY / 2 - target->cellY / 2);
    if (away >= 0) {
        // away points from the target to the caster, so the opposite direction is wanted: 1
        // becomes (1 - 4) & 7 = 5.
        direction = (away - 4) & 7;
    }
    StoreInOwner(owner, new AnimationSpell(spriteFile, targetX, targetY));
    Wait(96);
    QueueEvent(kActionCastAnimation);
}

void SceneClassUser::Use(int targetId) {
    GameWindowBase* target = SameSceneObject(targetId);
    if (target != nullptr && TurnToward(targetId)) {
        target->primarySwitchSingleParam(MsgInteract, objectId, 0);
    }
}

void SceneClassUser::Talk(int targetId, int value) {
    GameWindowBase* target = SameSceneObject(targetId);
    if (target == nullptr) {
        return; // nobody to talk to any more
    }
    for (int turn = 0; turn < 8; ++turn) {
        if (IsAhead(targetId, direction)) {
            target->primarySwitchSingleParam(MsgTalkRequest, objectId, value);
            return;
        }
        direction = (direction + 1) & 7;
    }
    QueueThreeEvents(kActionTalk, targetId, value);
    // Runs before the talk queued above: the character goes next to the target and then tries
    // again.
    QueueTwoEvents(kActionGoNextTo, targetId);
}

void SceneClassUser::Answer(int targetId, int value) {
    GameWindowBase* target = SameSceneObject(targetId);
    for (int turn = 0; turn < 8 && target != nullptr && !IsAhead(targetId, direction); ++turn) {
        direction = (direction + 1) & 7;
    }
    counter += 1;
    SetSpriteFrames(kSlotStand, static_cast<unsigned>(counter));
    // A repeated value opens no second dialogue. FrameRelated remembers the last value passed on
    // and stays unchanged without an owner, so a later call can still send it.
    if (value != FrameRelated && owner != nullptr) {
        // The scene passes this on to the session, which opens the dialogue window with the character
        // who came to talk as its talker.
        owner->primarySwitchSingleParam(MsgStartDialogue, talkScript, AsParam(target));
        FrameRelated = value;
    }
    ResetEventCounter();
}
