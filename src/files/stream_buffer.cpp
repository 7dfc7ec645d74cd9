#include "files/stream_buffer.h"

#include "files/unpacked_file.h"

StreamBuffer::StreamBuffer(int requested)
    : size(requested > 0 ? requested : kResourceBufferSize), readIndex(size) {
    bytes = std::make_unique<uint8_t[]>(static_cast<size_t>(size));
}

bool StreamBuffer::SeekInside(int32_t target) {
    if (target < start || target >= end) {
        return false;
    }
    readIndex = size - (end - target);
    return true;
}

void StreamBuffer::Reset(int32_t position) {
    start = position;
    end = position;
    readIndex = size;
}

void StreamBuffer::Filled(int32_t want, int32_t got) {
    if (got < 0) {
        got = 0;
    }
    if (got < want) {
        // A short read: keep the bytes that came at the very end, where the layout expects them.
        std::memmove(bytes.get() + (size - got), bytes.get() + (size - want), static_cast<size_t>(got));
    }
    start = end;
    end += got;
    readIndex = size - got;
}
