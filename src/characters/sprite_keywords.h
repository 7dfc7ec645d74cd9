// The numbers a character's sprite file carries as pseudo-actions named "@...": the value of a keyword
// is a frame number of that action (the first, unless said otherwise), 0 when the action is absent or has
// too few frames. Read by the character when it loads its sprite, by the content tool and the fuzz target.
#pragma once

#include <cstdint>
#include <vector>

struct ActAction;

// Frame index of keyword's action in actions[0 .. count - 1]; 0 when absent.
int32_t SpriteKeywordFrame(const ActAction* actions, int count, const char* keyword, int index);

constexpr int kElementCount = 5; // 1 fire, 2 ice, 3 lightning, 4 wind, 5 "la"
// The "@res-" keywords by element number (entry 0 unused).
extern const char* const ListOfResistances[kElementCount + 1];

struct CharacterSpriteKeywords {
    int32_t hp, mp, power, speed, toHit, guard, eye, addExp;
    int32_t resistances[kElementCount + 1]; // by element, negative values counted as 0
    std::vector<int32_t> items;             // "@item": the items that may be dropped, 0 or less none
    int32_t magic;                          // "@magic": the item number of the character's spell
    int32_t sfx[4];                         // "@sfx": death, hurt and the two blow sounds
};

// Every keyword as a character reads it.
CharacterSpriteKeywords ReadCharacterSpriteKeywords(const ActAction* actions, int count);
