// The streams over archive entries: stored bytes (UnpackedFile44) and compressed content (UnpackedFile8248).
// All entry streams of one archive share its archive stream: each remembers where it wants to read and seeks
// the archive stream only when UnpackedFilePakStruct::streamPosition says another stream moved it. No read
// ever leaves the entry. The archive outlives every entry stream (the registry lives until the process ends).
#pragma once

#include "files/lz_decoder.h"
#include "files/stream_buffer.h"
#include "files/unpacked_file.h"

#include <cstdint>

struct ArchiveEntry;
struct UnpackedFilePakStruct;

class UnpackedFile44 : public UnpackedFileBase {
public:
    UnpackedFile44(UnpackedFilePakStruct* archive, const ArchiveEntry& entry, int bufferSize);

    int readFile(void* buffer, int length) override;
    int readByte() override;
    void setFilePointer(int offset, int origin) override;
    int getFilePointer() override { return buffer.Position() - static_cast<int32_t>(dataOffset); }

protected:
    // The entry's stored bytes, for the decoder: the next one, or -1 past the entry's end.
    int NextStoredByte() {
        if (!buffer.Empty()) {
            return buffer.Take();
        }
        return RefillThenTake();
    }
    // The stored bytes held in the buffer contiguously, for decoding whole groups without a check per byte.
    int32_t StoredBuffered() const { return buffer.Buffered(); }
    const uint8_t* StoredNext() const { return buffer.Next(); }
    void StoredSkip(int32_t count) { buffer.Skip(count); }
    // Moves within the stored bytes to offset from the entry's start, clamped to the entry.
    void SeekStored(int32_t offset);

private:
    int RefillThenTake();
    // Reads the next bufferful of the entry from the archive at the buffer's end position.
    void Refill();

    UnpackedFilePakStruct* archive;
    uint32_t dataOffset;
    uint32_t entryEnd; // archive position just past the bytes this stream reads
    StreamBuffer buffer;
};

class UnpackedFile8248 final : public UnpackedFile44 {
public:
    UnpackedFile8248(UnpackedFilePakStruct* archive, const ArchiveEntry& entry, int bufferSize);

    int readFile(void* buffer, int length) override;
    int readByte() override;
    void setFilePointer(int offset, int origin) override;
    int getFilePointer() override { return readPosition; }

private:
    void DecodeGroup();
    // Decodes groups until at least want bytes lie ahead of the read position (or the content ends).
    void DecodeAhead(int32_t want);
    // Back to the start of the entry with an all-zero ring, so every pass decodes the same bytes.
    void Restart();

    int32_t readPosition = 0;
    int32_t decodedCount = 0;
    int32_t groupStart = 0;
    LzRing ring;

    // How far decoding may run ahead of the read position: far less than the ring, so that neither a
    // reference's over-copy nor the next group can reach a byte not yet read.
    static constexpr int32_t kMaxDecodeAhead = 4096;
};
