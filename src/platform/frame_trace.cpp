/*
 * Hashes 16-bit frames incrementally. Update copies in just the rows that differ from the kept
 * picture and lowers firstStaleRow to the topmost of them; Hash resumes from the state saved for
 * the row above. Several updates may come between two hashes, because the index only moves up the
 * picture until Hash resets it.
 */
#include "platform/frame_trace.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

uint64_t Fnv1a64(const uint8_t* data, size_t size, uint64_t state) {
    for (size_t i = 0; i < size; ++i) {
        state = (state ^ data[i]) * kFnv1aPrime;
    }
    return state;
}

void PresentedFrame::Update(const void* source, int newWidth, int newHeight, int pitch) {
    if (newWidth <= 0 || newHeight <= 0 || source == nullptr || pitch < newWidth * 2) {
        width = height = 0;
        pixels.clear();
        rowStates.clear();
        firstStaleRow = 0;
        return;
    }
    if (newWidth != width || newHeight != height) {
        width = newWidth;
        height = newHeight;
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        rowStates.assign(static_cast<size_t>(height), 0);
        // Rows of the new picture that are all zero match the cleared copy and are skipped below,
        // so every row must be marked stale here.
        firstStaleRow = 0;
    }
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(uint16_t);
    const auto* bytes = static_cast<const uint8_t*>(source);
    for (int row = 0; row < height; ++row) {
        const uint8_t* from = bytes + static_cast<ptrdiff_t>(row) * pitch;
        uint16_t* to = pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(width);
        if (std::memcmp(to, from, rowBytes) != 0) {
            std::memcpy(to, from, rowBytes);
            if (row < firstStaleRow) {
                firstStaleRow = row;
            }
        }
    }
}

uint64_t PresentedFrame::Hash() {
    if (pixels.empty()) {
        return kFnv1aOffsetBasis;
    }
    const size_t rowPixels = static_cast<size_t>(width);
    // With 480 rows and the first change in row 300, hashing starts from rowStates[299] and covers
    // 180 rows; with no change the loop is skipped and the last row's state is the result.
    uint64_t state =
        firstStaleRow == 0 ? kFnv1aOffsetBasis : rowStates[static_cast<size_t>(firstStaleRow - 1)];
    for (int row = firstStaleRow; row < height; ++row) {
        // Each pixel goes in as its low byte, then its high byte, whatever the machine's byte order.
        const uint16_t* line = pixels.data() + static_cast<size_t>(row) * rowPixels;
        for (size_t i = 0; i < rowPixels; ++i) {
            state = (state ^ (line[i] & 0xFFu)) * kFnv1aPrime;
            state = (state ^ (line[i] >> 8)) * kFnv1aPrime;
        }
        rowStates[static_cast<size_t>(row)] = state;
    }
    firstStaleRow = height;
    return state;
}

std::string FormatTraceLine(int64_t tick, uint64_t frame, uint64_t hash) {
    // Two numbers of up to 20 characters, 16 hex digits, two spaces and the terminator take at
    // most 59.
    char line[80];
    std::snprintf(line, sizeof line, "%" PRId64 " %" PRIu64 " %016" PRIx64, tick, frame, hash);
    return line;
}
