// The two streams over files on disk, both reading through the numbered handle table (files/file_handles.h)
// and closing their handle when destroyed.
#pragma once

#include "files/stream_buffer.h"
#include "files/unpacked_file.h"

#include <cstdint>

// Unbuffered: every call goes straight to the handle. Covers an archive file itself; its content size is
// left unset.
class UnpackedFileTiny final : public UnpackedFileBase {
public:
    explicit UnpackedFileTiny(int32_t handle) : handle(handle) {}
    ~UnpackedFileTiny() override;

    int readFile(void* buffer, int length) override;
    int readByte() override;
    void setFilePointer(int offset, int origin) override;
    int getFilePointer() override;

private:
    int32_t handle;
};

// Buffered stream over a loose resource file.
class UnpackedFile32 final : public UnpackedFileBase {
public:
    UnpackedFile32(int32_t handle, int bufferSize);
    ~UnpackedFile32() override;

    int readFile(void* buffer, int length) override;
    int readByte() override;
    void setFilePointer(int offset, int origin) override;
    int getFilePointer() override { return buffer.Position(); }

private:
    // Reads the next bufferful from the handle at the buffer's end position.
    void Refill();

    int32_t handle;
    StreamBuffer buffer;
};
