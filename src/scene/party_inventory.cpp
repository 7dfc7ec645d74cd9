/*
 * Chooses cells in one fixed array by scanning upwards, so the lowest suitable index wins. The
 * lookup by item number changes nothing and leaves the write to its caller, while the move writes
 * the entry itself. Both take a count of 0 as empty, whatever the other fields hold.
 */
#include "scene/party_inventory.h"

InventoryItem ItemInventory[kInventoryEntries] = {};

namespace {

bool IsEmpty(const InventoryItem& entry) {
    return entry.field[kEntryCount] == 0;
}

} // namespace

NewItemPlace FindPlaceForNewItem(int itemNumber) {
    // Without a flag lookup the flags are 0, so the item counts as unstackable and belongs to the
    // main section.
    const int32_t flags = ItemFlagsOf != nullptr ? ItemFlagsOf(itemNumber) : 0;
    if ((flags & kItemStackable) != 0) {
        for (int i = 0; i < kInventoryEntries; ++i) {
            const InventoryItem& entry = ItemInventory[i];
            const int32_t count = entry.field[kEntryCount];
            if (entry.field[kEntryItem] == itemNumber && count >= 1 && count <= 8) {
                return {i, true};
            }
        }
    }
    const bool second = (flags & kItemSecondSection) != 0;
    const int first = second ? kInventoryMainEntries : 0;
    const int end = second ? kInventoryEntries : kInventoryDiscardEntry;
    for (int i = first; i < end; ++i) {
        if (IsEmpty(ItemInventory[i])) {
            return {i, false};
        }
    }
    return {-1, false};
}

int MoveEntryIntoInventory(const InventoryItem& record) {
    const int32_t flags = record.field[kEntryFlags];
    const int32_t count = record.field[kEntryCount];
    const bool second = (flags & kItemSecondSection) != 0;
    const int first = second ? kInventoryMainEntries : 0;
    const int end = second ? kInventoryEntries : kInventoryMainEntries;
    // A stack holds at most 9 small items or 8 large ones.
    const int32_t stackBelow = second ? 9 : 10;
    const bool stackable = (flags & kItemStackable) != 0;
    for (int i = first; i < end; ++i) {
        InventoryItem& entry = ItemInventory[i];
        if (&entry == &record) {
            continue;
        }
        // Because this test comes first, a gap ahead of a matching stack takes the copy.
        if (IsEmpty(entry)) {
            entry = record;
            return i;
        }
        // In the main section 6 + 3 = 9 joins, while 6 + 4 = 10 leaves the stack unchanged and the
        // scan continues.
        if (stackable && entry.field[kEntryItem] == record.field[kEntryItem] &&
            entry.field[kEntryCount] + count < stackBelow) {
            entry.field[kEntryCount] += count;
            return i;
        }
    }
    return -1;
}
