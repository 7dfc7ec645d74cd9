/*
 * Turns numbered file handles into streams, one passing each call straight on and one reading
 * through a buffer. The first keeps its position in the handle itself, the second in its buffer,
 * with the handle moved only for refills and seeks outside the buffered bytes. Failed reads look
 * like the end of the data to callers.
 */
#include "files/handle_streams.h"

#include "files/file_handles.h"

#include <algorithm>

UnpackedFileTiny::~UnpackedFileTiny() {
    WrapperCloseFileHandle(static_cast<unsigned>(handle));
}

int UnpackedFileTiny::readFile(void* buffer, int length) {
    if (length <= 0) {
        return 0;
    }
    int32_t got =
        ReadFileWithTranslation(static_cast<unsigned>(handle), static_cast<unsigned char*>(buffer), length);
    return got < 0 ? 0 : got;
}

int UnpackedFileTiny::readByte() {
    unsigned char byte = 0;
    // A byte of 0xFF comes back as 255, so it stays distinct from the -1 for end or failure.
    return ReadFileWithTranslation(static_cast<unsigned>(handle), &byte, 1) == 1 ? byte : -1;
}

void UnpackedFileTiny::setFilePointer(int offset, int origin) {
    SetFilePointer(static_cast<unsigned>(handle), offset, static_cast<unsigned>(origin));
}

int UnpackedFileTiny::getFilePointer() {
    return GetCurentFilePointerLocation(static_cast<unsigned>(handle));
}

UnpackedFile32::UnpackedFile32(int32_t handle, int bufferSize) : handle(handle), buffer(bufferSize) {
    // Seeking to the end yields the size. The handle must then return to the start, because Refill
    // reads from wherever it stands.
    int32_t size = SetFilePointer(static_cast<unsigned>(handle), 0, 2);
    contentSize = size < 0 ? 0 : size;
    SetFilePointer(static_cast<unsigned>(handle), 0, 0);
    buffer.Reset(0);
    if (contentSize > 0) {
        Refill();
    }
}

UnpackedFile32::~UnpackedFile32() {
    WrapperCloseFileHandle(static_cast<unsigned>(handle));
}

void UnpackedFile32::Refill() {
    // For a 10000-byte file and a 4096-byte buffer ending at 8192, this asks for the last 1808
    // bytes.
    int32_t want = std::min(buffer.Size(), contentSize - buffer.End());
    if (want <= 0) {
        return;
    }
    int32_t got = ReadFileWithTranslation(static_cast<unsigned>(handle), buffer.RefillTarget(want), want);
    buffer.Filled(want, got);
}

int UnpackedFile32::readFile(void* out, int length) {
    return ReadBuffered(buffer, contentSize, out, length, [this] { Refill(); });
}

int UnpackedFile32::readByte() {
    return ReadBufferedByte(buffer, contentSize, [this] { Refill(); });
}

void UnpackedFile32::setFilePointer(int offset, int origin) {
    int32_t target = SeekTarget(0, buffer.Position(), contentSize, offset, origin);
    // The handle stays where it is, still in place for the next refill.
    if (buffer.SeekInside(target)) {
        return;
    }
    int32_t actual = SetFilePointer(static_cast<unsigned>(handle), target, 0);
    // A handle that cannot seek leaves nothing more to read.
    buffer.Reset(actual < 0 ? contentSize : actual);
    if (buffer.End() < contentSize) {
        Refill();
    }
}
