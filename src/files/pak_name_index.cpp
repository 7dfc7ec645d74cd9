#include "files/pak_name_index.h"

#include "files/pak_archive.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

struct Found {
    UnpackedFilePakStruct* archive;
    const ArchiveEntry* entry;
};

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

using NameIndex = std::unordered_map<std::string, Found, NameHash, std::equal_to<>>;

// Lives as long as the archives it points into, which are never released.
NameIndex& Index() {
    static NameIndex* index = new NameIndex;
    return *index;
}

// Lowers A-Z only, the letters the name comparison folds; returns the length written, or -1 when name
// does not fit.
int Lowered(const char* name, char* out, int capacity) {
    int length = 0;
    for (; name[length] != 0; ++length) {
        if (length == capacity) {
            return -1;
        }
        char c = name[length];
        out[length] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    }
    return length;
}

} // namespace

void IndexArchiveEntries(UnpackedFilePakStruct* archive) {
    NameIndex& index = Index();
    char lowered[256];
    // Walking the directory backwards lets the earliest visible record of a name be written last.
    for (size_t i = archive->entries.size(); i-- > 0;) {
        const ArchiveEntry& entry = archive->entries[i];
        if (entry.type != kPakEntryStored && entry.type != kPakEntryCompressed) {
            continue;
        }
        int length = Lowered(entry.name, lowered, sizeof lowered);
        if (length < 0 || length > kMaxResourceNameLength) {
            continue; // no name the game can ask for is this long
        }
        index.insert_or_assign(std::string(lowered, static_cast<size_t>(length)), Found{archive, &entry});
    }
}

const ArchiveEntry* FindArchiveEntry(const char* name, UnpackedFilePakStruct** archive) {
    char lowered[kMaxResourceNameLength];
    int length = name == nullptr ? -1 : Lowered(name, lowered, kMaxResourceNameLength);
    if (length < 0) {
        return nullptr;
    }
    const NameIndex& index = Index();
    auto found = index.find(std::string_view(lowered, static_cast<size_t>(length)));
    if (found == index.end()) {
        return nullptr;
    }
    if (archive != nullptr) {
        *archive = found->second.archive;
    }
    return found->second.entry;
}
