// Fighting: finding an opponent next to the character, striking, blows and combos landing, taking damage.
#include <climits>

#include "characters/character_records.h"
#include "characters/equipment.h"
#include "characters/scene_class_user.h"
#include "core/pseudo_rng.h"
#include "graphics/core_act.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/scene_handler.h"
#include "scene/scene_object_support.h"
#include "scene/spell_animations.h"

namespace {

// These values must match the case numbers in SceneClassUser::RunAction, which runs what is queued
// here.
constexpr int kActionStep = 32004;
constexpr int kActionStrike = 32010;
constexpr int kActionBlow = 32011;
constexpr int kActionBlowSecondHalf = 32012;
constexpr int kActionBlowLands = 32013;
constexpr int kActionCast = 32020;
constexpr int kActionHurt = 32022;
constexpr int kActionCombo = 32038;
constexpr int kActionShowFrame = 32039;
constexpr int kNoDirection = 8;
constexpr int kComboSteps = 5;
constexpr int kFirstSocket = 34;
constexpr int kSockets = 6;

// Indexed by 5 x (own cell y - target cell y) + (own cell x - target cell x) + 12: the direction of one
// step toward a target at an odd offset, and the direction to face one at an even offset (8: none).
constexpr int8_t MovementLookupTable1[25] = {8, 6, 8, 2, 8, 0, 8, 8, 8, 0, 8, 8, 8,
                                             8, 8, 4, 8, 8, 8, 4, 8, 6, 8, 2, 8};
// Example: with the target 2 cells to the left, the own x is 2 larger and e = 5 * 0 + 2 + 12 = 14.
// That entry is 2, the direction (-1, 0), which faces the target.
constexpr int8_t MovementLookupTable2[25] = {7, 0, 0, 0, 1, 6, 8, 8, 8, 2, 6, 8, 8,
                                             8, 2, 6, 8, 8, 8, 2, 5, 4, 4, 4, 3};

constexpr const char* CattIndexes[10] = {"catt1-1", "catt1-2", "catt2-1", "catt2-2", "catt3-1",
                                         "catt3-2", "catt4-1", "catt4-2", "catt5-1", "catt5-2"};

} // namespace

// Looks in all eight directions, starting from 0 rather than from the current facing, and queues a
// strike at the first opponent found. In a frenzy any other object next to the character counts,
// whatever its side.
void SceneClassUser::StrikeNeighbour() {
    if (!ObjectList) {
        return;
    }
    for (int d = 0; d < 8; ++d) {
        const int id = ObjectAhead(d);
        if (id < 0 || id == objectId || ObjectList[id].object == nullptr) {
            continue;
        }
        const int side = static_cast<int>(ObjectList[id].flags & kObjectSideMask);
        const bool opponent =
            status == kStatusFrenzy || (Side() == 1 && side == 2) || (Side() == 2 && side == 1);
        if (opponent) {
            QueueTwoEvents(kActionStrike, id);
            return;
        }
    }
}

void SceneClassUser::Strike(int targetId) {
    if (status == kStatusFrozen) {
        return;
    }
    const GameWindowBase* target = SameSceneObject(targetId);
    // TurnToward also changes the direction when it succeeds. A target that has left the scene or
    // is no longer adjacent ends the fight here, because the strike is not queued again.
    if (target == nullptr || !TurnToward(targetId)) {
        return;
    }
    if (!OnlySelected()) {
        // Pushed before the step, spell or blow chosen below, so it lies beneath that action and
        // comes up again once it is finished.
        QueueTwoEvents(kActionStrike, targetId); // it keeps fighting until the target is gone
    }
    const long long e = 5LL * (cellY - target->cellY) + (cellX - target->cellX) + 12;
    if (e < 0 || e > 24) {
        return;
    }
    // e is odd when the x and y offsets add up to an odd number, meaning that the two squares are
    // out of line. Example: own x 1 larger and own y 2 smaller gives e = -10 + 1 + 12 = 3, and
    // entry 3 of the first table is a step in direction 2, which brings both to the same x.
    if ((e & 1) != 0) {
        if (Side() == 1) {
            Wait(PseudoRng() % 8 + 8);
        }
        if (MovementLookupTable1[e] != kNoDirection) {
            QueueTwoEvents(kActionStep, MovementLookupTable1[e]);
        }
        return;
    }
    if (MovementLookupTable2[e] != kNoDirection) {
        direction = MovementLookupTable2[e];
    }
    if (CharacterRecord* record = GetCharacterObject(this)) {
        int combo = stats.ComboLevel;
        for (int slot = kFirstSocket; slot < kFirstSocket + kSockets; ++slot) {
            // Each of the item slots 34 to 39 whose first field is above 0 adds one to the combo
            // level.
            combo += record->items[slot].field[0] > 0 ? 1 : 0;
        }
        // A higher level makes a combo both likelier and longer: level 4 succeeds on the draws 0
        // to 4 out of 0 to 19 and plays 4 / 2 = 2 steps. Combo limits the steps to 5.
        if (combo > 3 && combo >= PseudoRng() % 20) {
            QueueThreeEvents(kActionCombo, 1, combo / 2);
            return;
        }
    }
    const int kind = BehaviourKind();
    // Kind 3 casts on a draw of 0, one in five; from kind 7 on, every draw from 0 to 4 casts and
    // the plain blow below is not reached.
    if (kind >= 3 && kind - 3 >= PseudoRng() % 5) {
        QueueTwoEvents(kActionCast, targetId);
        return;
    }
    QueueThreeEvents(kActionBlow, 0, PseudoRng() % 3);
}

void SceneClassUser::BlowLands() {
    // The cell ahead is looked up again when the blow lands, so it hits whoever stands there now,
    // not necessarily the target the strike was aimed at.
    const int id = ObjectAhead(direction);
    if (id < 0 || !ObjectList || ObjectList[id].object == nullptr) {
        return; // the blow hits nothing
    }
    CharacterRecord* record = GetCharacterObject(this);
    const NumericalCharacterStats saved = stats;
    if (record != nullptr) {
        // The target receives a pointer to stats, so the equipment bonuses are added to the live
        // values for the length of the call.
        stats.Power = SaturatingAdd(stats.Power, BlowPowerBonus(*record));
        stats.Speed = SaturatingAdd(stats.Speed, BlowSpeedBonus(*record));
    }
    ObjectList[id].object->primarySwitchSingleParam(MsgAttackHit, AsParam(&stats), objectId);
    // Power and Speed alone are put back, not the whole saved copy, so that changes the call makes
    // to the other stats are kept.
    stats.Power = saved.Power;
    stats.Speed = saved.Speed;
    if (record != nullptr) {
        PlaySound(KeywordFrame("@sfx", 2 + (PseudoRng() & 1)));
    }
}

void SceneClassUser::Combo(int step, int steps) {
    if (step < 1 || step > kComboSteps) {
        ResetEventCounter();
        return;
    }
    steps = steps > kComboSteps ? kComboSteps : steps;
    if (step != steps) {
        // The parts are pushed in reverse: next step, second animation, blow, first animation.
        // They therefore run as first animation, blow, second animation, next step.
        QueueThreeEvents(kActionCombo, step + 1, steps);
    }
    // Step 1 takes entries 0 and 1 of the table, step 5 entries 8 and 9. A missing sprite or
    // action counts as 0 frames, and the blow still lands.
    const int second = sprite != nullptr ? sprite->GetActionIndexByName(CattIndexes[2 * step - 1]) : -1;
    const int first = sprite != nullptr ? sprite->GetActionIndexByName(CattIndexes[2 * step - 2]) : -1;
    const int secondFrames = second >= 0 ? sprite->GetFrameCountForAction(second) : 0;
    const int firstFrames = first >= 0 ? sprite->GetFrameCountForAction(first) : 0;
    for (int k = 0; k < secondFrames; ++k) {
        QueueThreeEvents(kActionShowFrame, k, second);
    }
    QueueEvent(kActionBlowLands);
    for (int k = 0; k < firstFrames; ++k) {
        QueueThreeEvents(kActionShowFrame, k, first);
    }
}

void SceneClassUser::TakeDamage(int damage, int attackerId) {
    // The guard covers the direction the character faces; a blow from elsewhere goes through.
    if (mode == kModeGuard && IsAhead(attackerId, direction)) {
        return; // blocked by the guard
    }
    // INT_MIN has no positive counterpart in an int, so negating it would overflow; INT_MAX stands
    // in for it.
    stats.HitPoints = SaturatingAdd(stats.HitPoints, damage == INT_MIN ? INT_MAX : -damage);
    const CharacterRecord* record = GetCharacterObject(this);
    const long long reserve = record != nullptr ? HitPointReserve(*record) : 0;
    if (ObjectList && attackerId >= 0 && attackerId < kObjectListSize &&
        ObjectList[attackerId].object != nullptr) {
        const long long maximum = stats.MaxHitPoints;
        long long reward = 1;
        if (maximum > 0) {
            // A maximum of 0 or below (a sprite without "@hp") earns the least reward instead of dividing
            // by zero.
            reward =
                (damage < maximum ? damage : maximum) * static_cast<long long>(stats.AddExp) / maximum + 1;
        }
        ObjectList[attackerId].object->primarySwitchSingleParam(MsgGainExperience,
                                                                static_cast<int>(reward > INT_MAX   ? INT_MAX
                                                                                 : reward < INT_MIN ? INT_MIN
                                                                                                    : reward),
                                                                0);
    }
    // The reserve from the character's record counts on top: -5 hit points with a reserve of 10
    // leave the character standing, with a reserve of 5 it falls.
    const bool falls = stats.HitPoints + reserve < 1;
    PlaySound(KeywordFrame("@sfx", falls ? 0 : 1));
    if (falls) {
        mode = kModeDying;
        counter = 0;
    } else {
        QueueTwoEvents(kActionHurt, 0);
    }
    StoreInOwner(owner, new BloodObject(cellX, cellY, (direction + 3) & 7));
}

void SceneClassUser::HurtAnimation(int frame) {
    if (status == kStatusFrozen) {
        return;
    }
    // While this returns true the animation is still running. The stack beneath is examined once
    // it has ended.
    if (AnimateSlot(kActionHurt, kSlotDamage, frame)) {
        return;
    }
    if (PeekTop() == kActionBlowSecondHalf) {
        // An interrupted blow starts again from its first half.
        PopQueuedElement();
        // The action number is already off; these two pops remove its frame and blow number. The
        // new blow draws its variant afresh, so it may differ from the interrupted one.
        PopQueuedElement();
        PopQueuedElement();
        QueueThreeEvents(kActionBlow, 0, PseudoRng() % 3);
    }
}
