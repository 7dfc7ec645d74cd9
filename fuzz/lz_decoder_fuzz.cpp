// The decompressor on arbitrary compressed bytes: the input's first four bytes give the content size
// (limited to what the bytes can describe), the rest are the compressed bytes. Every way of reading must
// yield the same content: in pieces, byte by byte, and again after seeking back to the start.
#include "files/memory_stream.h"
#include "files/pak_archive.h"
#include "files/pak_writer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    std::vector<uint8_t> packed(data + 4, data + size);
    uint32_t limit = static_cast<uint32_t>(packed.size()) * 8 + 136;
    uint32_t contentSize =
        (data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24) % (limit + 1);
    std::vector<PakSourceEntry> entries{{"x", 1, packed, contentSize}};
    std::vector<uint8_t> archiveBytes;
    std::string error;
    if (!BuildPakArchive(entries, archiveBytes, error)) {
        __builtin_trap();
    }
    auto archive =
        ReadPakDirectory(std::make_unique<UnpackedFileMemory>(std::move(archiveBytes)), "fuzz.pak");
    if (archive == nullptr || archive->entryCount != 1) {
        __builtin_trap();
    }
    int bufferSize = 1 + data[0] % 40;
    std::unique_ptr<UnpackedFileBase> stream(
        OpenArchiveEntry(archive.get(), archive->entries[0], bufferSize));
    std::vector<uint8_t> first(contentSize);
    size_t got = 0;
    for (int piece = 1; got < contentSize; piece = piece * 3 % 1000 + 1) {
        int n = stream->readFile(first.data() + got, piece);
        if (n <= 0) {
            __builtin_trap(); // a read may not end before the content size
        }
        got += static_cast<size_t>(n);
    }
    if (stream->readByte() != -1) {
        __builtin_trap();
    }
    stream->setFilePointer(0, 0);
    for (size_t i = 0; i < contentSize; ++i) {
        if (stream->readByte() != first[i]) {
            __builtin_trap();
        }
    }
    stream->setFilePointer(static_cast<int>(contentSize / 2), 0);
    std::vector<uint8_t> half(contentSize - contentSize / 2);
    if (stream->readFile(half.data(), static_cast<int>(half.size())) != static_cast<int>(half.size()) ||
        !std::equal(half.begin(), half.end(), first.begin() + contentSize / 2)) {
        __builtin_trap();
    }
    return 0;
}
