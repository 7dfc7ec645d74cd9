/*
 * Checks where SceneHandler puts items in the global ItemInventory: a main section of entries 0 to
 * 18 with the discard cell at 19, and a second section of entries 20 to 31. Items arrive by
 * MsgPutItem as a bare item number or by MsgAddToInventory as a whole record. A bare item is
 * stacked, or the attached session is asked with MsgFillSlot to build a new entry; when there is
 * no room, the selected object gets MsgDropItem. Recorder plays both receivers, so the tests read
 * the outcome from its messages and from the store.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "scene/messages.h"
#include "scene/party_inventory.h"
#include "scene/scene_handler.h"

namespace {

constexpr int kPlainItem = 10; // main section, does not stack
constexpr int kPotion = 11;    // main section, stacks
constexpr int kShield = 12;    // second section, does not stack
constexpr int kArrows = 13;    // second section, stacks

// Installed through ItemFlagsOf in SetUp, so the tests do not depend on real item data.
int32_t TestItemFlags(int item) {
    switch (item) {
    case kPotion:
        return kItemStackable;
    case kShield:
        return kItemSecondSection;
    case kArrows:
        return kItemSecondSection | kItemStackable;
    default:
        return 0;
    }
}

struct Message {
    int code;
    long long p1;
    long long p2;
};

// It builds nothing: after MsgFillSlot the entry it was asked to fill is still empty.
class Recorder : public GameWindowBase {
public:
    void primarySwitchSingleParam(int code, long long p1, long long p2) override {
        received.push_back({code, p1, p2});
    }
    std::vector<Message> received;
};

// A count of 0 marks an empty entry, so count must be above 0 for the entry to be taken.
InventoryItem Entry(int count, int item) {
    InventoryItem entry{};
    entry.field[kEntryCount] = count;
    entry.field[kEntryItem] = item;
    entry.field[kEntryFlags] = TestItemFlags(item);
    entry.field[5] = 77; // an attribute value that must travel with the entry
    return entry;
}

class PartyInventory : public testing::Test {
protected:
    void SetUp() override {
        ItemFlagsOf = TestItemFlags;
        for (InventoryItem& entry : ItemInventory) {
            entry = InventoryItem{};
        }
        scene.primarySwitchSingleParam(MsgAttach, reinterpret_cast<long long>(&session), 0);
    }
    void TearDown() override {
        for (InventoryItem& entry : ItemInventory) {
            entry = InventoryItem{};
        }
    }
    void FillRange(int first, int end, int item, int count = 1) {
        for (int i = first; i < end; ++i) {
            ItemInventory[i] = Entry(count, item);
        }
    }
    void Put(int item) { scene.primarySwitchSingleParam(MsgPutItem, item, 0); }
    // The scene works on the caller's record and sets its count to 0 once the item has been stored
    // or dropped.
    void Add(InventoryItem& record) {
        scene.primarySwitchSingleParam(MsgAddToInventory, reinterpret_cast<long long>(&record), 0);
    }

    // The recorders are declared before scene, so they are destroyed after it and the addresses it
    // was given stay valid for its whole life.
    Recorder session;
    Recorder selected;
    SceneHandler scene;
};

TEST_F(PartyInventory, PutItemStacksOnlyBelowNine) {
    ItemInventory[4] = Entry(9, kPotion);
    ItemInventory[6] = Entry(8, kPotion);
    // Entry 4 is full and is passed over; entry 6 goes from 8 to 9.
    Put(kPotion);
    EXPECT_EQ(ItemInventory[4].field[kEntryCount], 9);
    EXPECT_EQ(ItemInventory[6].field[kEntryCount], 9);
    EXPECT_TRUE(session.received.empty()); // stacking builds no entry

    Put(kPotion); // both full now: a new entry
    ASSERT_EQ(session.received.size(), 1u);
    EXPECT_EQ(session.received[0].code, MsgFillSlot);
    EXPECT_EQ(session.received[0].p1, kPotion);
    EXPECT_EQ(session.received[0].p2, reinterpret_cast<long long>(&ItemInventory[0]));
}

TEST_F(PartyInventory, PutItemStacksOntoSecondSectionEntriesToo) {
    ItemInventory[25] = Entry(3, kPotion); // wherever the item lies
    Put(kPotion);
    EXPECT_EQ(ItemInventory[25].field[kEntryCount], 4);
}

struct PlaceCase {
    int item;
    int filledFirst, filledEnd; // entries already taken
    int expectedEntry;          // -1: dropped
};

std::ostream& operator<<(std::ostream& out, const PlaceCase& c) {
    return out << "item " << c.item << " with entries " << c.filledFirst << " to " << c.filledEnd - 1
               << " taken";
}

class NewItemPlaces : public PartyInventory, public testing::WithParamInterface<PlaceCase> {};

TEST_P(NewItemPlaces, NewItemGoesToTheFirstFreeEntryOfItsSectionOrIsDropped) {
    const PlaceCase c = GetParam();
    // The plain item does not stack, so no case here can be settled by adding to an entry that is
    // already taken.
    FillRange(c.filledFirst, c.filledEnd, kPlainItem);
    scene.AddToSelection(&selected);
    Put(c.item);
    if (c.expectedEntry < 0) {
        EXPECT_TRUE(session.received.empty());
        ASSERT_EQ(selected.received.size(), 1u);
        EXPECT_EQ(selected.received[0].code, MsgDropItem);
        EXPECT_EQ(selected.received[0].p1, c.item);
        return;
    }
    ASSERT_EQ(session.received.size(), 1u);
    EXPECT_EQ(session.received[0].p2, reinterpret_cast<long long>(&ItemInventory[c.expectedEntry]));
    EXPECT_TRUE(selected.received.empty());
}

// Entry 18 is the last one open to a main item: with 0 to 18 taken, entry 19 is empty and the item
// is still dropped. In the same way shields and arrows are dropped when 20 to 31 are taken, though
// the whole main section is free.
INSTANTIATE_TEST_SUITE_P(Scene, NewItemPlaces,
                         testing::Values(PlaceCase{kPlainItem, 0, 0, 0}, PlaceCase{kPlainItem, 0, 5, 5},
                                         PlaceCase{kPlainItem, 0, 18, 18},
                                         PlaceCase{kPlainItem, 0, 19, -1}, // never the discard cell
                                         PlaceCase{kPotion, 0, 19, -1}, PlaceCase{kShield, 0, 20, 20},
                                         PlaceCase{kShield, 0, 31, 31}, PlaceCase{kArrows, 20, 32, -1},
                                         PlaceCase{kShield, 20, 32, -1}));

TEST_F(PartyInventory, FullStoreWithNothingSelectedLosesNothingElse) {
    FillRange(0, 19, kPlainItem);
    Put(kPlainItem);
    EXPECT_TRUE(session.received.empty());
    EXPECT_EQ(ItemInventory[19].field[kEntryCount], 0);
}

struct StackCase {
    int item;
    int heldEntry, heldCount, addCount;
    int expectedEntry; // where the record lands
    int expectedCount;
};

std::ostream& operator<<(std::ostream& out, const StackCase& c) {
    return out << "item " << c.item << ": " << c.heldCount << " held in entry " << c.heldEntry << ", "
               << c.addCount << " added";
}

class EntryStacking : public PartyInventory, public testing::WithParamInterface<StackCase> {};

TEST_P(EntryStacking, AddToInventoryStacksUpToNineOrEight) {
    const StackCase c = GetParam();
    ItemInventory[c.heldEntry] = Entry(c.heldCount, c.item);
    // Takes the entries before the held stack, so the first free one comes right after it: a stack
    // in 22 has 20 and 21 taken, and a record that does not fit lands in 23.
    FillRange(c.heldEntry >= kInventoryMainEntries ? kInventoryMainEntries : 0, c.heldEntry, kPlainItem);
    InventoryItem record = Entry(c.addCount, c.item);
    Add(record);
    EXPECT_EQ(record.field[kEntryCount], 0);
    EXPECT_EQ(ItemInventory[c.expectedEntry].field[kEntryCount], c.expectedCount);
    EXPECT_EQ(ItemInventory[c.expectedEntry].field[kEntryItem], c.item);
    EXPECT_EQ(ItemInventory[c.expectedEntry].field[5], 77);
}

// The entries of the section before the held stack are taken by another item.
INSTANTIATE_TEST_SUITE_P(Scene, EntryStacking,
                         testing::Values(StackCase{kPotion, 3, 7, 2, 3, 9},   // main: total 9 fits
                                         StackCase{kPotion, 3, 8, 2, 4, 2},   // total 10: next empty
                                         StackCase{kArrows, 22, 6, 2, 22, 8}, // second: total 8 fits
                                         StackCase{kArrows, 22, 7, 2, 23, 2}, // total 9: next empty
                                         StackCase{kShield, 22, 1, 1, 23, 1}, // no stacking
                                         StackCase{kPlainItem, 3, 1, 1, 4, 1}));

TEST_F(PartyInventory, AddToInventoryMayFillTheDiscardCell) {
    FillRange(0, 19, kPlainItem);
    InventoryItem record = Entry(1, kPlainItem);
    // With the same 19 entries taken, MsgPutItem does not use entry 19; a whole record may go
    // there.
    Add(record);
    EXPECT_EQ(ItemInventory[19].field[kEntryCount], 1);
    EXPECT_EQ(record.field[kEntryCount], 0);
}

TEST_F(PartyInventory, AddToAFullSectionDropsOrKeepsTheRecord) {
    FillRange(20, 32, kShield);
    InventoryItem record = Entry(1, kShield);
    Add(record); // nobody selected: the record keeps its item
    EXPECT_EQ(record.field[kEntryCount], 1);

    scene.AddToSelection(&selected);
    // The count is still 1 from the refused call, so the same record can be offered again; this
    // time the drop empties it.
    Add(record);
    EXPECT_EQ(record.field[kEntryCount], 0);
    ASSERT_EQ(selected.received.size(), 1u);
    EXPECT_EQ(selected.received[0].code, MsgDropItem);
    EXPECT_EQ(selected.received[0].p1, kShield);
}

TEST_F(PartyInventory, EntryOfTheStoreItselfNeverStacksOntoItself) {
    ItemInventory[0] = Entry(1, kPlainItem);
    ItemInventory[2] = Entry(4, kPotion);
    // The record is entry 2 of the store, and 4 + 4 would fit under the limit of 9, so a search
    // that matched the record with itself would double the stack and then clear it. It moves to
    // entry 1 instead, the first free one.
    Add(ItemInventory[2]);
    EXPECT_EQ(ItemInventory[1].field[kEntryCount], 4);
    EXPECT_EQ(ItemInventory[1].field[kEntryItem], kPotion);
    EXPECT_EQ(ItemInventory[2].field[kEntryCount], 0);
}

} // namespace
