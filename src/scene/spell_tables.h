// The tables spells are cast by: the magic-point cost of each spell family and level, and the unit steps
// of the eight directions that aim bolts. Read by the spell window and the party windows.
#pragma once

#include <cstdint>

// Spell entry positions (a character's spell slot, an InventoryItem read as a spell).
enum SpellEntryField : int {
    kSpellCount = 0,
    kSpellItem = 1,
    kSpellIcon = 3,
    kSpellTargetMode = 5,
    kSpellMagicKind = 6,
    kSpellLevel = 7,
    kSpellCasts = 8,
    kSpellFamily = 9,
    kSpellSprite = 10,
    kSpellExperience = 11,
    kSpellPower = 12,
    kSpellCastsNeeded = 13, // 13 .. 17: casts needed to leave levels 1 .. 5
};

constexpr int kSpellTopLevel = 6;
constexpr int kCostTableEntries = 80;

// The cost of level l of family f sits at l + 6 x f; families 1 .. 9 fill indices 7 .. 60, and the entries
// around them hold what the table always held.
extern const int32_t MpCostRelated_UnconfirmedLength[kCostTableEntries];

// The magic points a spell costs: the table's value at level + 6 x family, stored values included for any
// family outside 1 .. 9. A pair that reaches no entry of the table costs kCostOutsideTable, more than any
// caster can have, so such a spell is never cast.
constexpr long long kCostOutsideTable = INT64_MAX;
long long SpellCost(int32_t level, int32_t family);

struct SpellStep {
    int8_t dx;
    int8_t dy;
};
// Unit steps of directions 0 .. 7 (0 south, then clockwise): aiming (MagicAnimRel) and the bolts' path
// (AnimationLookup) read the same steps.
extern const SpellStep MagicAnimRel[8];
extern const SpellStep (&AnimationLookup)[8];
