// The item table: every item a character can carry, wear, use or trade, by item number. It is read once per
// run from "item00.txt" (the list) and "item00.act" (the icons, one action "@N" per item N) when the first
// session starts, and lives until the program ends. Readers (the session, the party windows, the shops, the
// characters) use ItemStruct12k directly; new item slots are filled by FillItemSlot (the session's
// MsgFillSlot). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CoreActClass;
class UnpackedFileBase;
struct InventoryItem;

constexpr int kRawItemRecords = 300;
constexpr int kItemTableEntries = 500; // item numbers 1 .. 499; entry 0 stays unused
constexpr int kItemIconNameSize = 10;
constexpr int kItemNameSize = 42;        // 41 characters and the terminating zero
constexpr int kItemDescriptionSize = 80; // 79 characters and the terminating zero
constexpr int kItemParameters = 16;      // at most 15 values and the terminating 0
constexpr int kItemCodeLength = 19;

// Item categories: bits 8 .. 10 of the flag word.
constexpr int32_t kItemCategoryMask = 0x700;

// One record of the list, in file order.
struct RawItemRecord {
    int32_t number; // 1 .. 499; 0 ends the list
    int32_t flags;
    int32_t price;
    char iconName[kItemIconNameSize];
    char name[kItemNameSize];
    char description[kItemDescriptionSize];
    int32_t parameters[kItemParameters]; // ended by 0
};

struct ItemTableEntry {
    int32_t flags;
    int32_t icon; // action index in Item00Act, -1 when it has none
    int32_t price;
    const char* name;          // points into the raw records
    const char* description;   // points into the raw records
    const int32_t* parameters; // points into the raw records; ends with 0
};

// The raw records (kRawItemRecords, zero-filled) and the table (kItemTableEntries, all zero until filled);
// null until the first load.
extern std::unique_ptr<RawItemRecord[]> RawItemCollection62k;
extern std::unique_ptr<ItemTableEntry[]> ItemStruct12k;
// The icons; also the mark that the table has been loaded. Owned by LoadItemTable, which keeps them until
// the program ends (and releases them before the sprite caches they hold references into).
extern CoreActClass* Item00Act;

// The flag word of a code string: character k with digit value d adds d x 2^k for k = 0 .. 8 and
// d x 2^(k+2) for k = 9 .. 18, so character 8 (0 .. 7) is the category in bits 8 .. 10.
int32_t ItemFlagWordFromCode(const char* code);

// Hears each problem the list reader finds, with the stream offset it was found at (for the content tool's
// check, which turns it into a line).
using ItemListProblemSink = std::function<void(int32_t offset, const std::string& message)>;

// Reads an item list from stream into RawItemCollection62k (allocated and cleared first); listName names
// the file in diagnostics. A null stream gives an empty list. Records that do not fit the tables are cut
// or skipped with one line on standard error each ("item: LIST: message"), or one call of problems when it
// is given, which then also hears of a code that is not 19 digits instead of the message box the game
// shows for it.
// Called by LoadItemTable, the content tool's check and the tests.
void ReadItemList(UnpackedFileBase* stream, const char* listName, const ItemListProblemSink& problems = {});

// The flag word of an item number, as the item table gives it; the party's item store reads it.
// BuildItemTable installs the table's lookup; until one is installed every item reads as flags 0 (a plain
// main-section item that does not stack).
using ItemFlagsLookup = int32_t (*)(int itemNumber);
extern ItemFlagsLookup ItemFlagsOf;

// Fills ItemStruct12k from the raw records, looking the icons up in icons (none: every icon is -1), and
// makes the table the source of the party store's item flags. Called after ReadItemList.
void BuildItemTable(const CoreActClass* icons);

// Loads "item00.txt" and "item00.act" and builds the table; does nothing once Item00Act is set. Called by
// the session's constructor (CoreGameClass::LoadItemTxtAndAct).
void LoadItemTable();

// The entry of an item number, or null for a number outside 1 .. 499 or before the table exists.
const ItemTableEntry* ItemEntry(int itemNumber);

// Fills the 19 fields of a new item's slot: holds 1, the number, flags and icon, and for an item whose
// list starts with 5 its attribute values, rolling the ranges of items 1 .. 173 with PseudoRng. An item
// number below 1 or above 499 leaves the slot untouched. Called by the session for MsgFillSlot.
void FillItemSlot(int itemNumber, InventoryItem& slot);
