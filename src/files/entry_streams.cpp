/*
 * Serves reads and seeks over one archive entry, either as its raw bytes or as content decoded on
 * demand. The raw stream works in archive positions through its own buffer and records each move
 * of the shared archive stream. The decoding stream sits on top of it: it pulls compressed bytes
 * from that buffer, decodes them group by group into a ring and copies its output from there. It
 * seeks forward by decoding and far back by starting again.
 */
#include "files/entry_streams.h"

#include "files/pak_archive.h"

#include <algorithm>

namespace {

// The archive position just past the bytes a stream over entry may read. A stored entry yields no more
// than it occupies, even when its record claims a larger content size.
uint32_t EntryEnd(const ArchiveEntry& entry) {
    // With a stored length of 100 and a content size of 60, a stored entry ends after 60 bytes;
    // any other type ends after all 100.
    uint32_t length = entry.storedLength;
    if (entry.type == kPakEntryStored) {
        length = std::min(length, entry.contentSize);
    }
    return entry.dataOffset + length;
}

} // namespace

UnpackedFile44::UnpackedFile44(UnpackedFilePakStruct* archive, const ArchiveEntry& entry, int bufferSize)
    : archive(archive), dataOffset(entry.dataOffset), entryEnd(EntryEnd(entry)), buffer(bufferSize) {
    contentSize = static_cast<int32_t>(entryEnd - dataOffset);
    buffer.Reset(static_cast<int32_t>(dataOffset));
    if (entryEnd > dataOffset) {
        Refill();
    }
}

void UnpackedFile44::Refill() {
    int32_t from = buffer.End();
    // Near the end the request shrinks: with entryEnd at 1000 and the buffer ending at 900, a
    // 4096-byte buffer asks for 100 bytes.
    int32_t want = std::min(buffer.Size(), static_cast<int32_t>(entryEnd) - from);
    if (want <= 0) {
        return;
    }
    if (archive->streamPosition != from) {
        archive->stream->setFilePointer(from, 0);
    }
    int32_t got = archive->stream->readFile(buffer.RefillTarget(want), want);
    got = std::clamp(got, 0, want);
    archive->streamPosition = from + got;
    buffer.Filled(want, got);
}

int UnpackedFile44::RefillThenTake() {
    return ReadBufferedByte(buffer, static_cast<int32_t>(entryEnd), [this] { Refill(); });
}

int UnpackedFile44::readFile(void* out, int length) {
    return ReadBuffered(buffer, static_cast<int32_t>(entryEnd), out, length, [this] { Refill(); });
}

int UnpackedFile44::readByte() {
    return NextStoredByte();
}

void UnpackedFile44::SeekStored(int32_t offset) {
    // The qualified call bypasses virtual dispatch, which in an UnpackedFile8248 would seek in the
    // decoded content and leave the compressed bytes where they were.
    UnpackedFile44::setFilePointer(offset, 0);
}

void UnpackedFile44::setFilePointer(int offset, int origin) {
    int32_t target = SeekTarget(static_cast<int32_t>(dataOffset), buffer.Position(),
                                static_cast<int32_t>(entryEnd), offset, origin);
    if (buffer.SeekInside(target)) {
        return;
    }
    buffer.Reset(target);
    if (target < static_cast<int32_t>(entryEnd)) {
        Refill();
    }
}

UnpackedFile8248::UnpackedFile8248(UnpackedFilePakStruct* archive, const ArchiveEntry& entry, int bufferSize)
    : UnpackedFile44(archive, entry, bufferSize) {
    // Replaces the count of stored bytes set by the base constructor, as positions here count
    // decoded bytes.
    contentSize = static_cast<int32_t>(entry.contentSize);
}

void UnpackedFile8248::DecodeGroup() {
    // The compressed bytes come straight from the stored-entry buffer.
    struct Source {
        UnpackedFile8248* self;
        int Next() { return self->NextStoredByte(); }
        const uint8_t* Peek(int32_t& available) {
            available = self->StoredBuffered();
            return self->StoredNext();
        }
        void Consume(int32_t count) { self->StoredSkip(count); }
    } source{this};
    // A seek back to this point or later is served from the ring; an earlier one decodes the entry
    // from its start.
    groupStart = decodedCount;
    decodedCount = DecodeLzGroup(source, ring, decodedCount, contentSize);
}

void UnpackedFile8248::DecodeAhead(int32_t want) {
    int32_t target = readPosition + std::min(want, kMaxDecodeAhead);
    // Each group adds at least eight bytes unless contentSize cuts it short, so this ends even
    // when the compressed bytes run out.
    while (decodedCount < target && decodedCount < contentSize) {
        DecodeGroup();
    }
}

void UnpackedFile8248::Restart() {
    readPosition = 0;
    decodedCount = 0;
    groupStart = 0;
    ring.Clear();
    SeekStored(0);
}

int UnpackedFile8248::readByte() {
    if (readPosition >= decodedCount) {
        if (readPosition >= contentSize) {
            return -1;
        }
        DecodeGroup();
    }
    return ring.bytes[static_cast<uint32_t>(readPosition++) & kLzRingMask];
}

int UnpackedFile8248::readFile(void* out, int length) {
    if (length <= 0) {
        return 0;
    }
    int32_t wanted = std::min(length, contentSize - readPosition);
    auto* to = static_cast<uint8_t*>(out);
    int32_t copied = 0;
    while (copied < wanted) {
        if (readPosition == decodedCount) {
            DecodeAhead(wanted - copied);
        }
        uint32_t at = static_cast<uint32_t>(readPosition) & kLzRingMask;
        // A piece also stops at the ring's end: at read position 8000 the first copy takes at most
        // 192 bytes, and the next starts at ring index 0.
        int32_t piece =
            std::min({decodedCount - readPosition, wanted - copied, kLzRingSize - static_cast<int32_t>(at)});
        std::memcpy(to + copied, ring.bytes + at, static_cast<size_t>(piece));
        readPosition += piece;
        copied += piece;
    }
    return copied;
}

void UnpackedFile8248::setFilePointer(int offset, int origin) {
    int32_t target = SeekTarget(0, readPosition, contentSize, offset, origin);
    if (target < groupStart) {
        Restart();
    }
    while (decodedCount < target) {
        DecodeGroup();
    }
    readPosition = target;
}
