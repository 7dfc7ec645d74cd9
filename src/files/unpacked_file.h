// UnpackedFileBase: the readable, seekable stream through which every resource is read, whether it comes
// from a loose file, a stored archive entry or a compressed one (files/pak_archive.h decides which).
// Positions and lengths are int32; a stream covers at most 2^31 - 1 bytes. Reading at the end yields 0 bytes
// or -1, and a seek outside the stream is clamped to its start or end. Streams are owned by whoever opened
// them and used on the game thread only.
#pragma once

#include <cstdint>

struct UnpackedFilePakStruct;

// Every caller opens resources with this read-buffer size.
constexpr int kResourceBufferSize = 131072;

class UnpackedFileBase {
public:
    virtual ~UnpackedFileBase() = default;
    UnpackedFileBase(const UnpackedFileBase&) = delete;
    UnpackedFileBase& operator=(const UnpackedFileBase&) = delete;

    // Copies min(length, bytes left) bytes into buffer and returns that count; 0 when length <= 0 or at
    // the end.
    virtual int readFile(void* buffer, int length) = 0;
    // The next byte as 0-255, or -1 at the end.
    virtual int readByte() = 0;
    // Moves to offset from the start (origin 0), the current position (1) or the end (2), clamped to
    // 0 ... content size. setFilePointer(-1, 1) gives back the byte just read.
    virtual void setFilePointer(int offset, int origin) = 0;
    // The current position from the start of the stream.
    virtual int getFilePointer() = 0;

    // The number of bytes the stream yields (unset, 0, for the unbuffered handle stream over an archive).
    int32_t ContentSize() const { return contentSize; }

    // Reads the directory of the archive that stream covers and registers it, taking ownership of the
    // stream (an archive that is not registered has its stream released). Null does nothing. Called by
    // ProcessPakFile at start-up.
    static void LoadAndClosePak(UnpackedFileBase* stream, const char* archiveName = "archive");

    // Opens the named resource: a loose file in the working directory first (with '/' read as '\'), then
    // the newest archive holding a visible entry of that name, ignoring case. Returns a new stream owned by
    // the caller, or null when the resource exists nowhere (no message). Every caller passes
    // kResourceBufferSize.
    static UnpackedFileBase* LoadFileFromArchive(const char* name, int bufferSize);

    // Destroys a stream opened by LoadFileFromArchive; null is allowed. Deleting it directly is the same.
    static void CloseUnpackedFile(UnpackedFileBase* stream);

protected:
    UnpackedFileBase() = default;

    int32_t contentSize = 0;
};
