// The read buffer shared by the buffered streams. A refill of n bytes places them at the END of the buffer
// (indices size - n to size - 1) and sets the read index to size - n, so the buffer is empty when the read
// index equals its size, and the current position is always end - (size - readIndex), where end is the
// position just past the last buffered byte.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

class StreamBuffer {
public:
    explicit StreamBuffer(int size);

    int32_t Size() const { return size; }
    bool Empty() const { return readIndex == size; }
    int32_t Buffered() const { return size - readIndex; }
    // Positions (in the coordinates of whatever is buffered) of the first buffered byte and just past the
    // last.
    int32_t Start() const { return start; }
    int32_t End() const { return end; }
    int32_t Position() const { return end - (size - readIndex); }

    // The next buffered byte; the buffer must not be empty.
    uint8_t Take() { return bytes[readIndex++]; }
    const uint8_t* Next() const { return bytes.get() + readIndex; }
    void Skip(int32_t count) { readIndex += count; }

    // Moves the read index to target when it lies in the buffered range; false otherwise.
    bool SeekInside(int32_t target);
    // Empties the buffer, both buffered positions becoming position.
    void Reset(int32_t position);
    // Where a refill of at most want bytes must land: the caller reads into it and then calls Filled.
    uint8_t* RefillTarget(int32_t want) { return bytes.get() + (size - want); }
    // Records that got of the want bytes asked of RefillTarget arrived, read from position End().
    void Filled(int32_t want, int32_t got);

private:
    std::unique_ptr<uint8_t[]> bytes;
    int32_t size;
    int32_t readIndex;
    int32_t start = 0;
    int32_t end = 0;
};

// The reads shared by the buffered streams: limit is the position just past the last byte of what the
// stream covers, and refill() reads the next bufferful at End() (possibly fewer bytes, or none).
template <class Refill>
int ReadBufferedByte(StreamBuffer& buffer, int32_t limit, Refill refill) {
    if (buffer.Empty()) {
        if (buffer.End() >= limit) {
            return -1;
        }
        refill();
        if (buffer.Empty()) {
            return -1;
        }
    }
    return buffer.Take();
}

template <class Refill>
int ReadBuffered(StreamBuffer& buffer, int32_t limit, void* out, int length, Refill refill) {
    if (length <= 0) {
        return 0;
    }
    int32_t wanted = std::min<int32_t>(length, std::max<int32_t>(0, limit - buffer.Position()));
    auto* to = static_cast<uint8_t*>(out);
    int32_t copied = 0;
    while (copied < wanted) {
        if (buffer.Empty()) {
            refill();
            if (buffer.Empty()) {
                break; // the file or archive gave fewer bytes than it should hold
            }
        }
        int32_t piece = std::min(buffer.Buffered(), wanted - copied);
        std::memcpy(to + copied, buffer.Next(), static_cast<size_t>(piece));
        buffer.Skip(piece);
        copied += piece;
    }
    return copied;
}

// The target of setFilePointer(offset, origin) on a stream covering first ... last, now at position: from
// first (origin 0), position (1) or last (2), clamped to first ... last. Any other origin stays put.
inline int32_t SeekTarget(int32_t first, int32_t position, int32_t last, int offset, int origin) {
    if (origin < 0 || origin > 2) {
        return position;
    }
    int64_t base = origin == 0 ? first : origin == 1 ? position : last;
    return static_cast<int32_t>(std::clamp<int64_t>(base + offset, first, last));
}
