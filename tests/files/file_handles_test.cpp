// The numbered handle table: lowest free number first, a second block when the first is full, and -1 for
// anything that is not an open handle. Other tests keep archives open, so numbers are compared relatively.
#include "files_fixtures.h"

#include "files/file_handles.h"

#include <gtest/gtest.h>

namespace {

// The path is relative, so it resolves in the ScratchDirectory that each test creates first.
int32_t Open(const char* path) {
    return OpenFileWithFlags(path, kOpenBinaryReadOnly, kShareDenyNone);
}

TEST(FileHandles, NumbersAreReusedLowestFirst) {
    ScratchDirectory scratch;
    scratch.Write("a.bin", Bytes("a"));
    int32_t first = Open("a.bin");
    int32_t second = Open("a.bin");
    int32_t third = Open("a.bin");
    ASSERT_GE(first, 0);
    EXPECT_GT(second, first);
    EXPECT_GT(third, second);
    // Closing the second before the first matters: a table that reissued the number released
    // longest ago would return second at the next open, not first.
    EXPECT_EQ(WrapperCloseFileHandle(static_cast<unsigned>(second)), 0);
    EXPECT_EQ(WrapperCloseFileHandle(static_cast<unsigned>(first)), 0);
    EXPECT_EQ(Open("a.bin"), first);
    EXPECT_EQ(Open("a.bin"), second);
    for (int32_t h : {first, second, third}) {
        EXPECT_EQ(WrapperCloseFileHandle(static_cast<unsigned>(h)), 0);
        EXPECT_EQ(WrapperCloseFileHandle(static_cast<unsigned>(h)), -1) << "closing twice";
    }
}

TEST(FileHandles, AFullBlockBringsTheNextOne) {
    ScratchDirectory scratch;
    scratch.Write("b.bin", Bytes("b"));
    std::vector<int32_t> open;
    // uNumber is the count of slots in the table, so it is also the number the first slot of the
    // next block will get.
    int32_t before = uNumber;
    // Fill every existing slot, then one more.
    for (;;) {
        int32_t h = Open("b.bin");
        ASSERT_GE(h, 0);
        open.push_back(h);
        // Growth shows as a change in uNumber. Handles left open by other tests merely shorten the
        // loop, because nothing here assumes how many slots were free at the start.
        if (uNumber != before) {
            EXPECT_EQ(h, before) << "the first slot of the new block";
            EXPECT_EQ(uNumber, before + kFileHandleBlockSlots);
            break;
        }
        // Bounds the loop in case the table hands out numbers without uNumber ever changing.
        ASSERT_LT(open.size(), 2048u);
    }
    for (int32_t h : open) {
        EXPECT_EQ(WrapperCloseFileHandle(static_cast<unsigned>(h)), 0);
    }
}

TEST(FileHandles, AFailedOpenLeavesNoSlotOpen) {
    ScratchDirectory scratch;
    scratch.Write("c.bin", Bytes("c"));
    // Opening and closing a good file first reveals the lowest free number, which is the slot a
    // failing open would take.
    int32_t probe = Open("c.bin");
    ASSERT_GE(probe, 0);
    WrapperCloseFileHandle(static_cast<unsigned>(probe));
    EXPECT_EQ(Open("missing.bin"), -1);
    EXPECT_EQ(Open("."), -1) << "a directory is not a file";
    // Had either failed open kept its slot, this number would still hold a handle, or the next
    // successful open would get a higher one.
    EXPECT_EQ(GetIndexedFileHandle(static_cast<unsigned>(probe)), INVALID_HANDLE_VALUE);
    int32_t again = Open("c.bin");
    EXPECT_EQ(again, probe);
    WrapperCloseFileHandle(static_cast<unsigned>(again));
}

TEST(FileHandles, NumbersThatAreNotOpenFail) {
    ScratchDirectory scratch;
    scratch.Write("d.bin", Bytes("d"));
    int32_t h = Open("d.bin");
    ASSERT_GE(h, 0);
    ASSERT_EQ(WrapperCloseFileHandle(static_cast<unsigned>(h)), 0);
    // Three ways of not being open: a slot inside the table that was just released, the first
    // number past the table, and -1 as unsigned, which is what a failed open yields when cast.
    unsigned freeSlot = static_cast<unsigned>(h);
    unsigned outOfRange = static_cast<unsigned>(uNumber);
    for (unsigned number : {freeSlot, outOfRange, 0xFFFFFFFFu}) {
        unsigned char byte;
        EXPECT_EQ(ReadFileWithTranslation(number, &byte, 1), -1) << number;
        EXPECT_EQ(SetFilePointer(number, 0, 0u), -1) << number;
        EXPECT_EQ(GetCurentFilePointerLocation(number), -1) << number;
        EXPECT_EQ(WrapperCloseFileHandle(number), -1) << number;
        EXPECT_EQ(GetIndexedFileHandle(number), INVALID_HANDLE_VALUE) << number;
    }
}

TEST(FileHandles, ReadsAndSeeksTheFile) {
    ScratchDirectory scratch;
    scratch.Write("e.bin", Bytes("0123456789"));
    int32_t h = Open("e.bin");
    ASSERT_GE(h, 0);
    auto number = static_cast<unsigned>(h);
    EXPECT_NE(GetIndexedFileHandle(number), INVALID_HANDLE_VALUE);
    unsigned char buffer[16] = {};
    EXPECT_EQ(ReadFileWithTranslation(number, buffer, 4), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "0123");
    EXPECT_EQ(GetCurentFilePointerLocation(number), 4);
    // A read of zero bytes must leave the position at 4; the seek that follows depends on it, as 4
    // - 3 gives 1.
    EXPECT_EQ(ReadFileWithTranslation(number, buffer, 0), 0);
    EXPECT_EQ(SetFilePointer(number, -3, 1u), 1);
    EXPECT_EQ(SetFilePointer(number, 0, 2u), 10);
    EXPECT_EQ(ReadFileWithTranslation(number, buffer, 16), 0);
    // A refused seek returns -1 and keeps the old position, so the location is still 10, where the
    // seek to the end left it.
    EXPECT_EQ(SetFilePointer(number, -1, 0u), -1) << "before the start";
    EXPECT_EQ(GetCurentFilePointerLocation(number), 10);
    EXPECT_EQ(SetFilePointer(number, 0, 3u), -1) << "no such origin";
    EXPECT_EQ(WrapperCloseFileHandle(number), 0);
}

} // namespace
