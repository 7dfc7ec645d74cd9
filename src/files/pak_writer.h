// Writing PAK archives (the format is described in files/pak_archive.h): used by the content tool and by the
// tests to build fixtures. The bytes depend on the entries alone: entry data in the order given, then the
// directory in the same order, then the trailer with a zero last byte.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct PakSourceEntry {
    std::string name;          // at most 255 bytes
    uint8_t type = 0;          // kPakEntryStored, kPakEntryCompressed, or any other value for tests
    std::vector<uint8_t> data; // the bytes as stored in the archive
    uint32_t contentSize = 0;  // the bytes it yields when read
};

// A stored entry of content, or a compressed one when allowCompression is set and that makes it smaller.
PakSourceEntry MakePakEntry(std::string name, std::span<const uint8_t> content, bool allowCompression);

// The archive holding entries; false with a message in error when a name is longer than 255 bytes or the
// archive would reach 2 GiB.
bool BuildPakArchive(std::span<const PakSourceEntry> entries, std::vector<uint8_t>& archive,
                     std::string& error);
