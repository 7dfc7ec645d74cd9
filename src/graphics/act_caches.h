// The process-wide caches behind CoreActClass: loaded descriptors (never removed) and loaded sprite sets
// (reference counted, freed when the last user goes, reloaded in place when wanted again). Both are singly
// linked lists, newest first. Names of 16 characters or more do not fit the caches: such descriptors are
// read anew each time and such sprite sets are never shared.
#pragma once

#include "graphics/act_descriptor.h"
#include "graphics/sprite_data_file.h"

#include <forward_list>
#include <string>

constexpr size_t kMaxCachedNameLength = 15;

struct ActDescriptorEntry {
    std::string name;
    ActDescriptor descriptor;
};

struct SpriteSetEntry {
    std::string name;
    SpriteSet sprites;
    int32_t referenceCount = 0;
};

extern std::forward_list<ActDescriptorEntry> LatestLoadedAct;
extern std::forward_list<SpriteSetEntry> LoadActHelperSpriteMapPair;

// The cached descriptor of NAME, reading and caching it on a miss. Null when it cannot be opened or its
// first line is bad (one diagnostic; nothing is cached). Actions without frames show a message box (text:
// the action, caption: the descriptor) when the descriptor is read. Called by CoreActClass's constructor.
const ActDescriptor* AcquireActDescriptor(const char* name);

// Takes a reference on the sprite set of spriteFile, loading it (or reloading an entry whose count fell
// to 0) with the adjustments given. Null when the file cannot be opened (one diagnostic). Called by
// CoreActClass::LoadActSpriteData.
SpriteSetEntry* AcquireSpriteSet(const char* spriteFile, int xAdjust, int yAdjust);

// Drops the reference of the entry whose solid array is solidImages; the last one frees its sprites (the
// entry stays for reloading, unless its name is too long to be found again). Called by ~CoreActClass.
void ReleaseSpriteSet(ImageVectorWithHeader* const* solidImages);
