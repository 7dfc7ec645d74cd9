// The orders that act at once: blows received, allies under attack, guarding, inserted walks, making
// way, experience, restored statistics and named animations.
#include <climits>
#include <cstdio>

#include "characters/character_records.h"
#include "characters/equipment.h"
#include "characters/experience.h"
#include "characters/scene_class_user.h"
#include "core/item_table.h"
#include "core/pseudo_rng.h"
#include "graphics/core_act.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/pathfinding_state.h"
#include "scene/scene_class_item.h"
#include "scene/scene_handler.h"

namespace {

constexpr int kActionWalk = 32000;
constexpr int kActionStep = 32004;
constexpr int kActionStrikeNeighbour = 32009;
constexpr int kActionApproach = 32015;
constexpr int kActionDamage = 32021;
constexpr int kActionWait = 32024;
constexpr int kActionShowFrame = 32039;
constexpr int kActionGuard = 32042;
constexpr int kLevelUpSound = 73;
constexpr int kInsertMoveLimit = 99;
constexpr int kDropLifetime = 0x7700;
// All three bits must be set for a spell, so users compare the masked flags with the whole value
// instead of testing for nonzero.
constexpr int kSpellCategory = 0x700;
constexpr int kSceneKindTown = 1;

} // namespace

// Reads the top by popping it and pushing it back, so the stack ends as it was. An empty stack and
// a 0 on top both give 0.
int SceneClassUser::PeekTop() {
    if (QueuedCount() == 0) {
        return 0;
    }
    const long long top = PopQueuedEntry();
    QueueEvent(top);
    return static_cast<int>(top);
}

// Runs in a fixed order: allies are alerted, the counterattack is ordered, and only then is the
// hit rolled. A blow that misses therefore still provokes both.
void SceneClassUser::AttackHit(const NumericalCharacterStats* attacker, int attackerId) {
    if (attacker == nullptr) {
        return;
    }
    long long threshold = stats.ToHit;
    if (Side() == 2) {
        if (CharacterRecord* record = GetCharacterObject(this)) {
            threshold += GrowCounter(record->items[1], 11) + record->items[3].field[5];
            for (CharacterRecord* member : TeamCharacterList) {
                // Benched characters are not in this list, and the owner test leaves out members
                // who are elsewhere.
                if (member != nullptr && member != record && member->object != nullptr &&
                    member->object->owner == owner) {
                    member->object->primarySwitchSingleParam(MsgAllyAttacked, objectId, 0);
                }
            }
        }
    }
    // An id of -1 means there is nobody to strike back at. A character that is the sole selection
    // is left to its orders.
    if ((flags & kFlagHitsBack) != 0 && attackerId != -1 && !OnlySelected()) {
        primarySwitchSingleParam(MsgAttack, attackerId, 0);
    }
    const int roll = PseudoRng() % 600;
    const long long hit = threshold + attacker->Speed;
    // The two sides read the roll of 0 to 599 in opposite ways. With hit at 150, side 1 is struck
    // on 0 to 149, a quarter of the rolls, while others are struck on 151 to 599.
    const bool miss = Side() == 1 ? roll >= hit : roll <= hit;
    if (miss) {
        return;
    }
    long long reduction = stats.Guard;
    if (Side() == 2) {
        if (CharacterRecord* record = GetCharacterObject(this)) {
            reduction += BlowReduction(*record);
        }
    }
    const long long damage = attacker->Power - reduction;
    // A tenth of the power gets through whatever the reduction: power 50 against 48 leaves 2, so 5
    // is dealt.
    const long long least = attacker->Power / 10;
    const long long dealt = damage > least ? damage : least;
    QueueThreeEvents(kActionDamage, static_cast<int>(dealt < INT_MIN ? INT_MIN : dealt), attackerId);
}

void SceneClassUser::AllyAttacked() {
    if (OnlySelected() || mode == kModeCorpse) {
        return;
    }
    const int top = PeekTop();
    // Only an empty stack or a wait may be replaced; an order in progress has priority over
    // helping an ally.
    if (top != 0 && top != kActionWait) {
        return; // busy with something else
    }
    const int opponent = FindOpponent();
    if (opponent < 0) {
        return;
    }
    ResetEventCounter();
    PushFightProgram(opponent);
}

// Read from the top, the program strikes a neighbour, approaches the target and strikes again. The
// caller clears the stack first, or the old program would continue below it.
void SceneClassUser::PushFightProgram(int targetId) {
    QueueEvent(kActionStrikeNeighbour);
    QueueTwoEvents(kActionApproach, targetId);
    QueueEvent(kActionStrikeNeighbour);
}

// p1 chooses the request: 0 raises the guard, 1 ends it, and larger values are a cell's x plus 2,
// with p2 as its y, towards which a guarding character turns.
void SceneClassUser::Guard(long long p1, long long p2) {
    if (p1 == 0) {
        // Raising needs a free mode, a scene that is not a town and a guard animation of at least
        // two frames.
        if ((mode == kModeNormal || mode == kModeStepping) &&
            (scene == nullptr || scene->state != kSceneKindTown) && SlotFrameCount(kSlotGuard1) >= 2) {
            ResetEventCounter();
            QueueTwoEvents(kActionGuard, 0);
        }
        return;
    }
    if (p1 == 1) {
        if (mode == kModeGuard) {
            ResetEventCounter();
            QueueTwoEvents(kActionGuard, 1);
        }
        return;
    }
    if (mode != kModeGuard || !ObjectList) {
        return;
    }
    // Face the guardable object nearest to the pointed cell among those standing ahead in any direction.
    const long long px = p1 - 2;
    // Squared distances are compared, so an offset of 3 and 4 counts as 25. Objects 256 or more
    // cells away are passed over, and on a tie the lower direction stays.
    long long best = 65536;
    for (int d = 0; d < 8; ++d) {
        const int id = ObjectAhead(d);
        if (id < 0 || (ObjectList[id].flags & 0x1) == 0 || ObjectList[id].object == nullptr) {
            continue;
        }
        const long long dx = px - ObjectList[id].object->cellX;
        const long long dy = p2 - ObjectList[id].object->cellY;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            direction = d;
        }
    }
}

void SceneClassUser::InsertMove(int x, int y) {
    // The walking actions on top (with their parameters, at most 99 values) are kept, the new walk goes
    // under them, so it starts once the walk in progress is done.
    long long kept[kInsertMoveLimit + 3];
    int count = 0;
    long long top = PopQueuedEntry();
    // An action lies above its own parameters, so popping gives the action and then its values.
    // Three places are required before each round, since a walk takes that many.
    while ((top == kActionWalk || top == kActionStep) && count + 3 <= kInsertMoveLimit) {
        const int parameters = top == kActionWalk ? 2 : 1;
        kept[count++] = top;
        for (int i = 0; i < parameters; ++i) {
            kept[count++] = PopQueuedEntry();
        }
        top = PopQueuedEntry();
    }
    // This entry ended the loop and belongs to the program below, so it goes back before the new
    // walk covers it.
    QueueEvent(top);
    QueueThreeEvents(kActionWalk, x, y);
    // Putting the values back in reverse restores their order. With walk 5, 6 above a use,
    // inserting 1, 2 gives walk 5, 6, then walk 1, 2, then the use.
    for (int i = count - 1; i >= 0; --i) {
        QueueEvent(kept[i]);
    }
}

void SceneClassUser::StepAside() {
    // Makes way only when idle in normal mode, so no running program is disturbed.
    if ((QueuedCount() != 0 && PeekTop() != 0) || mode != kModeNormal || (flags & kFlagNeverMakesWay) != 0 ||
        path == nullptr) {
        return;
    }
    // The search gets a random length of 3 to 5. Each step is pushed above the one before, so the
    // last node of the parent chain is walked first.
    for (const PathfindingNode* node =
             path->AStarPathfinding_NavigateAroundObjects(cellX, cellY, 3 + PseudoRng() % 3);
         node != nullptr; node = node->parent) {
        QueueTwoEvents(kActionStep, node->direction);
    }
}

void SceneClassUser::GainExperience(int amount) {
    stats.Experience = SaturatingAdd(stats.Experience, amount);
    // One gain may cover several levels, so each is raised singly and the stage test inside the
    // loop sees 20 and 40 even when the gain goes past them.
    while (ReadyForNextLevel(stats)) {
        RaiseOneLevel(stats);
        PlaySound(kLevelUpSound);
        ShowEffect("levelup.act");
        if (stats.Level == 20 || stats.Level == 40) {
            stats.Eye = SaturatingAdd(stats.Eye, 20);
            stats.Stage += 1;
            ChangeStage();
        }
    }
}

void SceneClassUser::ChangeStage() {
    CharacterRecord* record = GetCharacterObject(this);
    if (record == nullptr) {
        return;
    }
    // The names must be set from the new stage before LoadSprite runs.
    std::snprintf(spriteNames[0], kSpriteNameSize, "%s", DefaultSpriteName(record->type, stats.Stage, 0));
    std::snprintf(spriteNames[1], kSpriteNameSize, "%s", DefaultSpriteName(record->type, stats.Stage, 1));
    spriteName = nullptr;
    if (owner != nullptr) {
        LoadSprite(scene != nullptr ? scene->state : 0, false);
    }
    // The spells the character holds rise to their next form.
    for (InventoryItem& slot : record->items) {
        // The next form of a spell is the item numbered one higher. If the item table has no such
        // entry, the slot keeps its present form.
        if ((slot.field[2] & kSpellCategory) == kSpellCategory && slot.field[5] == 2 && slot.field[7] <= 2) {
            if (const ItemTableEntry* next = ItemEntry(slot.field[1] + 1)) {
                slot.field[1] += 1;
                slot.field[3] = next->icon;
            }
        }
    }
}

void SceneClassUser::RestoreStats(const int32_t* values) {
    if (values == nullptr) {
        return;
    }
    // The caller's array must hold kCharacterStatCount values in the order of the struct's fields,
    // since they are copied by position.
    for (int i = 0; i < kCharacterStatCount; ++i) {
        reinterpret_cast<int32_t*>(&stats)[i] = values[i];
    }
    // The stage may have changed with the statistics, so the names are renewed; the sprite itself
    // is not loaded here.
    if (const CharacterRecord* record = FindPartyRecord(this)) {
        std::snprintf(spriteNames[0], kSpriteNameSize, "%s", DefaultSpriteName(record->type, stats.Stage, 0));
        std::snprintf(spriteNames[1], kSpriteNameSize, "%s", DefaultSpriteName(record->type, stats.Stage, 1));
    }
}

void SceneClassUser::ElementDamage(int amount, int element) {
    if (Side() != 1 || element < 1 || element > 5) {
        return;
    }
    const long long resistance = Resistance(element);
    // Multiplying before dividing keeps the precision: 40 at 25 percent gives 40 * 75 / 100 = 30.
    QueueThreeEvents(kActionDamage, static_cast<int>(amount * (100 - resistance) / 100), -1);
}

void SceneClassUser::PlayAction(const char* name) {
    if (sprite == nullptr || name == nullptr) {
        return;
    }
    const int action = sprite->GetActionIndexByName(name);
    // An unknown name leaves the stack and the counter untouched; a known one queues an entry for
    // each frame.
    if (action < 0) {
        return;
    }
    const int frames = sprite->GetFrameCountForAction(action);
    for (int k = 0; k < frames; ++k) {
        QueueThreeEvents(kActionShowFrame, k, action);
    }
    counter = 0;
}

void SceneClassUser::DropItem(int item) {
    // Checked before the item is created, because the owner is the one that takes it over.
    if (owner == nullptr) {
        return;
    }
    auto* dropped = new SceneClassItem(cellX, cellY, item, kDropLifetime);
    owner->primarySwitchSingleParam(MsgStoreObject, AsParam(static_cast<GameWindowBase*>(dropped)), 0);
    owner->primarySwitchSingleParam(MsgStartDialogue, 9, 0);
}
