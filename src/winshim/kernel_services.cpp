/*
 * Implements Win32-style file calls on C streams, so a handle is simply a FILE* passed through
 * void*. CreateFileA turns the disposition and write bit into a pair of open modes, opens a
 * descriptor, and wraps it in a stream that the other calls cast back. That stream's buffer and
 * position are shared by reads, writes, seeks and truncation, and CloseHandle ends its life.
 * Failures are mostly reported through the shared g_lastError next to the return value.
 */
#include "winshim/kernel_services.h"

#include "winshim/last_error.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Null means nothing is recorded, so recording null again brings back the process's own stream.
HANDLE g_stdInput = nullptr;
HANDLE g_stdOutput = nullptr;
HANDLE g_stdError = nullptr;

namespace {

// Tells apart just the two reserved values. A handle that was already closed still passes, so
// callers must drop it after CloseHandle.
bool Usable(HANDLE file) {
    return file != nullptr && file != INVALID_HANDLE_VALUE;
}

FILE* Stream(HANDLE file) {
    return static_cast<FILE*>(file);
}

// The answer of ReadFile and WriteFile to an unusable handle: error 6 and a count of 0.
BOOL RefuseTransfer(DWORD* count) {
    g_lastError = ERROR_INVALID_HANDLE;
    if (count != nullptr) {
        *count = 0;
    }
    return 0;
}

// Both fields must describe the same access, because fdopen needs a mode compatible with the
// descriptor's flags.
struct OpenMode {
    int flags;          // of open(2)
    const char* fdMode; // of fdopen for the same access
};

// The creating and truncating cases open for writing even without the write bit. For example,
// OPEN_EXISTING with write gives O_RDWR and "r+b", which keeps the contents and fails on a missing
// path.
OpenMode ModeFor(DWORD disposition, bool write) {
    switch (disposition) {
    case CREATE_NEW:
        // O_EXCL makes the open fail when the path already exists.
        return write ? OpenMode{O_RDWR | O_CREAT | O_EXCL, "w+b"}
                     : OpenMode{O_WRONLY | O_CREAT | O_EXCL, "wb"};
    case CREATE_ALWAYS:
    case TRUNCATE_EXISTING:
        return write ? OpenMode{O_RDWR | O_CREAT | O_TRUNC, "w+b"}
                     : OpenMode{O_WRONLY | O_CREAT | O_TRUNC, "wb"};
    case OPEN_EXISTING:
        return write ? OpenMode{O_RDWR, "r+b"} : OpenMode{O_RDONLY, "rb"};
    case OPEN_ALWAYS:
        return write ? OpenMode{O_RDWR | O_CREAT | O_APPEND, "a+b"} : OpenMode{O_RDONLY, "rb"};
    default:
        return OpenMode{O_RDONLY, "rb"};
    }
}

// Opens without waiting: a FIFO opens at once (and GetFileType then tells it from a disk file) instead of
// blocking until a writer comes, which no data file ever needs.
FILE* OpenStream(const char* path, const OpenMode& mode) {
    const int fd = open(path, mode.flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    // A directory is not a file that can be opened, as on the system the game was written for.
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        // No stream owns the descriptor yet, so it has to be closed by hand.
        close(fd);
        return nullptr;
    }
    // Restores blocking mode; otherwise a later read from an empty FIFO would fail at once instead
    // of waiting for data.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* stream = fdopen(fd, mode.fdMode);
    // A failed fdopen leaves the descriptor open; after success fclose closes it together with the
    // stream.
    if (stream == nullptr) {
        close(fd);
    }
    return stream;
}

} // namespace

HANDLE CreateFileA(const char* path, DWORD access, DWORD, void*, DWORD disposition, DWORD, HANDLE) {
    if (path == nullptr) {
        g_lastError = ERROR_INVALID_HANDLE;
        return INVALID_HANDLE_VALUE;
    }
    FILE* stream = OpenStream(path, ModeFor(disposition, (access & GENERIC_WRITE) != 0));
    if (stream == nullptr) {
        g_lastError = ERROR_FILE_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    g_lastError = ERROR_SUCCESS;
    return stream;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD length, DWORD* bytesRead, void*) {
    if (!Usable(file)) {
        return RefuseTransfer(bytesRead);
    }
    // A zero length never touches the buffer and counts as a full read.
    size_t got = length == 0 ? 0 : std::fread(buffer, 1, length, Stream(file));
    if (bytesRead != nullptr) {
        *bytesRead = static_cast<DWORD>(got);
    }
    // A short read at the end is still a success: asking for 100 bytes with 40 left returns 1 and
    // a count of 40.
    if (got == length || std::feof(Stream(file)) != 0) {
        return 1;
    }
    g_lastError = ERROR_READ_FAULT;
    return 0;
}

BOOL WriteFile(HANDLE file, const void* data, DWORD length, DWORD* bytesWritten, void*) {
    if (!Usable(file)) {
        return RefuseTransfer(bytesWritten);
    }
    // The count covers bytes accepted by the stream; a disk error may surface only at a later
    // flush or close.
    size_t put = length == 0 ? 0 : std::fwrite(data, 1, length, Stream(file));
    if (bytesWritten != nullptr) {
        *bytesWritten = static_cast<DWORD>(put);
    }
    if (put == length) {
        return 1;
    }
    g_lastError = ERROR_WRITE_FAULT;
    return 0;
}

BOOL CloseHandle(HANDLE file) {
    if (!Usable(file)) {
        g_lastError = ERROR_INVALID_HANDLE;
        return 0;
    }
    // Closing flushes first, so 0 can mean buffered bytes were not written. The stream is gone
    // either way.
    return std::fclose(Stream(file)) == 0 ? 1 : 0;
}

DWORD SetFilePointer(HANDLE file, LONG offset, LONG*, DWORD origin) {
    if (!Usable(file)) {
        g_lastError = ERROR_INVALID_HANDLE;
        return INVALID_SET_FILE_POINTER;
    }
    // Must precede the table lookup below, which has entries for origins 0 to 2 only.
    if (origin > FILE_END) {
        g_lastError = ERROR_INVALID_PARAMETER;
        return INVALID_SET_FILE_POINTER;
    }
    static const int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (std::fseek(Stream(file), offset, kOrigins[origin]) != 0) {
        g_lastError = ERROR_NEGATIVE_SEEK;
        return INVALID_SET_FILE_POINTER;
    }
    long position = std::ftell(Stream(file));
    if (position < 0 || position > 0x7FFFFFFFL) {
        g_lastError = ERROR_NEGATIVE_SEEK;
        return INVALID_SET_FILE_POINTER;
    }
    return static_cast<DWORD>(position);
}

BOOL SetEndOfFile(HANDLE file) {
    if (!Usable(file)) {
        g_lastError = ERROR_INVALID_HANDLE;
        return 0;
    }
    // ftruncate works on the descriptor, so bytes still buffered would be written after the cut
    // and could lengthen the file again.
    std::fflush(Stream(file));
    long position = std::ftell(Stream(file));
    if (position < 0) {
        g_lastError = ERROR_NEGATIVE_SEEK;
        return 0;
    }
    // At position 100 a 300-byte file is cut to 100 bytes; at position 500 it grows to 500, the
    // gap reading as zeros.
    return ftruncate(fileno(Stream(file)), position) == 0 ? 1 : 0;
}

BOOL FlushFileBuffers(HANDLE file) {
    if (!Usable(file)) {
        g_lastError = ERROR_INVALID_HANDLE;
        return 0;
    }
    return std::fflush(Stream(file)) == 0 ? 1 : 0;
}

DWORD GetFileType(HANDLE file) {
    struct stat info {};
    if (!Usable(file) || fstat(fileno(Stream(file)), &info) != 0) {
        return FILE_TYPE_UNKNOWN;
    }
    if (S_ISREG(info.st_mode)) {
        return FILE_TYPE_DISK;
    }
    if (S_ISCHR(info.st_mode)) {
        return FILE_TYPE_CHAR;
    }
    return S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) ? FILE_TYPE_PIPE : FILE_TYPE_UNKNOWN;
}

BOOL SetStdHandle(DWORD selector, HANDLE handle) {
    switch (selector) {
    case STD_INPUT_HANDLE:
        g_stdInput = handle;
        return 1;
    case STD_OUTPUT_HANDLE:
        g_stdOutput = handle;
        return 1;
    case STD_ERROR_HANDLE:
        g_stdError = handle;
        return 1;
    default:
        g_lastError = ERROR_INVALID_HANDLE;
        return 0;
    }
}

HANDLE GetStdHandle(DWORD selector) {
    switch (selector) {
    case STD_INPUT_HANDLE:
        return g_stdInput != nullptr ? g_stdInput : stdin;
    case STD_OUTPUT_HANDLE:
        return g_stdOutput != nullptr ? g_stdOutput : stdout;
    case STD_ERROR_HANDLE:
        return g_stdError != nullptr ? g_stdError : stderr;
    default:
        g_lastError = ERROR_INVALID_HANDLE;
        return INVALID_HANDLE_VALUE;
    }
}

HINSTANCE GetModuleHandleA(const char* name) {
    return name == nullptr ? 0x400000 : 0;
}

int _strcmpi(const char* a, const char* b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
        int diff = lower(*x) - lower(*y);
        // With equal bytes, a zero in one text is a zero in both, so neither is read past its end.
        // "ab" against "abc" gives 0 - 99 = -99.
        if (diff != 0 || *x == 0) {
            return diff;
        }
    }
}
