/*
 * Stores the stack in chunks that are addressed from the entry count alone. The queueing methods
 * ask HasRoomFor before they call Push, which checks nothing itself.
 */
#include "scene/event_handler.h"

#include <cstdio>

bool EventHandler::HasRoomFor(int entries) {
    if (count + entries <= kCapacity) {
        return true;
    }
    if (!reportedFull) {
        // One line per stack: a handler that keeps pushing onto a full stack would flood the console.
        std::fprintf(stderr, "events: stack of %d entries is full; further entries are dropped\n", kCapacity);
        reportedFull = true;
    }
    return false;
}

void EventHandler::Push(long long value) {
    // With 300 entries stacked, the new one goes to chunk 1, slot 44.
    std::unique_ptr<long long[]>& chunk = chunks[count / kChunkEntries];
    if (!chunk) {
        chunk = std::make_unique<long long[]>(kChunkEntries);
    }
    chunk[count % kChunkEntries] = value;
    ++count;
}

int EventHandler::QueueEvent(long long value) {
    if (HasRoomFor(1)) {
        Push(value);
    }
    return count;
}

int EventHandler::QueueTwoEvents(int a, int b) {
    // Room is checked for the whole group, so a code is never stacked without its parameter.
    if (HasRoomFor(2)) {
        Push(b);
        Push(a);
    }
    return count;
}

int EventHandler::QueueThreeEvents(int a, int b, int c) {
    if (HasRoomFor(3)) {
        Push(c);
        Push(b);
        Push(a);
    }
    return count;
}

long long EventHandler::PopQueuedEntry() {
    if (count < 1) {
        return 0;
    }
    // The count is one past the top entry, so it drops before it serves as the index.
    --count;
    return chunks[count / kChunkEntries][count % kChunkEntries];
}

int EventHandler::PopQueuedElement() {
    return static_cast<int>(PopQueuedEntry());
}
