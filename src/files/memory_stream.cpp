/*
 * Reads copy from an owned vector and advance one position, from which relative seeks also start.
 */
#include "files/memory_stream.h"

#include "files/stream_buffer.h"

#include <algorithm>
#include <cstring>

UnpackedFileMemory::UnpackedFileMemory(std::vector<uint8_t> content) : bytes(std::move(content)) {
    // Positions are 32-bit, so bytes past 2^31 - 1 are out of reach.
    contentSize = static_cast<int32_t>(std::min<size_t>(bytes.size(), 0x7FFFFFFF));
}

int UnpackedFileMemory::readFile(void* buffer, int length) {
    if (length <= 0) {
        return 0;
    }
    // Not negative, because seeks and reads keep position at most contentSize.
    int32_t count = std::min(length, contentSize - position);
    std::memcpy(buffer, bytes.data() + position, static_cast<size_t>(count));
    position += count;
    return count;
}

int UnpackedFileMemory::readByte() {
    return position < contentSize ? bytes[static_cast<size_t>(position++)] : -1;
}

void UnpackedFileMemory::setFilePointer(int offset, int origin) {
    position = SeekTarget(0, position, contentSize, offset, origin);
}
