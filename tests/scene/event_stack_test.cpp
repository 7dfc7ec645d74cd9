/*
 * Checks the last-in, first-out stack that holds event codes with their parameters. Groups are
 * pushed so that the code comes off first and its parameters follow in order, and each push
 * returns the new number of entries. Entries are 64 bits wide; one pop returns the whole entry and
 * the other its low 32 bits. The tests also cover the empty, full and cleared stack and growth
 * across chunks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "scene/event_handler.h"

namespace {

TEST(EventStack, EmptyStackPopsZeroAndStaysEmpty) {
    EventHandler stack;
    EXPECT_EQ(stack.PopQueuedElement(), 0);
    EXPECT_EQ(stack.PopQueuedEntry(), 0);
    EXPECT_EQ(stack.QueuedCount(), 0);
    EXPECT_EQ(stack.QueueEvent(7), 1);
    EXPECT_EQ(stack.PopQueuedElement(), 7);
    EXPECT_EQ(stack.PopQueuedElement(), 0);
    EXPECT_EQ(stack.QueuedCount(), 0);
}

TEST(EventStack, GroupsPopCodeFirstThenParametersInOrder) {
    EventHandler stack;
    stack.QueueEvent(99);
    // The group is stored in reverse, 12 first and 32000 last, so the code lies on top. The count
    // goes from 1 to 4, then to 6 with the next group.
    EXPECT_EQ(stack.QueueThreeEvents(32000, -5, 12), 4);
    EXPECT_EQ(stack.QueueTwoEvents(32002, INT_MIN), 6);
    EXPECT_EQ(stack.PopQueuedElement(), 32002);
    EXPECT_EQ(stack.PopQueuedEntry(), static_cast<long long>(INT_MIN)); // sign-extended, not zero-extended
    EXPECT_EQ(stack.PopQueuedElement(), 32000);
    EXPECT_EQ(stack.PopQueuedEntry(), -5LL);
    EXPECT_EQ(stack.PopQueuedElement(), 12);
    EXPECT_EQ(stack.PopQueuedElement(), 99);
}

TEST(EventStack, WholeEntriesCarryPointersAndLowHalfIsTruncated) {
    EventHandler stack;
    int object = 0;
    const long long pointer = reinterpret_cast<long long>(&object);
    stack.QueueEvent(pointer);
    stack.QueueEvent(0x123456789LL);
    // Cuts 0x123456789 to its low 32 bits. A pointer must therefore be taken with PopQueuedEntry,
    // as below.
    EXPECT_EQ(stack.PopQueuedElement(), 0x23456789);
    EXPECT_EQ(reinterpret_cast<int*>(stack.PopQueuedEntry()), &object);
}

// Entries are spread over chunks of 256; values must survive crossing chunk boundaries, popping back
// below a boundary and pushing over it again.
TEST(EventStack, ValuesSurviveChunkBoundaries) {
    EventHandler stack;
    // 600 entries reach into a third chunk. Popping down to 200 returns to the first, and the next
    // pushes cross both boundaries again with negative values, so a stale entry would show.
    for (int i = 0; i < 600; ++i) {
        stack.QueueEvent(i * 3);
    }
    for (int i = 599; i >= 200; --i) {
        ASSERT_EQ(stack.PopQueuedElement(), i * 3);
    }
    for (int i = 200; i < 520; ++i) {
        stack.QueueEvent(-i);
    }
    for (int i = 519; i >= 200; --i) {
        ASSERT_EQ(stack.PopQueuedElement(), -i);
    }
    for (int i = 199; i >= 0; --i) {
        ASSERT_EQ(stack.PopQueuedElement(), i * 3);
    }
}

TEST(EventStack, FullStackRefusesFurtherPushesWithOneDiagnostic) {
    EventHandler stack;
    for (int i = 0; i < EventHandler::kCapacity - 2; ++i) {
        stack.QueueEvent(i);
    }
    testing::internal::CaptureStderr();
    // Two places are left, so the group of three is refused whole and the count stays. This and
    // the two later refusals together may print one line.
    EXPECT_EQ(stack.QueueThreeEvents(1, 2, 3), EventHandler::kCapacity - 2); // would not fit whole
    EXPECT_EQ(stack.QueueTwoEvents(32000, 41), EventHandler::kCapacity);     // fits exactly
    EXPECT_EQ(stack.QueueEvent(5), EventHandler::kCapacity);
    EXPECT_EQ(stack.QueueTwoEvents(6, 7), EventHandler::kCapacity);
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(), '\n'), 1) << diagnostics;
    EXPECT_NE(diagnostics.find("events: "), std::string::npos);

    // The refused groups left nothing half-pushed: the top is still the group that fitted.
    EXPECT_EQ(stack.PopQueuedElement(), 32000);
    EXPECT_EQ(stack.PopQueuedElement(), 41);
    // The filling loop ended with this value, which shows that nothing of the refused groups lies
    // beneath.
    EXPECT_EQ(stack.PopQueuedElement(), EventHandler::kCapacity - 3);
}

TEST(EventStack, ClearingKeepsTheStackUsable) {
    EventHandler stack;
    // 300 entries fill more than one chunk, so clearing has to reset the position across a
    // boundary.
    for (int i = 0; i < 300; ++i) {
        stack.QueueEvent(i);
    }
    stack.ClearQueuedEvents();
    EXPECT_EQ(stack.QueuedCount(), 0);
    EXPECT_EQ(stack.PopQueuedElement(), 0);
    stack.QueueTwoEvents(8, 9);
    EXPECT_EQ(stack.PopQueuedElement(), 8);
    EXPECT_EQ(stack.PopQueuedElement(), 9);
}

} // namespace
