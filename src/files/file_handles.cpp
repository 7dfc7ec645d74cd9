/*
 * Maps small numbers to kernel handles of disk files. Opening finds a free slot, creates the
 * kernel handle and marks the slot open only once everything has succeeded. Reads, seeks and
 * closes then look the number up again on each call and work on the kernel handle, which holds the
 * file position, so all users of one number share that position.
 */
#include "files/file_handles.h"

#include "winshim/kernel_services.h"
#include "winshim/last_error.h"

FileHandleSlot* FileHandleComponentAddresses[kFileHandleBlocks];
int32_t uNumber = 0;

namespace {

// The other end of a pipe has closed: the read ends as at the end of a file. Every other error fails.
constexpr int32_t kErrorBrokenPipe = 109;

FileHandleSlot* Slot(unsigned handle) {
    if (handle >= static_cast<unsigned>(uNumber)) {
        return nullptr;
    }
    // Number 70 is slot 6 of block 2. A negative number arrives here as a huge unsigned one and
    // has already failed the range check.
    return &FileHandleComponentAddresses[handle / kFileHandleBlockSlots][handle % kFileHandleBlockSlots];
}

FileHandleSlot* OpenSlot(unsigned handle) {
    FileHandleSlot* slot = Slot(handle);
    return slot != nullptr && (slot->flags & kFileSlotOpen) != 0 ? slot : nullptr;
}

} // namespace

// The slot is not marked open here: until the caller sets kFileSlotOpen, another call returns the
// same number.
int32_t AllocateFileHandleSlot() {
    for (int32_t number = 0; number < uNumber; ++number) {
        FileHandleSlot* slot = Slot(static_cast<unsigned>(number));
        if ((slot->flags & kFileSlotOpen) == 0) {
            slot->handle = INVALID_HANDLE_VALUE;
            return number;
        }
    }
    int32_t block = uNumber / kFileHandleBlockSlots;
    if (block >= kFileHandleBlocks) {
        return -1;
    }
    FileHandleComponentAddresses[block] = new FileHandleSlot[kFileHandleBlockSlots];
    for (int i = 0; i < kFileHandleBlockSlots; ++i) {
        // The new slots start with indeterminate fields, so the flags must be zeroed before the
        // search above may look at them.
        FileHandleComponentAddresses[block][i] = {INVALID_HANDLE_VALUE, 0, 0x0A};
    }
    // Raised only after the block is in place, so Slot never follows a null block pointer.
    uNumber += kFileHandleBlockSlots;
    return block * kFileHandleBlockSlots;
}

int32_t OpenFileWithFlags(const char* path, int, int, ...) {
    // The game opens only for reading in binary mode with sharing allowed, whatever the flags say.
    int32_t number = AllocateFileHandleSlot();
    if (number < 0) {
        return -1;
    }
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // Leaving early needs no cleanup of the slot, which still counts as free without its open
    // flag.
    if (file == INVALID_HANDLE_VALUE) {
        return -1;
    }
    // Device names can open successfully too, but only disk files are accepted; the kernel handle
    // is closed here because no slot owns it yet.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return -1;
    }
    FileHandleSlot* slot = Slot(static_cast<unsigned>(number));
    slot->handle = file;
    slot->flags = kFileSlotOpen;
    return number;
}

int32_t ReadFileWithTranslation(unsigned handle, unsigned char* buffer, int length) {
    FileHandleSlot* slot = OpenSlot(handle);
    if (slot == nullptr) {
        return -1;
    }
    if (length <= 0 || (slot->flags & kFileSlotEndOfFile) != 0) {
        return 0;
    }
    DWORD got = 0;
    // At the end of a file the call succeeds with a count of 0, so only real errors reach the
    // branch below.
    if (ReadFile(slot->handle, buffer, static_cast<DWORD>(length), &got, nullptr) == 0) {
        return GetLastError() == kErrorBrokenPipe ? 0 : -1;
    }
    return static_cast<int32_t>(got);
}

int32_t SetFilePointer(unsigned handle, int offset, unsigned origin) {
    FileHandleSlot* slot = OpenSlot(handle);
    if (slot == nullptr) {
        return -1;
    }
    slot->flags &= static_cast<uint8_t>(~kFileSlotEndOfFile);
    // A successful seek never yields 0xFFFFFFFF: positions stop at 2^31 - 1.
    DWORD position = SetFilePointer(slot->handle, offset, nullptr, origin);
    if (position == INVALID_SET_FILE_POINTER) {
        return -1;
    }
    return static_cast<int32_t>(position);
}

int32_t GetCurentFilePointerLocation(unsigned handle) {
    return SetFilePointer(handle, 0, FILE_CURRENT);
}

int32_t WrapperCloseFileHandle(unsigned handle) {
    FileHandleSlot* slot = OpenSlot(handle);
    if (slot == nullptr || slot->handle == INVALID_HANDLE_VALUE) {
        return -1;
    }
    BOOL closed = CloseHandle(slot->handle);
    // The slot is freed even if the kernel refuses the close. The number may then be given to
    // another file, so a caller must not use it again.
    slot->handle = INVALID_HANDLE_VALUE;
    slot->flags = 0;
    return closed != 0 ? 0 : -1;
}

HANDLE GetIndexedFileHandle(unsigned handle) {
    FileHandleSlot* slot = OpenSlot(handle);
    return slot != nullptr ? slot->handle : INVALID_HANDLE_VALUE;
}
