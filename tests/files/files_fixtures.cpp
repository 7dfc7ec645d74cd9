/*
 * Builds the inputs and surroundings that the file tests share. The generators turn a size and a
 * seed into repeatable bytes, the archive helpers pass entries through the writer and read the
 * result back from memory, and ReadAll drains a stream opened on them. ScratchDirectory changes
 * the working directory of the whole process, so objects whose lives overlap must be destroyed in
 * reverse order of creation.
 */
#include "files_fixtures.h"

#include "files/memory_stream.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<uint8_t> SampleText(size_t size, uint32_t seed) {
    static const char* const kWords[] = {"walk",      "attack", "door",   "gate",  "switch",
                                         "knight",    "healer", "gold",   "scene", "#talk",
                                         "; comment", "sword",  "potion", "north", "east"};
    // The standard fixes the output sequence of mt19937 for a given seed. Taking remainders
    // directly, and not through a library distribution, keeps the text the same on every standard
    // library.
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < size) {
        text += kWords[random() % std::size(kWords)];
        text += ' ';
        text += std::to_string(static_cast<int>(random() % 2000) - 100);
        text += random() % 4 == 0 ? "\r\n" : " ";
    }
    // The loop stops at or beyond size, so the cut may fall inside a word or between the two
    // line-end bytes.
    text.resize(size);
    return Bytes(text);
}

std::vector<uint8_t> SampleSprite(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> row;
    while (bytes.size() < size) {
        // Two times in three the previous row is written once more before a new one is made, which
        // gives the encoder repeats a whole row apart.
        if (!row.empty() && random() % 3 != 0) {
            bytes.insert(bytes.end(), row.begin(), row.end()); // a row like the one above
        }
        row.clear();
        // The length is checked between runs, so a row can overshoot: from 94 bytes, a run of 12
        // pixels ends it at 118.
        while (row.size() < 96) {
            uint16_t pixel = static_cast<uint16_t>(random() % 5 == 0 ? 0 : 0x7BEF + random() % 64);
            for (uint32_t run = 1 + random() % 12; run > 0; --run) {
                row.push_back(static_cast<uint8_t>(pixel));
                row.push_back(static_cast<uint8_t>(pixel >> 8));
            }
        }
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    return bytes;
}

std::vector<uint8_t> ArchiveOf(const std::vector<PakSourceEntry>& entries) {
    std::vector<uint8_t> archive;
    std::string error;
    // A failed build marks the test as failed but still returns whatever was written, so the
    // caller carries on with it.
    EXPECT_TRUE(BuildPakArchive(entries, archive, error)) << error;
    return archive;
}

PakSourceEntry RawEntry(std::string name, uint8_t type, std::vector<uint8_t> data, uint32_t contentSize) {
    return {std::move(name), type, std::move(data), contentSize};
}

std::unique_ptr<UnpackedFilePakStruct> ArchiveInMemory(std::vector<uint8_t> archive, const char* name) {
    return ReadPakDirectory(std::make_unique<UnpackedFileMemory>(std::move(archive)), name);
}

// chunk must be positive, as it sizes the buffer. A short read does not end the loop; a result of
// zero or less does, so a read error looks like the end of the stream.
std::vector<uint8_t> ReadAll(UnpackedFileBase& stream, int chunk) {
    std::vector<uint8_t> all;
    std::vector<uint8_t> piece(static_cast<size_t>(chunk));
    for (;;) {
        int got = stream.readFile(piece.data(), chunk);
        if (got <= 0) {
            return all;
        }
        all.insert(all.end(), piece.begin(), piece.begin() + got);
    }
}

ScratchDirectory::ScratchDirectory() : previous(std::filesystem::current_path()) {
    static int counter = 0;
    // The process id separates test programs running at once, and the counter separates objects
    // within one program.
    path = std::filesystem::temp_directory_path() /
           ("morvik-files-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // An earlier process with the same id may have left a folder of this name behind.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    std::filesystem::current_path(path);
}

ScratchDirectory::~ScratchDirectory() {
    // Leaves the folder before deleting it, so that the process is not left in a directory that no
    // longer exists.
    std::filesystem::current_path(previous);
    std::error_code ignored;
    // The overload with an error code reports failure without throwing, which matters in a
    // destructor.
    std::filesystem::remove_all(path, ignored);
}

void ScratchDirectory::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(path / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
