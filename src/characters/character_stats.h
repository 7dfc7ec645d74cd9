// The statistics of a character, the built-in table of the ten playable characters with its optional
// override file "default.txt", and the names and starting equipment that go with each row. The table is
// read by character construction, saved-game loading and the content tool. Main thread only.
#pragma once

#include <cstdint>

class UnpackedFileBase;

// The 24 statistics of a character, in the order saved games store them (24 little-endian int32).
struct NumericalCharacterStats {
    int32_t HitPoints;
    int32_t MaxHitPoints;
    int32_t MagicPoints;
    int32_t MaxMagicPoints;
    int32_t Power;
    int32_t Speed;
    int32_t Guard;
    int32_t ToHit;
    int32_t ResF;
    int32_t ResI;
    int32_t ResLi;
    int32_t ResW;
    int32_t ResLa;
    int32_t Eye;
    int32_t ComboLevel;
    int32_t PowerGrowth;
    int32_t SpeedGrowth;
    int32_t GuardGrowth;
    int32_t ToHitGrowth;
    int32_t Experience;
    int32_t Level;
    int32_t Stage;
    int32_t CastStrain;
    int32_t AddExp;
};
constexpr int kCharacterStatCount = 24;
static_assert(sizeof(NumericalCharacterStats) == kCharacterStatCount * 4, "saved as 24 int32");

constexpr int kPlayableCharacters = 10;
constexpr int kCharacterStages = 4;
constexpr int kSpriteNameSize = 16;

// One row of the built-in table: name, type, statistics and one pair of sprite files per stage (the first
// for scenes of kind 0, the second for every other kind).
struct DefaultCharacterEntry {
    const char* name;
    int32_t type;
    NumericalCharacterStats stats;
    const char* spriteNames[kCharacterStages * 2];
};

// Ten rows and a row with a null name that ends the table. Writable: "default.txt" changes its values.
extern DefaultCharacterEntry ListOfDefaultCharacterStats[kPlayableCharacters + 1];
extern const char* const CharacterNames[kPlayableCharacters];
// The casting aura shown around a playable character when it casts, by type; null for none.
extern const char* const PointersMagicAnimation[kPlayableCharacters];
// Set once "default.txt" has been looked for (also when it was missing).
extern bool HasLoadedDefaultTxt;

// The row of a playable character's name, or -1 for any other name.
int FindDefaultCharacterRow(const char* name);

// Reads "default.txt" records from stream into the table: a name, then its eight, five and nine values.
// The first word that is no playable name ends the reading. A null stream changes nothing. Called by
// LoadDefaultTxtOnce and by the content tool and the fuzz target on their own streams.
void ReadDefaultCharacterStats(UnpackedFileBase* stream);
// Looks for "default.txt" through the resource lookup the first time it is called. Called by the character
// constructor.
void LoadDefaultTxtOnce();
// Puts the built-in values back and forgets that "default.txt" was read. For tests and the content tool.
void RestoreDefaultCharacterStats();

// The sprite file names of a type's stage; the type and stage are clamped to the table, so any stored
// value names a file of the table.
const char* DefaultSpriteName(int type, int stage, int which);

// The starting items of a type: pairs of item number and slot, ended by a pair of zeros.
struct StartingItem {
    int32_t item;
    int32_t slot;
};
constexpr int kStartingItemPairs = 4;
extern const StartingItem StartingEquipment[kPlayableCharacters][kStartingItemPairs];

// Reads statistic number index (0..23) of stats; any other index reads as 0.
int32_t StatAt(const NumericalCharacterStats& stats, int index);
// Adds without overflowing: the sum is held at the int32 limits. The statistics of a long game grow only
// by additions, so this keeps every stored value meaningful.
int32_t SaturatingAdd(int32_t a, int32_t b);
