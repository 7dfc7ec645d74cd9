// The table of numbered file handles through which the archive registry and the file-backed streams read
// files on disk. Numbers index slots in blocks of 32 that are allocated on demand (at most 64 blocks, 2048
// handles) and never freed; a free slot is reused lowest number first. Every operation on a number that is
// out of range or not open returns -1 and does nothing else. Game thread only.
#pragma once

#include "winshim/win32_types.h"

#include <cstdint>

constexpr int kFileHandleBlockSlots = 32;
constexpr int kFileHandleBlocks = 64;

// Open flags and share mode the game passes (binary, read-only; others may read and write).
constexpr int kOpenBinaryReadOnly = 0x8000;
constexpr int kShareDenyNone = 0x40;

// Slot flag bits.
constexpr uint8_t kFileSlotOpen = 0x01;
constexpr uint8_t kFileSlotEndOfFile = 0x02;

struct FileHandleSlot {
    HANDLE handle;     // the kernel handle, INVALID_HANDLE_VALUE when the slot holds none
    uint8_t flags;     // kFileSlot... bits
    uint8_t lookAhead; // one byte of look-ahead for devices and pipes, 0x0A at first
};

// Block b holds the slots of numbers 32 b to 32 b + 31; null until it is needed. Blocks are never freed:
// archive files stay open through them until the process ends.
extern FileHandleSlot* FileHandleComponentAddresses[kFileHandleBlocks];
// The number of slots that exist (32 times the allocated blocks).
extern int32_t uNumber;

// Opens path for reading in binary mode; flags and share mode as the game passes them (kOpenBinaryReadOnly,
// kShareDenyNone). Returns the handle number, or -1 when no slot is free or the file cannot be opened.
int32_t OpenFileWithFlags(const char* path, int flags, int shareMode, ...);

// Reads up to length bytes: the count read, 0 at the end of the file or for length 0, -1 on failure or for a
// handle that is not open.
int32_t ReadFileWithTranslation(unsigned handle, unsigned char* buffer, int length);

// Moves the position (origin 0 start, 1 current, 2 end) and clears the end-of-file flag. Returns the new
// position from the start, or -1.
int32_t SetFilePointer(unsigned handle, int offset, unsigned origin);

// The current position, or -1.
int32_t GetCurentFilePointerLocation(unsigned handle);

// Closes the kernel handle and frees the slot: 0, or -1 when the handle was not open or the close failed.
int32_t WrapperCloseFileHandle(unsigned handle);

// The kernel handle of an open slot, or INVALID_HANDLE_VALUE.
HANDLE GetIndexedFileHandle(unsigned handle);

// Reserves the lowest free slot (allocating the next block when all are in use): its number, or -1.
int32_t AllocateFileHandleSlot();
