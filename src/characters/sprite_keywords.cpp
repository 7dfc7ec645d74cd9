/*
 * Looks up a sprite's "@..." actions by name and reads their frame lists as arrays of numbers. The
 * keyword reader gathers the whole set through that one lookup, so missing data turns into 0
 * instead of an error.
 */
#include "characters/sprite_keywords.h"

#include <cstring>

#include "graphics/act_descriptor.h"

namespace {

const ActAction* FindAction(const ActAction* actions, int count, const char* keyword) {
    // A null array counts as empty, and of two actions with the same name the first wins.
    for (int i = 0; actions != nullptr && i < count; ++i) {
        if (std::strcmp(actions[i].name.c_str(), keyword) == 0) {
            return &actions[i];
        }
    }
    return nullptr;
}

} // namespace

const char* const ListOfResistances[kElementCount + 1] = {nullptr,   "@res-f", "@res-i",
                                                          "@res-li", "@res-w", "@res-la"};

int32_t SpriteKeywordFrame(const ActAction* actions, int count, const char* keyword, int index) {
    const ActAction* action = FindAction(actions, count, keyword);
    // Callers may ask past the end: if "@sfx" has frames 7 and 9, indexes 2 and 3 give 0.
    if (action == nullptr || index < 0 || index >= static_cast<int>(action->frames.size())) {
        return 0;
    }
    return action->frames[index];
}

CharacterSpriteKeywords ReadCharacterSpriteKeywords(const ActAction* actions, int count) {
    auto first = [&](const char* keyword) { return SpriteKeywordFrame(actions, count, keyword, 0); };
    CharacterSpriteKeywords k{};
    k.hp = first("@hp");
    k.mp = first("@mp");
    k.power = first("@power");
    k.speed = first("@speed");
    k.toHit = first("@tohit");
    k.guard = first("@guard");
    k.eye = first("@eye");
    k.addExp = first("@addexp");
    for (int element = 1; element <= kElementCount; ++element) {
        const int32_t value = first(ListOfResistances[element]);
        k.resistances[element] = value > 0 ? value : 0;
    }
    // The list is copied, so the result does not depend on actions afterwards.
    if (const ActAction* items = FindAction(actions, count, "@item")) {
        k.items = items->frames;
    }
    k.magic = first("@magic");
    for (int i = 0; i < 4; ++i) {
        k.sfx[i] = SpriteKeywordFrame(actions, count, "@sfx", i);
    }
    return k;
}
