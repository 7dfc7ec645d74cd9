/*
 * Turns named contents into archive bytes in two steps: MakePakEntry picks the stored form of one
 * content, and BuildPakArchive lays out prepared entries. The builder checks name lengths and the
 * total size first. It then appends the data while noting offsets, which the directory records
 * written afterwards need.
 */
#include "files/pak_writer.h"

#include "files/little_endian.h"
#include "files/lz_encoder.h"
#include "files/pak_archive.h"

PakSourceEntry MakePakEntry(std::string name, std::span<const uint8_t> content, bool allowCompression) {
    PakSourceEntry entry{std::move(name), kPakEntryStored, {}, static_cast<uint32_t>(content.size())};
    if (allowCompression && !content.empty()) {
        std::vector<uint8_t> packed = CompressLz(content);
        // A tie stays stored, since compression would save nothing.
        if (packed.size() < content.size()) {
            entry.type = kPakEntryCompressed;
            entry.data = std::move(packed);
            return entry;
        }
    }
    entry.data.assign(content.begin(), content.end());
    return entry;
}

bool BuildPakArchive(std::span<const PakSourceEntry> entries, std::vector<uint8_t>& archive,
                     std::string& error) {
    // Summed in 64 bits before anything is written: one 5-byte entry named "a.txt" gives 9 + 5 +
    // 15 + 5 = 34.
    uint64_t total = kPakTrailerSize;
    for (const PakSourceEntry& entry : entries) {
        if (entry.name.size() > 255) {
            error = "entry name longer than 255 bytes: " + entry.name.substr(0, 40) + "...";
            return false;
        }
        total += entry.data.size() + kPakRecordFixedSize + entry.name.size();
    }
    if (total > 0x7FFFFFFFu) {
        error = "the archive would reach 2 GiB";
        return false;
    }
    // Reached only after the checks pass, so a refused build leaves the caller's archive
    // untouched.
    archive.clear();
    archive.reserve(total);
    std::vector<uint32_t> offsets;
    for (const PakSourceEntry& entry : entries) {
        offsets.push_back(static_cast<uint32_t>(archive.size()));
        archive.insert(archive.end(), entry.data.begin(), entry.data.end());
    }
    uint32_t directoryOffset = static_cast<uint32_t>(archive.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const PakSourceEntry& entry = entries[i];
        archive.push_back(static_cast<uint8_t>(entry.name.size()));
        archive.push_back(entry.type);
        PutU32(archive, offsets[i]);
        PutU32(archive, static_cast<uint32_t>(entry.data.size()));
        PutU32(archive, entry.contentSize);
        archive.insert(archive.end(), entry.name.begin(), entry.name.end());
        // The last of the 15 fixed bytes, after 1 + 1 + 4 + 4 + 4; the name length leaves it out.
        archive.push_back(0);
    }
    PutU32(archive, directoryOffset);
    PutU32(archive, static_cast<uint32_t>(entries.size()));
    archive.push_back(0);
    return true;
}
