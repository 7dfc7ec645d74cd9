/*
 * Ties character objects to their party records through the object pointer kept in each record,
 * which the lookups compare while scanning two fixed arrays of pointers. The arrays own the
 * records. A new record must be stored in its row before its starting items are sent, because the
 * character's PutItem finds the record by the same scan and would otherwise drop them.
 */
#include "characters/character_records.h"

#include "characters/character_stats.h"
#include "scene/game_window_base.h"
#include "scene/messages.h"

namespace {

constexpr int kActivePartyRows = 5;
constexpr int kLastBenchRow = kPartyListSize - 1;

CharacterRecord* RecordIn(CharacterRecord* const (&list)[kPartyListSize], const GameWindowBase* object) {
    for (CharacterRecord* record : list) {
        if (record != nullptr && record->object == object) {
            return record;
        }
    }
    return nullptr;
}

} // namespace

int CreateCharacterAndInitialiseEquipment(GameWindowBase* object, NumericalCharacterStats* stats, int type) {
    CharacterRecord** slot = nullptr;
    int row = 0;
    for (; row < kActivePartyRows && slot == nullptr; ++row) {
        if (TeamCharacterList[row] == nullptr) {
            slot = &TeamCharacterList[row];
        }
    }
    if (slot == nullptr) {
        for (row = 0; row < kLastBenchRow && slot == nullptr; ++row) {
            if (BenchedCharacterList[row] == nullptr) {
                slot = &BenchedCharacterList[row];
            }
        }
    }
    if (slot == nullptr) {
        // Both lists are full: the last bench row is taken over, and its record must not leak.
        slot = &BenchedCharacterList[kLastBenchRow];
        // Set one too high on purpose, to match the loops above, whose ++row still runs once after
        // a slot is found.
        row = kLastBenchRow + 1;
        delete *slot;
    }
    *slot = new CharacterRecord{};
    (*slot)->type = type;
    (*slot)->stats = stats;
    (*slot)->object = object;
    if (type >= 0 && type < kPlayableCharacters) {
        for (const StartingItem& start : StartingEquipment[type]) {
            // Pairs with item 0 only fill up the row.
            if (start.item != 0) {
                object->primarySwitchSingleParam(MsgPutItem, start.item, start.slot);
            }
        }
    }
    // Takes back that extra step: a free row 0 leaves row at 1 and gives 0. The number alone does
    // not tell the team from the bench.
    return row - 1;
}

CharacterRecord* GetCharacterObject(const GameWindowBase* object) {
    return RecordIn(TeamCharacterList, object);
}

CharacterRecord* FindPartyRecord(const GameWindowBase* object) {
    CharacterRecord* record = RecordIn(TeamCharacterList, object);
    return record != nullptr ? record : RecordIn(BenchedCharacterList, object);
}

int TeamRowOf(const GameWindowBase* object) {
    for (int row = 0; row < kPartyListSize; ++row) {
        if (TeamCharacterList[row] != nullptr && TeamCharacterList[row]->object == object) {
            return row;
        }
    }
    return -1;
}
