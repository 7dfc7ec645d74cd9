/*
 * Checks reading little-endian numbers from a byte buffer, at a given offset and through a moving
 * cursor. Both are held to one rule: a read that does not fit reports false, leaves its output
 * untouched and, for the cursor, does not move. The last test feeds the cursor from the appending
 * writers, so the two sides must agree on byte order.
 */
#include "files/byte_reader.h"
#include "files/little_endian.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::vector<uint8_t> kBytes = {0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0x01};

TEST(ByteReader, ReadsAtAnOffsetOnlyWhereTheWholeNumberLies) {
    struct Case {
        size_t at;
        bool has16;
        uint16_t value16;
        bool has32;
        uint32_t value32;
    };
    // The buffer holds 9 bytes, so the last offset with a 16-bit number is 7 and with a 32-bit
    // number 5. At SIZE_MAX - 1, adding 2 wraps to 0, so a bounds test written as offset plus
    // width would wrongly pass.
    const Case cases[] = {
        {0, true, 0x1234, true, 0xFFFE1234u},
        {2, true, 0xFFFE, true, 0x5678FFFEu},
        {5, true, 0x3456, true, 0x01123456u},
        {6, true, 0x1234, false, 0},
        {7, true, 0x0112, false, 0},
        {8, false, 0, false, 0},
        {9, false, 0, false, 0},
        {SIZE_MAX - 1, false, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // Fill patterns that match no expected value show whether a failed read wrote to its
        // output.
        uint16_t value16 = 0xAAAA;
        uint32_t value32 = 0xBBBBBBBBu;
        EXPECT_EQ(ReadU16At(kBytes, c.at, value16), c.has16);
        EXPECT_EQ(ReadU32At(kBytes, c.at, value32), c.has32);
        EXPECT_EQ(value16, c.has16 ? c.value16 : 0xAAAA);
        EXPECT_EQ(value32, c.has32 ? c.value32 : 0xBBBBBBBBu);
    }
}

TEST(ByteReader, CursorTakesWholeValuesAndStopsWithoutMovingAtTheEnd) {
    ByteReader reader(kBytes);
    int small = 0;
    ASSERT_TRUE(reader.Int16(small));
    EXPECT_EQ(small, 0x1234);
    ASSERT_TRUE(reader.Int16(small));
    EXPECT_EQ(small, -2); // signed, widened
    int32_t wide = 0;
    ASSERT_TRUE(reader.Int32(wide));
    EXPECT_EQ(wide, 0x12345678);
    EXPECT_EQ(reader.Position(), 8u);
    EXPECT_TRUE(reader.Has(1));
    EXPECT_FALSE(reader.Has(2));
    uint16_t word = 7;
    // One byte is left at position 8, too few for a word, so neither the output nor the position
    // may change.
    EXPECT_FALSE(reader.U16(word));
    EXPECT_EQ(word, 7);
    EXPECT_EQ(reader.Position(), 8u);
    std::span<const uint8_t> rest;
    EXPECT_FALSE(reader.Bytes(2, rest));
    ASSERT_TRUE(reader.Bytes(1, rest));
    EXPECT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0], 0x01);
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_FALSE(reader.Skip(1));
    EXPECT_TRUE(reader.Skip(0));
}

TEST(ByteReader, ReadsBackWhatTheWritersWrite) {
    const uint32_t values[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF, 0x12345678u, 0x80000000u, 0xFFFFFFFFu};
    std::vector<uint8_t> bytes;
    for (uint32_t value : values) {
        // Each value takes 2 + 4 bytes, so the 32-bit numbers start at 2, 8, 14 and so on, and
        // some are not aligned to four.
        PutU16(bytes, value & 0xFFFF);
        PutU32(bytes, value);
    }
    ByteReader reader(bytes);
    for (uint32_t value : values) {
        uint16_t low = 0;
        uint32_t whole = 0;
        ASSERT_TRUE(reader.U16(low));
        ASSERT_TRUE(reader.U32(whole));
        EXPECT_EQ(low, value & 0xFFFF);
        EXPECT_EQ(whole, value);
    }
    EXPECT_EQ(reader.Remaining(), 0u);
}

} // namespace
