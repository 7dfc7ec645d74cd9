// The record of one item: a character's item slot and an entry of the party's item store alike.
#pragma once

#include <cstdint>

// One item slot of a character, and one entry of the party's item store: field 0 holds-the-item (store:
// the count), 1 item number (0 = empty), 2 the item's flags, 3 its icon, 5..18 attribute values.
struct InventoryItem {
    int32_t field[19];
};
