// PAK archives and the lookup of a resource by name.
//
// An archive is entry data, then a directory of records packed back to back, then a 9-byte trailer
// {uint32 directory offset, int32 entry count, one unused byte}; all integers little-endian. A record is
// {uint8 name length N, uint8 type, uint32 data offset, uint32 stored length, uint32 content size, N name
// bytes, a zero byte}. Type 0 is stored, 1 compressed (files/lz_decoder.h); other types are invisible.
//
// At start-up MainFunction registers "visual.pak", "morvik.pak", "music.pak", "hpatch.001", "hpatch.002" in
// that order; the newest archive is searched first, so patches replace entries of the base archives. The
// registry never changes afterwards and lives until the process ends. Game thread only.
#pragma once

#include "files/unpacked_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int kPakTrailerSize = 9;
constexpr int kPakRecordFixedSize = 15; // a record without its name bytes
constexpr uint8_t kPakEntryStored = 0;
constexpr uint8_t kPakEntryCompressed = 1;
constexpr int kMaxResourceNameLength = 127; // longer names are never found

struct ArchiveEntry {
    uint8_t type;
    uint32_t dataOffset;   // from the start of the archive
    uint32_t storedLength; // bytes the entry occupies in the archive
    uint32_t contentSize;  // bytes it yields when read
    const char* name;      // zero-terminated, as read (with its case); lives in the archive's name block
};

struct UnpackedFilePakStruct {
    int32_t entryCount = 0;                   // the valid directory records kept
    std::unique_ptr<UnpackedFileBase> stream; // over the whole archive; never closed while registered
    // The archive stream's read position as last left by any entry stream of this archive: an entry stream
    // seeks the archive stream only when this differs from where it wants to read.
    int32_t streamPosition = 0;
    std::vector<ArchiveEntry> entries;     // in directory order
    UnpackedFilePakStruct* next = nullptr; // the archive registered before this one
    std::vector<char> names;               // the entries' names, each zero-terminated
    std::string archiveName;               // as registered, for diagnostics
};

// The newest registered archive; the list runs through next to the oldest.
extern UnpackedFilePakStruct* GlobalUnpackedFilePakStruct;

// Registers one archive: the file of that name in the working directory or, failing that, an entry of that
// name in an archive registered before (an archive may live inside another, stored or compressed). A missing
// archive is skipped without a message, and so is one whose trailer gives no entries; a file too short to
// hold a trailer is skipped with a line on standard error ("pak: NAME: ..."). Directory records whose name
// or data lie outside the archive are skipped, with one line on standard error per archive. Called by
// MainFunction at start-up, once per archive, and by the content tool's cat.
void ProcessPakFile(const char* name);

// Opens a file on disk through the handle table with the given open flags (kOpenBinaryReadOnly), share mode
// kShareDenyNone and permission mode: the handle number, or -1.
int32_t ReadFileFixedSize(const char* path, unsigned flags, unsigned mode);

// Reads the directory of the archive stream covers, keeping the valid records. Returns null when the stream
// is not an archive: too short for a trailer, a trailer that puts the directory past the end or promises
// more records than the file can hold or a negative count (each with a line on standard error), or a
// trailer that gives no entries (silently). With reason given, the line's text goes there instead ("not an
// archive ..." or "holds no entries"). Used by LoadAndClosePak and by the content tool.
std::unique_ptr<UnpackedFilePakStruct> ReadPakDirectory(std::unique_ptr<UnpackedFileBase> stream,
                                                        const char* archiveName,
                                                        std::string* reason = nullptr);

// A new stream over one entry of archive: stored or compressed by the entry's type, null for other types.
UnpackedFileBase* OpenArchiveEntry(UnpackedFilePakStruct* archive, const ArchiveEntry& entry, int bufferSize);

// The first visible entry named name (ignoring the case of A-Z) in the newest archive that holds one, in
// directory order within an archive, or null; *archive (when given) receives its archive. Loose files are
// not looked at, and names longer than kMaxResourceNameLength are never found.
const ArchiveEntry* FindArchiveEntry(const char* name, UnpackedFilePakStruct** archive);
