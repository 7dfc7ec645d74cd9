#include "files/pak_archive.h"

#include "files/byte_reader.h"
#include "files/entry_streams.h"
#include "files/file_handles.h"
#include "files/handle_streams.h"
#include "files/pak_name_index.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

UnpackedFilePakStruct* GlobalUnpackedFilePakStruct = nullptr;

namespace {

// A record: the name length, the type, the data offset, the stored length and the content size (four bytes
// each), then the name from byte 14.
constexpr size_t kPakRecordNameOffset = 14;

// Whether a record's data lie inside an archive of archiveLength bytes and its sizes can be streamed. A
// compressed group of at most 17 bytes yields at most 136, so a content size beyond eight times the stored
// length (plus one group) cannot come from any encoder and would only make a reader decode padding.
bool ValidRecord(const ArchiveEntry& entry, int32_t archiveLength) {
    uint64_t end = static_cast<uint64_t>(entry.dataOffset) + entry.storedLength;
    if (end > static_cast<uint64_t>(archiveLength) || entry.contentSize > 0x7FFFFFFFu) {
        return false;
    }
    if (entry.type == kPakEntryCompressed) {
        return entry.contentSize <= static_cast<uint64_t>(entry.storedLength) * 8 + kLzMaxGroupOutput;
    }
    return true;
}

// Parses the directory bytes into archive, keeping the valid records; returns how many were bad.
int64_t ParseDirectory(const std::vector<uint8_t>& directory, int32_t count, int32_t archiveLength,
                       UnpackedFilePakStruct& archive) {
    std::vector<size_t> nameStarts;
    size_t at = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (directory.size() - at < static_cast<size_t>(kPakRecordFixedSize)) {
            break; // the count promises more records than the directory holds
        }
        const uint8_t* record = directory.data() + at;
        size_t nameLength = record[0];
        if (directory.size() - at < kPakRecordFixedSize + nameLength) {
            break; // the name runs past the directory
        }
        ArchiveEntry entry{record[1], 0, 0, 0, nullptr};
        const std::span<const uint8_t> fixed(record, kPakRecordFixedSize);
        ReadU32At(fixed, 2, entry.dataOffset);
        ReadU32At(fixed, 6, entry.storedLength);
        ReadU32At(fixed, 10, entry.contentSize);
        at += kPakRecordFixedSize + nameLength;
        if (!ValidRecord(entry, archiveLength)) {
            continue;
        }
        // The name is what precedes its zero byte; a missing terminator is supplied.
        const char* name = reinterpret_cast<const char*>(record + kPakRecordNameOffset);
        size_t length = strnlen(name, nameLength);
        nameStarts.push_back(archive.names.size());
        archive.names.insert(archive.names.end(), name, name + length);
        archive.names.push_back('\0');
        archive.entries.push_back(entry);
    }
    for (size_t i = 0; i < archive.entries.size(); ++i) {
        archive.entries[i].name = archive.names.data() + nameStarts[i];
    }
    archive.entryCount = static_cast<int32_t>(archive.entries.size());
    return static_cast<int64_t>(count) - archive.entryCount;
}

void Register(std::unique_ptr<UnpackedFilePakStruct> archive) {
    // Registered archives live until the process ends: the list owns them from here on.
    archive->next = GlobalUnpackedFilePakStruct;
    GlobalUnpackedFilePakStruct = archive.release();
    IndexArchiveEntries(GlobalUnpackedFilePakStruct);
}

} // namespace

namespace {

// Reports why a stream is not an archive: to reason when the caller asked for it, else on standard error.
std::unique_ptr<UnpackedFilePakStruct> Refuse(const char* archiveName, const std::string& text,
                                              std::string* reason, bool quiet = false) {
    if (reason != nullptr) {
        *reason = text;
    } else if (!quiet) {
        std::fprintf(stderr, "pak: %s: %s\n", archiveName, text.c_str());
    }
    return nullptr;
}

} // namespace

std::unique_ptr<UnpackedFilePakStruct> ReadPakDirectory(std::unique_ptr<UnpackedFileBase> stream,
                                                        const char* archiveName, std::string* reason) {
    if (stream == nullptr) {
        return nullptr;
    }
    stream->setFilePointer(0, 2);
    int32_t length = stream->getFilePointer();
    if (length < kPakTrailerSize) {
        return Refuse(archiveName,
                      std::to_string(length < 0 ? 0 : length) + " bytes is too short for an archive", reason);
    }
    uint8_t trailer[8];
    stream->setFilePointer(-kPakTrailerSize, 2);
    if (stream->readFile(trailer, 8) != 8) {
        return Refuse(archiveName, "cannot read the archive trailer", reason);
    }
    uint32_t directoryOffset = 0;
    uint32_t rawCount = 0;
    ReadU32At(trailer, 0, directoryOffset);
    ReadU32At(trailer, 4, rawCount);
    auto count = static_cast<int32_t>(rawCount);
    if (count == 0) {
        return Refuse(archiveName, "holds no entries", reason, true);
    }
    if (count < 0) {
        return Refuse(archiveName, "not an archive (its trailer gives " + std::to_string(count) + " records)",
                      reason);
    }
    const uint32_t directoryEnd = static_cast<uint32_t>(length - kPakTrailerSize);
    if (directoryOffset > directoryEnd) {
        return Refuse(archiveName,
                      "not an archive (its trailer puts the directory at byte " +
                          std::to_string(directoryOffset) + " of " + std::to_string(length) + ")",
                      reason);
    }
    // Every record takes at least its fixed bytes, so a larger count is not a damaged directory but a file
    // that is no archive (or one cut short, whose last bytes are no trailer).
    if (static_cast<uint64_t>(count) * kPakRecordFixedSize > directoryEnd - directoryOffset) {
        return Refuse(archiveName,
                      "not an archive (its trailer promises " + std::to_string(count) +
                          " records, more than " + std::to_string(directoryEnd - directoryOffset) +
                          " bytes of directory can hold)",
                      reason);
    }
    auto archive = std::make_unique<UnpackedFilePakStruct>();
    archive->archiveName = archiveName;
    // No more than count records of at most 270 bytes can be read, however far the trailer lies.
    const uint64_t longest = static_cast<uint64_t>(count) * (kPakRecordFixedSize + 255);
    std::vector<uint8_t> directory(
        static_cast<size_t>(std::min<uint64_t>(directoryEnd - directoryOffset, longest)));
    stream->setFilePointer(static_cast<int32_t>(directoryOffset), 0);
    int32_t got = stream->readFile(directory.data(), static_cast<int>(directory.size()));
    directory.resize(got < 0 ? 0 : static_cast<size_t>(got));
    int64_t bad = ParseDirectory(directory, count, length, *archive);
    if (bad > 0) {
        std::fprintf(stderr, "pak: %s: %lld bad directory records skipped\n", archiveName,
                     static_cast<long long>(bad));
    }
    archive->streamPosition = stream->getFilePointer();
    archive->stream = std::move(stream);
    return archive;
}

void UnpackedFileBase::LoadAndClosePak(UnpackedFileBase* stream, const char* archiveName) {
    if (stream == nullptr) {
        return;
    }
    std::unique_ptr<UnpackedFilePakStruct> archive =
        ReadPakDirectory(std::unique_ptr<UnpackedFileBase>(stream), archiveName);
    if (archive != nullptr) {
        Register(std::move(archive));
    }
}

int32_t ReadFileFixedSize(const char* path, unsigned flags, unsigned mode) {
    return OpenFileWithFlags(path, static_cast<int>(flags), kShareDenyNone, mode);
}

void ProcessPakFile(const char* name) {
    if (name == nullptr) {
        return;
    }
    int32_t handle = ReadFileFixedSize(name, kOpenBinaryReadOnly, 0);
    if (handle >= 0) {
        UnpackedFileBase::LoadAndClosePak(new UnpackedFileTiny(handle), name);
        return;
    }
    // An archive may itself be an entry of an archive registered before it.
    UnpackedFileBase::LoadAndClosePak(UnpackedFileBase::LoadFileFromArchive(name, kResourceBufferSize), name);
}

UnpackedFileBase* OpenArchiveEntry(UnpackedFilePakStruct* archive, const ArchiveEntry& entry,
                                   int bufferSize) {
    switch (entry.type) {
    case kPakEntryStored:
        return new UnpackedFile44(archive, entry, bufferSize);
    case kPakEntryCompressed:
        return new UnpackedFile8248(archive, entry, bufferSize);
    default:
        return nullptr;
    }
}

UnpackedFileBase* UnpackedFileBase::LoadFileFromArchive(const char* name, int bufferSize) {
    if (name == nullptr) {
        return nullptr;
    }
    size_t length = strnlen(name, kMaxResourceNameLength + 1);
    if (length > static_cast<size_t>(kMaxResourceNameLength)) {
        return nullptr; // no resource has a name this long
    }
    // Loose files are named with '\' where the game writes '/'.
    char path[kMaxResourceNameLength + 1];
    for (size_t i = 0; i <= length; ++i) {
        path[i] = name[i] == '/' ? '\\' : name[i];
    }
    int32_t handle = ReadFileFixedSize(path, kOpenBinaryReadOnly, 0);
    if (handle >= 0) {
        return new UnpackedFile32(handle, bufferSize);
    }
    UnpackedFilePakStruct* archive = nullptr;
    const ArchiveEntry* entry = FindArchiveEntry(name, &archive);
    return entry != nullptr ? OpenArchiveEntry(archive, *entry, bufferSize) : nullptr;
}

void UnpackedFileBase::CloseUnpackedFile(UnpackedFileBase* stream) {
    delete stream;
}
