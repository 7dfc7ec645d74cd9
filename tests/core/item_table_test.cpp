/*
 * Checks how item list text becomes the item table and how a table entry fills an inventory slot.
 * Text goes through ReadItemList into the raw collection in file order, and BuildItemTable then
 * makes the entries that ItemEntry looks up by number. The slot tests build their list with
 * Define, call Load, and compare FillItemSlot with values worked out from the same random seed.
 * The table and the generator's seed are global, so tests reset or reseed them before relying on
 * either.
 */
#include "core/item_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/inventory_item.h"
#include "core/pseudo_rng.h"
#include "files/memory_stream.h"

namespace {

void ReadList(const std::string& text) {
    UnpackedFileMemory stream(std::vector<uint8_t>(text.begin(), text.end()));
    ReadItemList(&stream, "item00.txt");
    BuildItemTable(nullptr);
}

// Reads the list and returns what it wrote to standard error.
std::string ReadListCapturing(const std::string& text) {
    testing::internal::CaptureStderr();
    ReadList(text);
    return testing::internal::GetCapturedStderr();
}

class ItemTableTest : public testing::Test {
protected:
    // The table outlives a single test, so it is dropped on both sides; otherwise entries from one
    // list could satisfy checks on the next.
    void SetUp() override { ItemStruct12k.reset(); }
    void TearDown() override { ItemStruct12k.reset(); }
};

// Each digit is multiplied by the bit of its position. Positions 0 to 8 start at the bit of the
// same number, and positions 9 to 18 two bits higher, because the digit at position 8 goes up to 7
// and takes bits 8 to 10. So a 3 there gives 0x300, and a 1 at position 9 gives 0x800.
TEST(ItemFlagWord, CharactersMapToTheirBits) {
    struct Case {
        const char* code;
        int32_t flags;
    };
    const Case cases[] = {
        {"1100000000000000000", 3},        {"0000000030000000000", 0x300},   {"0000000001000000000", 0x800},
        {"0000000700000000000", 0x80 * 7}, {"0000000000000000001", 1 << 20}, {"0000000050000000000", 0x500},
        {"1111111171111111111", 0x1FFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemFlagWordFromCode(c.code), c.flags) << c.code;
    }
}

// A record is number, code, price, three quoted texts and values ended by 999; a quoted text may
// run over a line break. The raw collection keeps file order, so item 12 is at index 0, while
// ItemEntry goes by number. An entry in range without a record is not null but has a null name.
TEST_F(ItemTableTest, ReadsRecordsInFileOrder) {
    ReadList("12 0000000020000000000 150 \"Short sword\" \"A plain blade\nof iron.\" \"unused\" 5 3 8 999\n"
             "7 0100000000000000000 4 \"Bread\" \"Fresh\" \"\" 999\n"
             "0\n"
             "9 0000000000000000000 1 \"After the end\" \"\" \"\" 999\n");
    const ItemTableEntry* sword = ItemEntry(12);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->flags, 0x200);
    EXPECT_EQ(sword->price, 150);
    EXPECT_EQ(sword->icon, -1);
    EXPECT_STREQ(sword->name, "Short sword");
    EXPECT_STREQ(sword->description, "A plain blade\nof iron.");
    EXPECT_EQ(sword->parameters[0], 5);
    EXPECT_EQ(sword->parameters[1], 3);
    EXPECT_EQ(sword->parameters[2], 8);
    EXPECT_EQ(sword->parameters[3], 0);
    EXPECT_STREQ(RawItemCollection62k[0].iconName, "@12");
    EXPECT_EQ(ItemEntry(7)->parameters[0], 0);
    EXPECT_EQ(ItemEntry(7)->flags, 2);
    EXPECT_EQ(ItemEntry(9)->name, nullptr) << "records after the number 0 are not read";
    EXPECT_EQ(ItemFlagsOf(12), 0x200) << "the party store reads the table's flags";
}

TEST_F(ItemTableTest, LaterRecordOfTheSameNumberReplacesTheEarlier) {
    ReadList("3 0000000000000000000 1 \"First\" \"\" \"\" 999\n"
             "3 0000000000000000000 2 \"Second\" \"\" \"\" 999\n");
    EXPECT_STREQ(ItemEntry(3)->name, "Second");
    EXPECT_EQ(ItemEntry(3)->price, 2);
}

// The two characters present are still decoded, the 1 at position 1 giving flag 2, and reading
// stays in step, so the price and name after the code arrive intact.
TEST_F(ItemTableTest, CodeOfTheWrongLengthIsReportedAndTheRecordKept) {
    const std::string err = ReadListCapturing("4 01 10 \"Odd\" \"\" \"\" 999\n");
    EXPECT_NE(err.find("item00:error: 01"), std::string::npos) << err;
    ASSERT_NE(ItemEntry(4), nullptr);
    EXPECT_STREQ(ItemEntry(4)->name, "Odd");
    EXPECT_EQ(ItemEntry(4)->flags, 2);
    EXPECT_EQ(ItemEntry(4)->price, 10);
}

// The name is cut to 41 characters, the description to 79 and the values to 15, which leaves
// parameters[15] as the closing 0. The surplus must still be consumed, or item 6 would be read
// from the middle of item 5.
TEST_F(ItemTableTest, OversizedFieldsAreCutWithADiagnostic) {
    const std::string longName(60, 'n');
    const std::string longText(120, 'd');
    std::string list = "5 0000000000000000000 1 \"" + longName + "\" \"" + longText + "\" \"\"";
    for (int v = 1; v <= 20; ++v) {
        list += " " + std::to_string(v);
    }
    list += " 999\n6 0000000000000000000 2 \"Next\" \"\" \"\" 999\n";
    const std::string err = ReadListCapturing(list);
    EXPECT_NE(err.find("name is longer than 41"), std::string::npos) << err;
    EXPECT_NE(err.find("description is longer than 79"), std::string::npos) << err;
    EXPECT_NE(err.find("item 5 has 20 values"), std::string::npos) << err;
    EXPECT_EQ(std::string(ItemEntry(5)->name), std::string(41, 'n'));
    EXPECT_EQ(std::string(ItemEntry(5)->description), std::string(79, 'd'));
    for (int v = 0; v < 15; ++v) {
        EXPECT_EQ(ItemEntry(5)->parameters[v], v + 1);
    }
    EXPECT_EQ(ItemEntry(5)->parameters[15], 0) << "the list stays ended by 0";
    EXPECT_STREQ(ItemEntry(6)->name, "Next") << "reading goes on after the cut record";
}

TEST_F(ItemTableTest, NumbersOutsideTheTableAreSkipped) {
    const std::string err = ReadListCapturing("500 0000000000000000000 1 \"Big\" \"\" \"\" 999\n"
                                              "-3 0000000000000000000 1 \"Negative\" \"\" \"\" 999\n"
                                              "499 0000000000000000000 1 \"Last\" \"\" \"\" 999\n");
    EXPECT_NE(err.find("item number 500 is outside 1 to 499"), std::string::npos) << err;
    EXPECT_NE(err.find("item number -3 is outside"), std::string::npos) << err;
    EXPECT_STREQ(ItemEntry(499)->name, "Last");
    EXPECT_EQ(ItemEntry(500), nullptr);
    EXPECT_EQ(RawItemCollection62k[1].number, 0) << "skipped records take no room";
}

TEST_F(ItemTableTest, MoreThanThreeHundredRecordsAreCut) {
    std::string list;
    for (int n = 1; n <= 320; ++n) {
        // The price repeats the number, so a lookup shows that it found the right record.
        list += std::to_string(n) + " 0000000000000000000 " + std::to_string(n) + " \"x\" \"\" \"\" 999\n";
    }
    const std::string err = ReadListCapturing(list);
    EXPECT_NE(err.find("more than 300 items; the list is cut before item 301"), std::string::npos) << err;
    EXPECT_EQ(ItemEntry(300)->price, 300);
    EXPECT_EQ(ItemEntry(301)->name, nullptr);
}

TEST_F(ItemTableTest, UnendedInputStopsAtTheEndOfTheStream) {
    struct Case {
        const char* text;
        int price;
    };
    const Case cases[] = {
        {"8 0000000000000000000 5 \"Open", 5},
        {"8 0000000000000000000 5 \"Name\" \"Text\" \"\" 5 1 2", 5},
        {"8", 0},
    };
    for (const Case& c : cases) {
        // Without the reset, the price 5 of an earlier case could hide that the bare "8" gives 0.
        ItemStruct12k.reset();
        testing::internal::CaptureStderr();
        ReadList(c.text);
        testing::internal::GetCapturedStderr();
        ASSERT_NE(ItemEntry(8), nullptr) << c.text;
        EXPECT_EQ(ItemEntry(8)->price, c.price) << c.text;
    }
    EXPECT_EQ(ItemEntry(8)->parameters[1], 0);
}

TEST_F(ItemTableTest, NonNumberInTheValueListIsSkipped) {
    ReadListCapturing("8 0000000000000000000 5 \"N\" \"T\" \"\" 5 x 2 999\n");
    EXPECT_EQ(ItemEntry(8)->parameters[0], 5);
    // The skipped word takes no place, so the 2 moves up to index 1.
    EXPECT_EQ(ItemEntry(8)->parameters[1], 2);
}

TEST_F(ItemTableTest, MissingListGivesAnEmptyTable) {
    ReadItemList(nullptr, "item00.txt");
    BuildItemTable(nullptr);
    for (int n = 1; n < kItemTableEntries; ++n) {
        ASSERT_EQ(ItemEntry(n)->name, nullptr);
    }
}

// Filling slots: the category decides which values are rolled ranges, the item number whether they are.
class FillSlotTest : public ItemTableTest {
protected:
    // Only adds to the text; nothing reaches the table until Load, so define every item first.
    void Define(int number, const char* code, const std::string& values) {
        list += std::to_string(number) + " " + code + " 1 \"item\" \"\" \"\" " + values + " 999\n";
    }
    void Load() { ReadList(list); }
    std::string list;
};

// What the roll of one range gives with the generator seeded as in the test.
std::pair<int, int> RollRange(int low, int high) {
    // Repeats the expected roll, draw for draw. For 2 to 6, a first draw giving r = 3 sets the cap
    // to 500, and a second giving 1 sets the current value to 300. The second draw is taken modulo
    // r, so it is skipped when r is 0 and otherwise keeps the current value below the cap.
    const int r = PseudoRng() % (high - low + 1);
    const int cap = (low + r) * 100;
    if (r != 0) {
        low += PseudoRng() % r;
    }
    return {low * 100, cap};
}

TEST_F(FillSlotTest, ItemWithoutAttributesGetsOnlyItsHeader) {
    Define(20, "0100000000000000000", "4 9 9");
    Define(21, "0000000000000000000", "");
    Load();
    for (int item : {20, 21}) {
        InventoryItem slot;
        // Starting from 77 shows that the fill clears the unused fields itself instead of relying
        // on an empty slot.
        std::fill(std::begin(slot.field), std::end(slot.field), 77);
        FillItemSlot(item, slot);
        EXPECT_EQ(slot.field[0], 1);
        EXPECT_EQ(slot.field[1], item);
        EXPECT_EQ(slot.field[2], ItemEntry(item)->flags);
        EXPECT_EQ(slot.field[3], -1);
        for (int f = 4; f < 19; ++f) {
            EXPECT_EQ(slot.field[f], 0) << "item " << item << " field " << f;
        }
    }
}

TEST_F(FillSlotTest, NumbersOutsideTheTableLeaveTheSlotUntouched) {
    Load();
    for (int item : {0, -4, 500}) {
        InventoryItem slot;
        std::fill(std::begin(slot.field), std::end(slot.field), 77);
        FillItemSlot(item, slot);
        for (int32_t f : slot.field) {
            EXPECT_EQ(f, 77) << item;
        }
    }
}

// The digit at position 8 of the code is the category: 2 rolls four ranges, 1 and 3 roll two, 5
// rolls two others and 4 none. Item 174 has the same code as 173 but gets its values unrolled.
// Value j goes to field j + 4, so the range in values 1 and 2 fills fields 5 and 6. Unrolled
// values are copied as written, rolled ones are times 100.
TEST_F(FillSlotTest, RangesAreRolledByCategoryUpToItem173) {
    const std::string values = "5 2 6 10 14 3 3 8 12 15 4 20 21 30";
    struct Case {
        int item;
        const char* code;
        std::vector<int> rolledJ; // values j and j + 1 form a range
    };
    const Case cases[] = {
        {173, "0000000020000000000", {1, 3, 5, 7}}, {174, "0000000020000000000", {}},
        {30, "0000000010000000000", {1, 3}},        {31, "0000000030000000000", {1, 3}},
        {32, "0000000050000000000", {8, 10}},       {33, "0000000040000000000", {}},
        {1, "0000000050000000000", {8, 10}},
    };
    for (const Case& c : cases) {
        Define(c.item, c.code, values);
    }
    Load();
    const int parameters[15] = {5, 2, 6, 10, 14, 3, 3, 8, 12, 15, 4, 20, 21, 30, 0};
    for (const Case& c : cases) {
        SetRngSeed(1234);
        std::vector<int> expected(19, 0);
        for (int j = 1; j <= 14; ++j) {
            expected[j + 4] = parameters[j];
        }
        // The ranges draw from one sequence, so they must be rolled here in the same order as in
        // FillItemSlot.
        for (int j : c.rolledJ) {
            const auto [current, cap] = RollRange(parameters[j], parameters[j + 1]);
            expected[j + 4] = current;
            expected[j + 5] = cap;
        }
        const int32_t seedAfter = RngSeed;
        SetRngSeed(1234);
        InventoryItem slot{};
        FillItemSlot(c.item, slot);
        for (int f = 5; f < 19; ++f) {
            EXPECT_EQ(slot.field[f], expected[f]) << "item " << c.item << " field " << f;
        }
        EXPECT_EQ(RngSeed, seedAfter) << "item " << c.item << " draws as many numbers as its ranges need";
    }
}

TEST_F(FillSlotTest, RolledValuesStayWithinTheRange) {
    Define(40, "0000000020000000000", "5 2 6 10 14 3 3 8 12");
    Load();
    for (int seed = 0; seed < 200; ++seed) {
        SetRngSeed(seed);
        InventoryItem slot{};
        FillItemSlot(40, slot);
        const int lows[] = {2, 10, 3, 8};
        const int highs[] = {6, 14, 3, 12};
        for (int range = 0; range < 4; ++range) {
            const int current = slot.field[5 + 2 * range];
            const int cap = slot.field[6 + 2 * range];
            EXPECT_EQ(current % 100, 0);
            EXPECT_GE(current, lows[range] * 100);
            EXPECT_LE(cap, highs[range] * 100);
            EXPECT_LE(current, cap);
            // The two are equal only when the first draw adds nothing, as it must for the range 3
            // to 3.
            if (cap > lows[range] * 100) {
                EXPECT_LT(current, cap) << "the current value stays below a cap above low";
            }
        }
    }
}

// A range of one value makes the first draw modulo 1, which gives 0, so no second draw follows.
// Two such ranges use two numbers, which the seed comparison confirms.
TEST_F(FillSlotTest, EqualBoundsGiveTheBoundAndUseOneNumber) {
    Define(41, "0000000010000000000", "5 7 7 4 4");
    Load();
    SetRngSeed(99);
    PseudoRng();
    PseudoRng();
    const int32_t afterTwo = RngSeed;
    SetRngSeed(99);
    InventoryItem slot{};
    FillItemSlot(41, slot);
    EXPECT_EQ(slot.field[5], 700);
    EXPECT_EQ(slot.field[6], 700);
    EXPECT_EQ(slot.field[7], 400);
    EXPECT_EQ(slot.field[8], 400);
    EXPECT_EQ(RngSeed, afterTwo);
}

// For 9 and 8 the size high - low + 1 is 0, which cannot be a divisor; for 3 and 1 it is -1. In
// both cases the first bound is used for the current value and the cap.
TEST_F(FillSlotTest, RangeWrittenHighBeforeLowDoesNotDivideByZero) {
    Define(42, "0000000010000000000", "5 9 8 3 1");
    Load();
    InventoryItem slot{};
    FillItemSlot(42, slot);
    EXPECT_EQ(slot.field[5], 900);
    EXPECT_EQ(slot.field[6], 900);
    EXPECT_EQ(slot.field[7], 300);
    EXPECT_EQ(slot.field[8], 300);
}

} // namespace
