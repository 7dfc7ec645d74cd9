// What a party member's equipment adds to its blows, its defence and its resistances. Each bonus counter
// is a pair of attributes (counter, cap) in hundredths: reading it for a blow or a defence first grows the
// counter by 1 up to its cap, and the bonus is the new counter / 100. A slot whose field 0 is negative gives
// no counter bonus; resistance attributes count only while field 0 is positive.
#pragma once

#include "scene/party_lists.h"

struct NumericalCharacterStats;

// Grows the counter in field counterField (cap in the next field) and returns the bonus.
int GrowCounter(InventoryItem& slot, int counterField);

// The temporary blow bonuses of a party member: Power from slots 0, 1, 2 (5/6) and 4, 5 (12/13), Speed
// from slots 0 and 1 (7/8).
int BlowPowerBonus(CharacterRecord& record);
int BlowSpeedBonus(CharacterRecord& record);
// Subtracted from blow damage taken: slots 1 (9/10), 2 (7/8), 4 and 5 (14/15).
int BlowReduction(CharacterRecord& record);
// Hit points held in reserve by the accessories: attribute 5 of slots 4 and 5 while they hold an item.
int HitPointReserve(const CharacterRecord& record);

// Resistances against spells, by element 1 fire, 2 ice, 3 wind, 4 "la": the statistic plus the
// equipment attributes of the slots that hold their item.
struct SpellResistances {
    int fire;
    int ice;
    int wind;
    int la;
};
SpellResistances PartyResistances(const CharacterRecord& record, const NumericalCharacterStats& stats);

// What the equipment adds to a party member's magic points when a spell's cost is weighed: attribute 15 of
// slot 0, 18 of slot 1 and 6 of slots 4 and 5, each while its slot holds the item.
int MagicBonus(const CharacterRecord& record);
