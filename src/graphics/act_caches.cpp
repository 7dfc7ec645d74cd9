/*
 * Keeps descriptors and sprite sets in two global lists so that users of the same name can share
 * one copy. Both acquire functions search by name first and load on a miss; ReleaseSpriteSet finds
 * its entry by the address of the solid image array instead. The returned pointers lead into list
 * nodes, which stay in place while other nodes are added or erased.
 */
#include "graphics/act_caches.h"

#include "files/printable_text.h"
#include "files/unpacked_file.h"
#include "graphics/resource_bytes.h"
#include "winshim/window_shim.h"

#include <cstdio>
#include <memory>

std::forward_list<ActDescriptorEntry> LatestLoadedAct;
std::forward_list<SpriteSetEntry> LoadActHelperSpriteMapPair;

namespace {

// A name of 15 characters is cached, one of 16 is not.
bool Cacheable(const char* name) {
    return std::char_traits<char>::length(name) <= kMaxCachedNameLength;
}

// Descriptors read under a name too long for the cache, kept alive for as long as the process runs like
// the cached ones (their action tables are shared by every object made from them).
std::forward_list<ActDescriptor> g_uncachedDescriptors;

bool LoadSprites(const char* name, int xAdjust, int yAdjust, SpriteSet& sprites) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeResource(name, bytes)) {
        std::fprintf(stderr, "act: %s: cannot open the sprite data file\n", PrintableText(name).c_str());
        return false;
    }
    DecodeSpriteDataFile(bytes, name, xAdjust, yAdjust, sprites);
    return true;
}

} // namespace

const ActDescriptor* AcquireActDescriptor(const char* name) {
    if (Cacheable(name)) {
        for (const ActDescriptorEntry& entry : LatestLoadedAct) {
            if (entry.name == name) {
                return &entry.descriptor;
            }
        }
    }
    std::unique_ptr<UnpackedFileBase> stream(
        UnpackedFileBase::LoadFileFromArchive(name, kResourceBufferSize));
    if (stream == nullptr) {
        std::fprintf(stderr, "act: %s: cannot open the descriptor\n", PrintableText(name).c_str());
        return nullptr;
    }
    ActDescriptor descriptor;
    const bool read = ReadActDescriptor(stream.get(), name, descriptor);
    // Closes the stream before the message boxes below, which wait for the user.
    stream.reset();
    if (!read) {
        return nullptr;
    }
    for (const ActAction& action : descriptor.actions) {
        if (action.frames.empty()) {
            MessageBoxA(0, action.name.c_str(), name, MB_OK);
        }
    }
    if (!Cacheable(name)) {
        g_uncachedDescriptors.push_front(std::move(descriptor));
        return &g_uncachedDescriptors.front();
    }
    LatestLoadedAct.push_front(ActDescriptorEntry{name, std::move(descriptor)});
    return &LatestLoadedAct.front().descriptor;
}

SpriteSetEntry* AcquireSpriteSet(const char* spriteFile, int xAdjust, int yAdjust) {
    SpriteSetEntry* entry = nullptr;
    if (Cacheable(spriteFile)) {
        for (SpriteSetEntry& candidate : LoadActHelperSpriteMapPair) {
            if (candidate.name == spriteFile) {
                entry = &candidate;
                break;
            }
        }
    }
    // While the set is in use, the adjustments passed here have no effect: the sprites keep those
    // of the call that loaded them.
    if (entry != nullptr && entry->referenceCount > 0) {
        ++entry->referenceCount;
        return entry;
    }
    // Loaded into a local first, so a failure leaves the list and an entry with count 0 unchanged.
    SpriteSet sprites;
    if (!LoadSprites(spriteFile, xAdjust, yAdjust, sprites)) {
        return nullptr;
    }
    if (entry == nullptr) {
        LoadActHelperSpriteMapPair.push_front(SpriteSetEntry{spriteFile, {}, 0});
        entry = &LoadActHelperSpriteMapPair.front();
    }
    entry->sprites = std::move(sprites);
    entry->referenceCount = 1;
    return entry;
}

void ReleaseSpriteSet(ImageVectorWithHeader* const* solidImages) {
    // A singly linked list can erase only the node after a given one, so before trails the loop by
    // one.
    auto before = LoadActHelperSpriteMapPair.before_begin();
    for (auto it = LoadActHelperSpriteMapPair.begin(); it != LoadActHelperSpriteMapPair.end();
         before = it++) {
        // Entries with count 0 hold freed sprites and must not match, whatever their array address
        // is.
        if (it->referenceCount <= 0 || it->sprites.solid.data() != solidImages) {
            continue;
        }
        if (--it->referenceCount == 0) {
            FreeSpriteSet(it->sprites);
            // No lookup finds a long name again, so its node would stay for good. The return below
            // leaves the loop before the erased iterator could be used.
            if (!Cacheable(it->name.c_str())) {
                LoadActHelperSpriteMapPair.erase_after(before);
            }
        }
        return;
    }
}
