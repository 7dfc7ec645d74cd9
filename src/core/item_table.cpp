#include "core/item_table.h"

#include <cstdio>
#include <cstring>

#include "core/inventory_item.h"
#include "core/message_box.h"
#include "core/pseudo_rng.h"
#include "files/printable_text.h"
#include "files/text_records.h"
#include "files/unpacked_file.h"
#include "graphics/core_act.h"

std::unique_ptr<RawItemRecord[]> RawItemCollection62k;
std::unique_ptr<ItemTableEntry[]> ItemStruct12k;
CoreActClass* Item00Act = nullptr;

namespace {

constexpr int kEndOfValues = 999;
constexpr int kAttributesMark = 5;
constexpr int kLastRolledItem = 173;
constexpr int kCodeBufferSize = 64;

bool IsBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Skips white space; false at the end of the stream.
bool SkipBlanks(UnpackedFileBase* stream) {
    for (;;) {
        const int c = stream->readByte();
        if (c < 0) {
            return false;
        }
        if (!IsBlank(c)) {
            stream->setFilePointer(-1, 1);
            return true;
        }
    }
}

// Reads the next double-quoted text into out (size bytes), cutting what does not fit. Returns false when
// the text had to be cut. A text without its closing quote runs to the end of the stream.
bool ReadQuotedText(UnpackedFileBase* stream, char* out, int size) {
    int c = stream->readByte();
    while (c >= 0 && c != '"') {
        c = stream->readByte();
    }
    int stored = 0;
    bool fits = true;
    for (c = stream->readByte(); c >= 0 && c != '"'; c = stream->readByte()) {
        if (stored < size - 1) {
            out[stored++] = static_cast<char>(c);
        } else {
            fits = false;
        }
    }
    if (out != nullptr && size > 0) {
        out[stored] = '\0';
    }
    return fits;
}

// Reads the value list up to 999 (or the end of the stream). Values past the room of the record are read
// and dropped; a word that is not a number is skipped. Returns the number of values the list held.
int ReadValueList(UnpackedFileBase* stream, int32_t* values, const char* listName, int itemNumber) {
    int count = 0;
    bool reportedWord = false;
    while (SkipBlanks(stream)) {
        const int before = stream->getFilePointer();
        int32_t value = 0;
        ReadInterpolatableString(stream, "%d", &value);
        if (stream->getFilePointer() == before) {
            char word[kCodeBufferSize];
            ReadInterpolatableString(stream, "%63s", word);
            if (!reportedWord) {
                std::fprintf(stderr, "item: %s: item %d: \"%s\" in the value list is not a number; skipped\n",
                             listName, itemNumber, PrintableText(word).c_str());
                reportedWord = true;
            }
            continue;
        }
        if (value == kEndOfValues) {
            break;
        }
        if (count < kItemParameters - 1) {
            values[count] = value;
        }
        ++count;
    }
    return count;
}

// The rest of a record after its number: code string, price, texts and value list.
void ReadRecordBody(UnpackedFileBase* stream, RawItemRecord& record, const char* listName) {
    char code[kCodeBufferSize] = {};
    ReadInterpolatableString(stream, "%63s %d", code, &record.price);
    if (std::strlen(code) != kItemCodeLength) {
        WrapperMessageBoxA(code, "item00:error");
    }
    record.flags = ItemFlagWordFromCode(code);
    std::snprintf(record.iconName, sizeof record.iconName, "@%d", record.number);
    if (!ReadQuotedText(stream, record.name, kItemNameSize)) {
        std::fprintf(stderr, "item: %s: item %d: the name is longer than %d characters; cut\n", listName,
                     record.number, kItemNameSize - 1);
    }
    if (!ReadQuotedText(stream, record.description, kItemDescriptionSize)) {
        std::fprintf(stderr, "item: %s: item %d: the description is longer than %d characters; cut\n",
                     listName, record.number, kItemDescriptionSize - 1);
    }
    ReadQuotedText(stream, nullptr, 0);
    std::memset(record.parameters, 0, sizeof record.parameters);
    const int values = ReadValueList(stream, record.parameters, listName, record.number);
    if (values > kItemParameters - 1) {
        std::fprintf(stderr, "item: %s: item %d has %d values; only the first %d are kept\n", listName,
                     record.number, values, kItemParameters - 1);
    }
}

// Rolls the range held in values j and j + 1 into slot fields j + 4 (current) and j + 5 (cap), in
// hundredths. A range written high before low is taken as the single value low.
void RollRange(const int32_t* values, int j, InventoryItem& slot) {
    long long low = values[j];
    const long long high = values[j + 1] < values[j] ? values[j] : values[j + 1];
    const long long r = PseudoRng() % (high - low + 1);
    slot.field[j + 5] = static_cast<int32_t>((low + r) * 100);
    if (r != 0) {
        low += PseudoRng() % r;
    }
    slot.field[j + 4] = static_cast<int32_t>(low * 100);
}

// Whether value j starts a rolled range for an item of this category.
bool IsRolledRange(int32_t category, int j) {
    switch (category) {
    case 0x100:
    case 0x300:
        return j == 1 || j == 3;
    case 0x200:
        return j == 1 || j == 3 || j == 5 || j == 7;
    case 0x500:
        return j == 8 || j == 10;
    default:
        return false;
    }
}

int32_t TableFlagsOf(int itemNumber) {
    const ItemTableEntry* entry = ItemEntry(itemNumber);
    return entry != nullptr ? entry->flags : 0;
}

int32_t NoItemTable(int) {
    return 0;
}

} // namespace

ItemFlagsLookup ItemFlagsOf = NoItemTable;

int32_t ItemFlagWordFromCode(const char* code) {
    uint32_t flags = 0;
    for (int k = 0; k < kItemCodeLength && code[k] != '\0'; ++k) {
        const uint32_t digit = static_cast<uint32_t>(static_cast<unsigned char>(code[k])) - '0';
        flags += digit << (k <= 8 ? k : k + 2);
    }
    return static_cast<int32_t>(flags);
}

void ReadItemList(UnpackedFileBase* stream, const char* listName) {
    RawItemCollection62k = std::make_unique<RawItemRecord[]>(kRawItemRecords);
    if (stream == nullptr) {
        return;
    }
    int stored = 0;
    while (SkipBlanks(stream)) {
        int32_t number = 0;
        ReadInterpolatableString(stream, "%d", &number);
        if (number == 0) {
            break;
        }
        if (stored == kRawItemRecords) {
            std::fprintf(stderr, "item: %s: more than %d items; the list is cut before item %d\n", listName,
                         kRawItemRecords, number);
            break;
        }
        RawItemRecord& record = RawItemCollection62k[stored];
        record.number = number;
        ReadRecordBody(stream, record, listName);
        if (number < 1 || number >= kItemTableEntries) {
            std::fprintf(stderr, "item: %s: item number %d is outside 1 to %d; skipped\n", listName, number,
                         kItemTableEntries - 1);
            record = RawItemRecord{};
            continue;
        }
        ++stored;
    }
}

void BuildItemTable(const CoreActClass* icons) {
    if (RawItemCollection62k == nullptr) {
        RawItemCollection62k = std::make_unique<RawItemRecord[]>(kRawItemRecords);
    }
    if (ItemStruct12k == nullptr) {
        ItemStruct12k = std::make_unique<ItemTableEntry[]>(kItemTableEntries);
    }
    for (int i = 0; i < kRawItemRecords && RawItemCollection62k[i].number != 0; ++i) {
        const RawItemRecord& record = RawItemCollection62k[i];
        ItemTableEntry& entry = ItemStruct12k[record.number];
        entry.flags = record.flags;
        entry.icon = icons != nullptr ? icons->GetActionIndexByName(record.iconName) : -1;
        entry.price = record.price;
        entry.name = record.name;
        entry.description = record.description;
        entry.parameters = record.parameters;
    }
    ItemFlagsOf = TableFlagsOf;
}

void LoadItemTable() {
    if (Item00Act != nullptr) {
        return;
    }
    std::unique_ptr<UnpackedFileBase> list(
        UnpackedFileBase::LoadFileFromArchive("item00.txt", kResourceBufferSize));
    ReadItemList(list.get(), "item00.txt");
    list.reset();
    // Made on the first call, so it is destroyed at exit before the caches, which exist from the start.
    static const std::unique_ptr<CoreActClass> icons = std::make_unique<CoreActClass>("item00.act");
    Item00Act = icons.get();
    BuildItemTable(Item00Act);
}

const ItemTableEntry* ItemEntry(int itemNumber) {
    if (ItemStruct12k == nullptr || itemNumber < 1 || itemNumber >= kItemTableEntries) {
        return nullptr;
    }
    return &ItemStruct12k[itemNumber];
}

void FillItemSlot(int itemNumber, InventoryItem& slot) {
    if (itemNumber < 1 || itemNumber >= kItemTableEntries) {
        return;
    }
    static const ItemTableEntry kNoEntry{};
    const ItemTableEntry* found = ItemEntry(itemNumber);
    const ItemTableEntry& entry = found != nullptr ? *found : kNoEntry;
    slot = InventoryItem{};
    slot.field[0] = 1;
    slot.field[1] = itemNumber;
    slot.field[2] = entry.flags;
    slot.field[3] = entry.icon;
    if (entry.parameters == nullptr || entry.parameters[0] != kAttributesMark) {
        return;
    }
    const int32_t category = entry.flags & kItemCategoryMask;
    const bool rolls = itemNumber <= kLastRolledItem;
    for (int j = 1; j <= 14; ++j) {
        if (rolls && j < 14 && IsRolledRange(category, j)) {
            RollRange(entry.parameters, j, slot);
            ++j;
        } else {
            slot.field[j + 4] = entry.parameters[j];
        }
    }
}
