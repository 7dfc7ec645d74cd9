// The party's shared item store and the two rules by which scenes put items into it: one new item by
// number (MsgPutItem) and a whole entry moved in from elsewhere (MsgAddToInventory). Entries 0 .. 19 are
// the main section (19 is the discard cell), 20 .. 31 the second section for large items.
#pragma once

#include <cstdint>

#include "core/item_table.h"
#include "scene/party_lists.h"

constexpr int kInventoryEntries = 32;
constexpr int kInventoryMainEntries = 20; // entries 0 .. 19; 20 .. 31 form the second section
constexpr int kInventoryDiscardEntry = 19;

// Item flag bits the inventory rules read.
constexpr int32_t kItemStackable = 0x2;
constexpr int32_t kItemSecondSection = 0x20;

// Fields of an entry: field 0 the count (0 = empty), 1 the item number, 2 the item's flags, 3 its icon
// (the action index in "item00.act").
constexpr int kEntryCount = 0;
constexpr int kEntryItem = 1;
constexpr int kEntryFlags = 2;
constexpr int kEntryIcon = 3;

// The party's item store, saved with the game. Cleared by the session when a game starts.
extern InventoryItem ItemInventory[kInventoryEntries];

// The rules below read an item's flags through the item table's ItemFlagsOf (core/item_table.h).

// Where a new item of this number goes. A stackable item joins the first entry (0 .. 31) holding it 1 to
// 8 times (stacked = true: the caller adds one to its count); otherwise the first empty entry among
// 0 .. 18 (main section: the discard cell is never chosen) or 20 .. 31 (second section), which the caller
// has built for the item. entry is -1 when there is no room.
struct NewItemPlace {
    int entry;
    bool stacked;
};
NewItemPlace FindPlaceForNewItem(int itemNumber);

// Moves an entry record into the store: a stackable item joins the first entry of its section that is
// empty or holds the same item with a total below 10 (main section) or 9 (second section); otherwise the
// first empty entry of the section (the discard cell included) receives a copy. Returns the entry used,
// or -1 when there is no room; the record itself is left for the caller to clear. A record that is itself
// an entry of the store never stacks onto itself.
int MoveEntryIntoInventory(const InventoryItem& record);
