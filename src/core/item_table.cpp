/*
 * Parses a text list of items into raw records, indexes them by item number and makes inventory
 * slots from them. ReadItemList fills the raw array, BuildItemTable points table entries into it
 * and installs the flags lookup, and FillItemSlot copies or rolls an entry's values. The entries
 * borrow their texts and values, so the raw array must outlive their use and a newly read list
 * needs a new build. Most faulty input is reported, then cut or skipped, so reading can go on.
 */
#include "core/item_table.h"

#include <cstdio>
#include <cstring>
#include <string>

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

// Where the reader's diagnostics go: "item: LIST: message" on standard error, or the check's problem sink
// with the offset the reader stands at.
struct ItemListReport {
    UnpackedFileBase* stream;
    const char* listName;
    const ItemListProblemSink* sink;

    // Both tests are needed: ReadItemList passes the address of its sink even when that function
    // is empty.
    bool Checking() const { return sink != nullptr && *sink; }

    void operator()(const std::string& message) const { At(stream->getFilePointer(), message); }
    void At(int32_t offset, const std::string& message) const {
        if (Checking()) {
            (*sink)(offset, message);
        } else {
            std::fprintf(stderr, "item: %s: %s\n", listName, message.c_str());
        }
    }
};

std::string ItemLabel(int itemNumber) {
    return "item " + std::to_string(itemNumber);
}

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
            // Steps back over the character just read, so the caller's next read starts with it.
            stream->setFilePointer(-1, 1);
            return true;
        }
    }
}

// Reads the next double-quoted text into out (size bytes), cutting what does not fit. Returns false when
// the text had to be cut. A text without its closing quote runs to the end of the stream; *closed tells.
bool ReadQuotedText(UnpackedFileBase* stream, char* out, int size, bool* closed) {
    int c = stream->readByte();
    while (c >= 0 && c != '"') {
        c = stream->readByte();
    }
    int stored = 0;
    bool fits = true;
    // Text that does not fit is still consumed up to the closing quote, which leaves the stream at
    // the next field. With a null out and size 0 nothing is stored, so the call merely skips a
    // text.
    for (c = stream->readByte(); c >= 0 && c != '"'; c = stream->readByte()) {
        if (stored < size - 1) {
            out[stored++] = static_cast<char>(c);
        } else {
            fits = false;
        }
    }
    *closed = c == '"';
    if (out != nullptr && size > 0) {
        out[stored] = '\0';
    }
    return fits;
}

// Reads the value list up to 999 (or the end of the stream). Values past the room of the record are read
// and dropped; a word that is not a number is skipped. Returns the number of values the list held.
int ReadValueList(UnpackedFileBase* stream, int32_t* values, const ItemListReport& report, int itemNumber) {
    int count = 0;
    bool reportedWord = false;
    while (SkipBlanks(stream)) {
        const int before = stream->getFilePointer();
        int32_t value = 0;
        ReadInterpolatableString(stream, "%d", &value);
        // An unmoved stream position is the sign that no number was read. The word is then
        // consumed, since otherwise the loop would meet it again forever; only the first such word
        // of an item is reported.
        if (stream->getFilePointer() == before) {
            char word[kCodeBufferSize];
            ReadInterpolatableString(stream, "%63s", word);
            if (!reportedWord) {
                report(ItemLabel(itemNumber) + ": \"" + PrintableText(word) +
                       "\" in the value list is not a number; skipped");
                reportedWord = true;
            }
            continue;
        }
        if (value == kEndOfValues) {
            break;
        }
        // The last element is never written, so it keeps the 0 that ends the list. Surplus values
        // are still counted, which lets the caller report the true total.
        if (count < kItemParameters - 1) {
            values[count] = value;
        }
        ++count;
    }
    return count;
}

// The rest of a record after its number: code string, price, texts and value list.
void ReadRecordBody(UnpackedFileBase* stream, RawItemRecord& record, const ItemListReport& report) {
    char code[kCodeBufferSize] = {};
    ReadInterpolatableString(stream, "%63s %d", code, &record.price);
    // A code of the wrong length is reported but still used; the flag word then comes from the
    // characters present, 19 at most.
    if (std::strlen(code) != kItemCodeLength) {
        if (report.Checking()) {
            report(ItemLabel(record.number) + ": the code \"" + PrintableText(code) + "\" is not " +
                   std::to_string(kItemCodeLength) + " digits");
        } else {
            WrapperMessageBoxA(code, "item00:error");
        }
    }
    record.flags = ItemFlagWordFromCode(code);
    std::snprintf(record.iconName, sizeof record.iconName, "@%d", record.number);
    bool closed = true;
    // Remembers where the current text begins, so that a missing closing quote is reported there
    // and not at the end of the stream, where the search for it stopped.
    int32_t textStart = stream->getFilePointer();
    if (!ReadQuotedText(stream, record.name, kItemNameSize, &closed)) {
        report(ItemLabel(record.number) + ": the name is longer than " + std::to_string(kItemNameSize - 1) +
               " characters; cut");
    }
    if (closed) {
        textStart = stream->getFilePointer();
        if (!ReadQuotedText(stream, record.description, kItemDescriptionSize, &closed)) {
            report(ItemLabel(record.number) + ": the description is longer than " +
                   std::to_string(kItemDescriptionSize - 1) + " characters; cut");
        }
    }
    if (closed) {
        textStart = stream->getFilePointer();
        // Each record has a third quoted text, which is passed over without being kept. It must be
        // consumed before the value list can be read.
        ReadQuotedText(stream, nullptr, 0, &closed);
    }
    if (!closed) {
        report.At(textStart,
                  ItemLabel(record.number) + ": a text is not closed by a double quote; the list ends there");
    }
    // ReadValueList writes no terminator of its own; the zeros set here end the list.
    std::memset(record.parameters, 0, sizeof record.parameters);
    const int values = ReadValueList(stream, record.parameters, report, record.number);
    if (values > kItemParameters - 1) {
        report(ItemLabel(record.number) + " has " + std::to_string(values) + " values; only the first " +
               std::to_string(kItemParameters - 1) + " are kept");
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

// Stands in until the table is built, so ItemFlagsOf can be called without a null check.
int32_t NoItemTable(int) {
    return 0;
}

} // namespace

ItemFlagsLookup ItemFlagsOf = NoItemTable;

int32_t ItemFlagWordFromCode(const char* code) {
    uint32_t flags = 0;
    for (int k = 0; k < kItemCodeLength && code[k] != '\0'; ++k) {
        const uint32_t digit = static_cast<uint32_t>(static_cast<unsigned char>(code[k])) - '0';
        // Character 8 needs three bits, hence the gap of two after it: a 5 there adds 0x500, and a
        // 1 in character 9 adds 0x800. Digits are added, not masked, so a larger digit elsewhere
        // carries into the neighbouring bits.
        flags += digit << (k <= 8 ? k : k + 2);
    }
    return static_cast<int32_t>(flags);
}

void ReadItemList(UnpackedFileBase* stream, const char* listName, const ItemListProblemSink& problems) {
    RawItemCollection62k = std::make_unique<RawItemRecord[]>(kRawItemRecords);
    if (stream == nullptr) {
        return;
    }
    const ItemListReport report{stream, listName, &problems};
    int stored = 0;
    while (SkipBlanks(stream)) {
        const int32_t start = stream->getFilePointer();
        int32_t number = 0;
        ReadInterpolatableString(stream, "%d", &number);
        // A written 0 moves the stream and ends the list silently. If the stream did not move,
        // number still has its initial 0 because a word stood there, and that is reported.
        if (number == 0) {
            if (stream->getFilePointer() == start) {
                char word[kCodeBufferSize];
                ReadInterpolatableString(stream, "%63s", word);
                report.At(start, "\"" + PrintableText(word) + "\" is no item number; the list ends here");
            }
            break;
        }
        // Checked only after a further number is read, so a list of exactly 300 records closed by
        // 0 gives no message.
        if (stored == kRawItemRecords) {
            report("more than " + std::to_string(kRawItemRecords) + " items; the list is cut before item " +
                   std::to_string(number));
            break;
        }
        RawItemRecord& record = RawItemCollection62k[stored];
        record.number = number;
        // The body is read before the number is checked, so that the stream stands at the next
        // record even when this one is dropped.
        ReadRecordBody(stream, record, report);
        if (number < 1 || number >= kItemTableEntries) {
            report.At(start, "item number " + std::to_string(number) + " is outside 1 to " +
                                 std::to_string(kItemTableEntries - 1) + "; skipped");
            // Clearing the record frees its place for the next one, and keeps the 0 that marks the
            // end if none follows.
            record = RawItemRecord{};
            continue;
        }
        // Both records stay in the array; the later one wins because BuildItemTable goes through
        // them in file order and overwrites the entry.
        for (int i = 0; i < stored; ++i) {
            if (RawItemCollection62k[i].number == number) {
                report.At(start, ItemLabel(number) + " is listed twice; the later record is the one used");
                break;
            }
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
        // The number needs no check here, because ReadItemList keeps only records numbered 1 to
        // 499.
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

// A number in range that the list never mentioned still gives an entry, zero-filled with null
// pointers, so callers must test parameters before reading it.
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
    // Before the table exists the slot is still filled, with the number and with flags and icon 0.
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
        // For category 0x100, j = 1 rolls fields 5 and 6, j = 3 rolls fields 7 and 8, and values 5
        // to 14 are copied unscaled to fields 9 to 18. The extra step of j keeps the high end from
        // overwriting the cap.
        if (rolls && j < 14 && IsRolledRange(category, j)) {
            RollRange(entry.parameters, j, slot);
            ++j;
        } else {
            slot.field[j + 4] = entry.parameters[j];
        }
    }
}
