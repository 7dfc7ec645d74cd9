// The party lists: TeamCharacterList (the active party and the members waiting to join it) and
// BenchedCharacterList, each 12 pointers to records owned by the list, packed from the front and ended by
// the first null entry. A record is freed when its character object is destroyed (GameWindowBase's
// destructor removes it and closes the gap). The character code fills in the records.
#pragma once

#include <cstdint>

#include "core/inventory_item.h"

class GameWindowBase;
struct NumericalCharacterStats;

constexpr int kCharacterItemSlots = 44;

struct CharacterRecord {
    int32_t type;                   // character type 0..9
    NumericalCharacterStats* stats; // points into the character object's statistics
    GameWindowBase* object;         // the character object
    InventoryItem items[kCharacterItemSlots];
};

constexpr int kPartyListSize = 12;

extern CharacterRecord* TeamCharacterList[kPartyListSize];
extern CharacterRecord* BenchedCharacterList[kPartyListSize];

// Removes from the list the first record (up to the first null entry) whose character object is the
// given one, frees it and moves the later entries one place forward; a sidebar row of
// ActiveTeamCharacterSlots that held the record is freed too. Called by GameWindowBase's destructor. Returns
// whether one was found.
bool RemovePartyRecordOf(CharacterRecord* (&list)[kPartyListSize], const GameWindowBase* object);
