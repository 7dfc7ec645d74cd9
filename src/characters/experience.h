// The experience tables and the arithmetic of one level gained. A character of level L rises to L + 1
// when its experience exceeds ExperienceTable_Leveling[L]. Both tables hold 666 in entry 4 until the first
// experience is added; then entries 3 .. 71 are computed as a series growing by 1.2 per level.
#pragma once

#include <cstdint>

struct NumericalCharacterStats;

constexpr int kExperienceLevels = 72;
constexpr int kTableUnfilledMark = 666;

extern int32_t ExperienceTable_Leveling[kExperienceLevels];
// The character window's copy: entry 0 is 0, otherwise the same values.
extern int32_t ExperienceTable_CharacterWindow[kExperienceLevels];
extern const float ExpRequirementLevel4; // 4000.0
extern const float ExpIncreasePerLevel;  // 1.2

// Fills entries 3 .. 71 of a table whose entry 4 still holds the mark (single-precision series, each
// entry the value truncated). Called when experience is added; a filled table is left alone.
void FillExperienceTable(int32_t (&table)[kExperienceLevels]);
// Puts both tables back to their unfilled state. For tests.
void ResetExperienceTables();

// Whether a character of these statistics rises a level now: its level is 0 .. 71 and its experience
// exceeds the table's entry for that level. Fills the tables first if needed.
bool ReadyForNextLevel(const NumericalCharacterStats& stats);
// The statistics of one level gained: level + 1, each blow statistic grows by its growth / 5, and the
// maxima of hit and magic points grow by 8 % and refill. Values are held at the int32 limits.
void RaiseOneLevel(NumericalCharacterStats& stats);
