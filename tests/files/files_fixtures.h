// Fixtures for the file-layer tests: contents of several shapes, archives built with the engine's own
// writer, whole-stream reads, and a scratch working directory for loose files and archives on disk.
#pragma once

#include "files/pak_archive.h"
#include "files/pak_writer.h"
#include "files/unpacked_file.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

std::vector<uint8_t> Bytes(std::string_view text);
// Words and numbers in lines, like the game's text data.
std::vector<uint8_t> SampleText(size_t size, uint32_t seed);
// Rows of 16-bit pixels with runs and repeats, like sprite data.
std::vector<uint8_t> SampleSprite(size_t size, uint32_t seed);
std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed);

std::vector<uint8_t> ArchiveOf(const std::vector<PakSourceEntry>& entries);
// An entry of any type with exactly these stored bytes and content size, for malformed cases.
PakSourceEntry RawEntry(std::string name, uint8_t type, std::vector<uint8_t> data, uint32_t contentSize);
// The directory of an archive held in memory, not registered; null when it is not an archive.
std::unique_ptr<UnpackedFilePakStruct> ArchiveInMemory(std::vector<uint8_t> archive,
                                                       const char* name = "test.pak");

// Everything left in stream, read in pieces of chunk bytes.
std::vector<uint8_t> ReadAll(UnpackedFileBase& stream, int chunk = 1000);

// Makes a fresh directory the working directory for the life of the object.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path previous;
    std::filesystem::path path;
};
