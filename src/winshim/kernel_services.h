// The Win32 kernel calls of the game's file layer and entry, over the C library's buffered file streams.
// A kernel file handle is an open FILE*; the handle of all bits set is the invalid one, and a handle is
// usable when it is neither null nor invalid. Each failure sets g_lastError (winshim/last_error.h) to the
// number its function names below; success leaves it alone, except CreateFileA, which clears it. Main thread
// only.
#pragma once

#include "winshim/win32_types.h"

#include <cstdint>

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD FILE_TYPE_UNKNOWN = 0;
constexpr DWORD FILE_TYPE_DISK = 1; // a regular file
constexpr DWORD FILE_TYPE_CHAR = 2; // a device
constexpr DWORD FILE_TYPE_PIPE = 3; // a FIFO or a socket
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
constexpr DWORD STD_INPUT_HANDLE = static_cast<DWORD>(-10);
constexpr DWORD STD_OUTPUT_HANDLE = static_cast<DWORD>(-11);
constexpr DWORD STD_ERROR_HANDLE = static_cast<DWORD>(-12);

// The error numbers these calls leave in g_lastError.
constexpr int32_t ERROR_SUCCESS = 0;
constexpr int32_t ERROR_FILE_NOT_FOUND = 2;
constexpr int32_t ERROR_INVALID_HANDLE = 6;
constexpr int32_t ERROR_WRITE_FAULT = 29;
constexpr int32_t ERROR_READ_FAULT = 30;
constexpr int32_t ERROR_INVALID_PARAMETER = 87;
constexpr int32_t ERROR_NEGATIVE_SEEK = 1117; // a seek failed or the position could not be read

// The handles recorded by SetStdHandle; null until one is recorded.
extern HANDLE g_stdInput;
extern HANDLE g_stdOutput;
extern HANDLE g_stdError;

// Opens path with the stream mode chosen by disposition and the GENERIC_WRITE bit of access; share mode,
// security, attributes and template are ignored. Returns the handle, or INVALID_HANDLE_VALUE with error 6
// (null path) or 2 (the open failed). Success sets error 0. Called by the file-handle table (files/).
HANDLE CreateFileA(const char* path, DWORD access, DWORD shareMode, void* security, DWORD disposition,
                   DWORD attributes, HANDLE templateFile);

// Reads up to length bytes. Returns 1 when all were read or the end of the file was reached, else 0 with
// error 30; an unusable handle gives error 6. *bytesRead (when given) receives the count, 0 on error 6.
BOOL ReadFile(HANDLE file, void* buffer, DWORD length, DWORD* bytesRead, void* overlapped);

// Writes length bytes; a short write gives error 29 and 0, an unusable handle error 6.
BOOL WriteFile(HANDLE file, const void* data, DWORD length, DWORD* bytesWritten, void* overlapped);

// Closes the stream: 1 when it closed cleanly, else 0; error 6 for an unusable handle.
BOOL CloseHandle(HANDLE file);

// Moves the position: origin 0, 1, 2 = start, current, end; offset is signed and highPart is ignored.
// Returns the new position from the start, or 0xFFFFFFFF with error 6 (unusable handle), 87 (origin above 2)
// or 1117 (the seek failed or would go before the start; the position is then unchanged).
DWORD SetFilePointer(HANDLE file, LONG offset, LONG* highPart, DWORD origin);

// Flushes and cuts or extends the file to the current position. 1 on success; error 6 or 1117 otherwise.
BOOL SetEndOfFile(HANDLE file);

// Flushes the stream's buffer: 1 on success; error 6 for an unusable handle.
BOOL FlushFileBuffers(HANDLE file);

// What the handle is open on: FILE_TYPE_DISK for a regular file, FILE_TYPE_CHAR for a device,
// FILE_TYPE_PIPE for a FIFO or socket, FILE_TYPE_UNKNOWN for anything else and for an unusable handle.
DWORD GetFileType(HANDLE file);

// Records handle for selector -10 (input), -11 (output) or -12 (error); any other selector gives error 6.
BOOL SetStdHandle(DWORD selector, HANDLE handle);

// The handle recorded for -10, -11 or -12, or else the process's own stdin, stdout or stderr; any other
// selector gives error 6 and INVALID_HANDLE_VALUE.
HANDLE GetStdHandle(DWORD selector);

// 0x400000 for a null name (the instance handle the entry passes on), 0 for any module name.
HINSTANCE GetModuleHandleA(const char* name);

// Compares two zero-terminated texts byte by byte after lowering A-Z only (bytes taken as unsigned);
// returns the difference of the first differing pair, or of the terminating pair.
int _strcmpi(const char* a, const char* b);
