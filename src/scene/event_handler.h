// EventHandler: a stack of 64-bit entries (message codes, integers sign-extended from 32 bits and object
// pointers) that handlers and characters keep their pending work on. The code of an event is pushed last,
// its parameters before it, so popping yields the code first and then its parameters in order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

class EventHandler {
public:
    static constexpr int kChunkEntries = 256;
    static constexpr int kChunks = 16;
    static constexpr int kCapacity = kChunkEntries * kChunks; // 4096 entries

    EventHandler() = default;
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;
    virtual ~EventHandler() = default;

    // Pushes one entry and returns the new count. A push onto a full stack is refused with a diagnostic
    // and the count is returned unchanged.
    int QueueEvent(long long value);
    // Pushes b, then a, so that a is popped first. Both or neither are pushed.
    int QueueTwoEvents(int a, int b);
    // Pushes c, then b, then a (popped a, b, c). All three or none are pushed.
    int QueueThreeEvents(int a, int b, int c);

    // Pops the top entry and returns its low 32 bits; 0 on an empty stack.
    int PopQueuedElement();
    // Pops the whole 64-bit top entry (a pointer or a value pushed with QueueEvent); 0 on an empty stack.
    long long PopQueuedEntry();

    int QueuedCount() const { return count; }
    // Empties the stack; the chunks stay allocated for later pushes.
    void ClearQueuedEvents() { count = 0; }

private:
    bool HasRoomFor(int entries);
    void Push(long long value);

    // Chunk k holds entries 256k .. 256k + 255, allocated the first time one of them is written. Entries
    // are never cleared on pop; later pushes overwrite them.
    std::array<std::unique_ptr<long long[]>, kChunks> chunks;
    int32_t count = 0;
    bool reportedFull = false;
};
