// Items and spells reaching a character: using an item, the magic slots, putting and filling item slots,
// and spell effects with the resistances they meet.
#include <climits>
#include <cstdio>

#include "characters/character_records.h"
#include "characters/equipment.h"
#include "characters/game_window_spellcast.h"
#include "characters/scene_class_user.h"
#include "characters/sprite_keywords.h"
#include "core/item_table.h"
#include "core/message_box.h"
#include "core/min_max.h"
#include "core/pseudo_rng.h"
#include "core/session_globals.h"
#include "scene/messages.h"
#include "scene/party_inventory.h"
#include "scene/scene_object_support.h"
#include "scene/spell_animations.h"

namespace {

constexpr int kActionDamage = 32021;
constexpr int kActionWait = 32024;
constexpr int kRestoreSound = 30;
// Slots 40 to 43 of a party record hold the magic, which is why the starting items placed in slot
// 40 come up as magic slot 0.
constexpr int kMagicSlotBase = 40;
constexpr int kMagicSlots = 4;
constexpr int kQuickUseEntries = 19;
// values[j] lands in field j + 4, so positions 1 to 14 of the value list fill fields 5 to 18 of an
// inventory record.
constexpr int kFirstParameterOfAttributes = 5;
constexpr int kAttributeValues = 14;

int32_t Clamped(long long value) {
    return static_cast<int32_t>(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value);
}

// Which attribute positions j (1..14) of an item's value list are rolled ranges, by category.
bool IsRolledPosition(int category, int itemNumber, int j) {
    // A true answer covers two positions: j holds the bottom of the range and j + 1 its top, which
    // is why FillSlot then moves on by two.
    switch (category) {
    case 1:
    case 3:
        return j == 1 || j == 3;
    case 2:
        return j == 1 || j == 3 || j == 5 || j == 7;
    case 5:
        return itemNumber <= 173 && (j == 8 || j == 10);
    default:
        return false;
    }
}

// The share taken off is cut to a whole number: 50 at 30 percent loses 15 and gives 35, while 3 at
// 30 percent loses nothing. A resistance above 100 would turn a positive value negative, so the
// result stops at 0.
int Damage(int value, int resistance) {
    const long long reduced = value - static_cast<long long>(value) * resistance / 100;
    return Clamped(reduced > 0 ? reduced : 0);
}

} // namespace

int SceneClassUser::Resistance(int element) const {
    if (element < 1 || element > kElementCount) {
        return 0;
    }
    // A negative keyword value counts as no resistance, so it cannot raise the result of Damage
    // above the value passed in.
    const int value = SpriteKeyword(ListOfResistances[element]);
    return value > 0 ? value : 0;
}

// Walks the parameter list as pairs of code and value and applies each pair at once, so an item
// can have several effects. What earlier pairs did stays done when a later one ends the walk.
void SceneClassUser::UseItem(int item) {
    const ItemTableEntry* entry = ItemEntry(item);
    if (entry == nullptr || entry->parameters == nullptr) {
        return;
    }
    for (int i = 0; i + 1 < kItemParameters; i += 2) {
        const int code = entry->parameters[i];
        const int value = entry->parameters[i + 1];
        // Code 0 ends the list. Code 5 marks a list of attributes, which FillSlot copies into a
        // slot and which has no effect on use.
        if (code == 0 || code == 5) {
            return;
        }
        if (code == 1) {
            GoldAmount = SaturatingAdd(GoldAmount, value);
        } else if (code == 2 || code == 3) {
            // A corpse gains no points, but the walk goes on, so a gold pair later in the same
            // list still counts.
            if (mode == kModeCorpse) {
                continue;
            }
            int32_t& points = code == 2 ? stats.HitPoints : stats.MagicPoints;
            const int32_t maximum = code == 2 ? stats.MaxHitPoints : stats.MaxMagicPoints;
            const int32_t change = value < 0 ? Clamped(static_cast<long long>(value) * maximum / 100) : value;
            // The limit is applied after the addition: 50 points plus 20 with a maximum of 58 end
            // at 58.
            points = Minimum(maximum, SaturatingAdd(points, change));
            if (owner != nullptr) {
                owner->primarySwitchSingleParam(MsgPlaySound, kRestoreSound, 0);
            }
            ShowEffect(code == 2 ? "re-hp.act" : "re-mp.act");
        } else if (code == 4) {
            // Each cure fits one condition, 2 for frenzy and 3 for rooted; with any other status
            // the pair does nothing and shows no aura.
            if ((value == 2 && status == kStatusFrenzy) || (value == 3 && status == kStatusRooted)) {
                status = 0;
                ResetEventCounter();
                ShowEffect("re-dark.act");
            }
        } else {
            char text[48];
            std::snprintf(text, sizeof text, "Item#%d: %d", item, code);
            WrapperMessageBoxA(text, "item error");
            return;
        }
    }
}

void SceneClassUser::ShowEffect(const char* spriteFile) {
    StoreInOwner(owner, new SceneClassAniBg_RestoreItemAndSpellcasterAura(spriteFile, cellX, cellY));
}

void SceneClassUser::UseSkillSlot(int slot) {
    CharacterRecord* record = GetCharacterObject(this);
    // The lookup covers TeamCharacterList alone, so a benched character gets no record here and
    // its magic slots do nothing.
    if (record == nullptr || slot < 0 || slot >= kMagicSlots) {
        return;
    }
    InventoryItem& magic = record->items[kMagicSlotBase + slot];
    if (magic.field[1] == 0) {
        return;
    }
    // A positive field[0] marks a spell, cast through the window. With 0 there, field[1] names an
    // ordinary item to be taken from the shared inventory below.
    if (magic.field[0] > 0) {
        // The window belongs to the scene's own owner, the session, whose interface slots it takes.
        StoreInOwner(owner != nullptr ? owner->owner : nullptr, new GameWindowSpellcast(this, &magic));
        return;
    }
    for (int i = 0; i < kQuickUseEntries; ++i) {
        InventoryItem& entry = ItemInventory[i];
        // Category 0 and a positive count are both required, so equipment or a used-up entry with
        // the same number is passed over. One use takes one piece from the first match.
        if ((entry.field[kEntryFlags] & kItemCategoryMask) == 0 &&
            entry.field[kEntryItem] == magic.field[1] && entry.field[kEntryCount] > 0) {
            UseItem(magic.field[1]);
            entry.field[kEntryCount] -= 1;
            return;
        }
    }
    // The stock has run out, so the slot forgets the item and the next press ends at the test of
    // field[1].
    magic.field[0] = 0;
    magic.field[1] = 0;
}

void SceneClassUser::PutItem(int item, int slot) {
    CharacterRecord* record = FindPartyRecord(this);
    if (record == nullptr) {
        return;
    }
    if (slot < 0 || slot >= kCharacterItemSlots) {
        std::fprintf(stderr, "characters: item slot %d is outside 0 to %d; item %d not given\n", slot,
                     kCharacterItemSlots - 1, item);
        return;
    }
    InventoryItem& target = record->items[slot];
    // The old contents must go to the inventory before FillSlot runs, because FillSlot clears the
    // same record.
    if (target.field[0] != 0 && owner != nullptr) {
        owner->primarySwitchSingleParam(MsgAddToInventory, AsParam(&target), 0);
    }
    FillSlot(item, &target);
}

void SceneClassUser::FillSlot(int item, InventoryItem* record) {
    const ItemTableEntry* entry = ItemEntry(item);
    if (record == nullptr || entry == nullptr) {
        return; // no such item: the slot stays as it was
    }
    *record = InventoryItem{};
    record->field[0] = 1;
    record->field[1] = item;
    record->field[2] = entry->flags;
    record->field[3] = entry->icon;
    const int32_t* values = entry->parameters;
    // Without the leading 5 the list describes effects of use, so fields 5 and up keep the zeros
    // set above.
    if (values == nullptr || values[0] != 5) {
        return;
    }
    const int category = (entry->flags & kItemCategoryMask) >> 8;
    for (int j = 1; j <= kAttributeValues;) {
        const int field = j + kFirstParameterOfAttributes - 1;
        // The second test keeps the top of a range within the 14 positions; a pair starting at 14
        // would read beyond them.
        if (IsRolledPosition(category, item, j) && j + 1 <= kAttributeValues) {
            const long long lo = values[j];
            const long long span = values[j + 1] - lo + 1;
            // A range whose top lies below its bottom has one value, instead of a division by zero.
            const int roll = span > 0 ? static_cast<int>(PseudoRng() % span) : 0;
            // The upper figure is rolled first and the lower one then stays below it, unless the
            // roll is 0 and both equal the bottom. Range 4 to 8 with roll 3 stores 700 in the
            // upper field and 400, 500 or 600 in the lower.
            record->field[field + 1] = Clamped((lo + roll) * 100);
            record->field[field] = Clamped((lo + (roll > 0 ? PseudoRng() % roll : 0)) * 100);
            j += 2;
        } else {
            record->field[field] = values[j];
            j += 1;
        }
    }
}

void SceneClassUser::SpellEffect(int value, int kind) {
    int fire = Resistance(1);
    int ice = Resistance(2);
    int wind = Resistance(4);
    int la = Resistance(5);
    // Characters with a party record, benched ones included, take these four resistances from
    // PartyResistances in place of the sprite keywords read above.
    if (const CharacterRecord* record = FindPartyRecord(this)) {
        const SpellResistances r = PartyResistances(*record, stats);
        fire = r.fire;
        ice = r.ice;
        wind = r.wind;
        la = r.la;
    }
    const int32_t timer = Clamped(static_cast<long long>(value) * 32);
    switch (kind) {
    case 1:
        // The -1 stands where AttackHit passes the attacker's id, so damage from a spell names no
        // attacker.
        QueueThreeEvents(kActionDamage, Damage(value, fire), -1);
        break;
    case 2:
        // Freezing is all or nothing: at 100 or more the spell has no hold, and below that the
        // full time applies.
        if (SpriteKeyword("@res-i") <= 99) {
            status = kStatusFrozen;
            statusTimer = timer;
        }
        break;
    case 3:
        QueueThreeEvents(kActionDamage, Damage(value, ice), -1);
        break;
    case 4:
        QueueThreeEvents(kActionDamage, Damage(value, wind), -1);
        break;
    case 5:
        QueueThreeEvents(kActionDamage, Damage(value, la), -1);
        break;
    case 6: {
        const int32_t heal =
            value < 0 ? Clamped(static_cast<long long>(stats.HitPoints) * value / 100) : value;
        stats.HitPoints = Minimum(stats.MaxHitPoints, SaturatingAdd(stats.HitPoints, heal));
        break;
    }
    case 7:
    case 8:
        if ((flags & kFlagStatusImmune) == 0) {
            status = kind == 7 ? kStatusRooted : kStatusFrenzy;
            statusTimer = timer;
        }
        break;
    case 9:
    case 10:
        if (status == (kind == 9 ? kStatusRooted : kStatusFrenzy)) {
            ResetEventCounter();
            status = 0;
        }
        break;
    case 11:
        // Rounding favours the character: 7 points lose 3 and leave 4, and a single point is kept,
        // so this spell alone cannot kill.
        stats.HitPoints -= stats.HitPoints / 2;
        break;
    case 12:
        ResetEventCounter();
        status = 0;
        break;
    default:
        if (Side() == 1) {
            QueueThreeEvents(kActionDamage, value, -1);
        }
        WrapperMessageBoxA("magic", "debug");
        break;
    }
    // Follows every kind, known or not. Being pushed last, it lies on top of any damage entry
    // queued above, with a random last parameter from 0 to 7.
    QueueThreeEvents(kActionWait, 0, PseudoRng() % 8);
}
