// A character's sprite descriptor of any bytes: the "@" keywords must read without going outside the
// actions, and the resistances a character uses must never be negative.
#include "characters/sprite_keywords.h"
#include "files/memory_stream.h"
#include "graphics/act_descriptor.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UnpackedFileMemory stream(std::vector<uint8_t>(data, data + size));
    ActDescriptor descriptor;
    ReadActDescriptor(&stream, "fuzz.act", descriptor);
    const CharacterSpriteKeywords k =
        ReadCharacterSpriteKeywords(descriptor.actions.data(), static_cast<int>(descriptor.actions.size()));
    for (int element = 1; element <= kElementCount; ++element) {
        if (k.resistances[element] < 0) {
            std::abort();
        }
    }
    // Out-of-range frame indices read as 0.
    if (SpriteKeywordFrame(descriptor.actions.data(), static_cast<int>(descriptor.actions.size()), "@sfx",
                           -1) != 0) {
        std::abort();
    }
    return 0;
}
