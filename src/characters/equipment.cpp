/*
 * Turns the fields of six item slots into bonuses for blows, defence, hit points, resistances and
 * magic points. The blow and reduction functions take a mutable record because GrowCounter
 * advances the counters it reads, so calling one merely to show a value would raise it. The other
 * functions test field 0 of a slot and leave the record unchanged.
 */
#include "characters/equipment.h"

#include <initializer_list>

#include "characters/character_stats.h"

namespace {

enum Slot : int { kWeapon = 0, kArmour = 1, kThird = 2, kFourth = 3, kAccessoryA = 4, kAccessoryB = 5 };

// Field 0 must be above 0 here, whereas GrowCounter also accepts a slot whose field 0 is 0.
int Attribute(const CharacterRecord& record, int slot, int field) {
    return record.items[slot].field[0] > 0 ? record.items[slot].field[field] : 0;
}

} // namespace

int GrowCounter(InventoryItem& slot, int counterField) {
    if (slot.field[0] < 0) {
        return 0;
    }
    int32_t& value = slot.field[counterField];
    const int32_t cap = slot.field[counterField + 1];
    // With a cap of 500, a counter of 199 becomes 200 and gives 2, and one of 500 stays there and
    // gives 5. A counter already above its cap is pulled down to it.
    value = SaturatingAdd(value, 1);
    if (value > cap) {
        value = cap;
    }
    return value / 100;
}

int BlowPowerBonus(CharacterRecord& record) {
    return GrowCounter(record.items[kWeapon], 5) + GrowCounter(record.items[kArmour], 5) +
           GrowCounter(record.items[kThird], 5) + GrowCounter(record.items[kAccessoryA], 12) +
           GrowCounter(record.items[kAccessoryB], 12);
}

int BlowSpeedBonus(CharacterRecord& record) {
    return GrowCounter(record.items[kWeapon], 7) + GrowCounter(record.items[kArmour], 7);
}

int BlowReduction(CharacterRecord& record) {
    return GrowCounter(record.items[kArmour], 9) + GrowCounter(record.items[kThird], 7) +
           GrowCounter(record.items[kAccessoryA], 14) + GrowCounter(record.items[kAccessoryB], 14);
}

int HitPointReserve(const CharacterRecord& record) {
    int reserve = 0;
    for (const int slot : {kAccessoryA, kAccessoryB}) {
        if (record.items[slot].field[0] >= 1) {
            reserve += record.items[slot].field[5];
        }
    }
    return reserve;
}

// The accessories keep fire, ice and wind in fields 9, 11 and 10, not in ascending order, and la
// in 7. kThird adds to la alone.
SpellResistances PartyResistances(const CharacterRecord& record, const NumericalCharacterStats& stats) {
    SpellResistances r{stats.ResF, stats.ResI, stats.ResW, stats.ResLa};
    r.fire += Attribute(record, kWeapon, 9) + Attribute(record, kArmour, 13) + Attribute(record, kFourth, 6) +
              Attribute(record, kAccessoryA, 9) + Attribute(record, kAccessoryB, 9);
    r.ice += Attribute(record, kWeapon, 10) + Attribute(record, kArmour, 14) + Attribute(record, kFourth, 7) +
             Attribute(record, kAccessoryA, 11) + Attribute(record, kAccessoryB, 11);
    r.wind += Attribute(record, kWeapon, 12) + Attribute(record, kArmour, 16) +
              Attribute(record, kFourth, 9) + Attribute(record, kAccessoryA, 10) +
              Attribute(record, kAccessoryB, 10);
    r.la += Attribute(record, kWeapon, 13) + Attribute(record, kArmour, 17) + Attribute(record, kThird, 9) +
            Attribute(record, kFourth, 10) + Attribute(record, kAccessoryA, 7) +
            Attribute(record, kAccessoryB, 7);
    return r;
}

int MagicBonus(const CharacterRecord& record) {
    return Attribute(record, kWeapon, 15) + Attribute(record, kArmour, 18) +
           Attribute(record, kAccessoryA, 6) + Attribute(record, kAccessoryB, 6);
}
