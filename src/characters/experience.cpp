#include "characters/experience.h"

#include <climits>

#include "characters/character_stats.h"

namespace {

constexpr int32_t kUnfilledTable[kExperienceLevels] = {1000, 2200, 3000, 4000, kTableUnfilledMark};

int32_t GrownByEightPercent(int32_t value) {
    const long long grown = static_cast<long long>(value) * 108 / 100;
    return static_cast<int32_t>(grown > INT_MAX ? INT_MAX : grown < INT_MIN ? INT_MIN : grown);
}

} // namespace

int32_t ExperienceTable_Leveling[kExperienceLevels] = {1000, 2200, 3000, 4000, kTableUnfilledMark};
int32_t ExperienceTable_CharacterWindow[kExperienceLevels] = {0, 2200, 3000, 4000, kTableUnfilledMark};
const float ExpRequirementLevel4 = 4000.0f;
const float ExpIncreasePerLevel = 1.2f;

void FillExperienceTable(int32_t (&table)[kExperienceLevels]) {
    if (table[4] != kTableUnfilledMark) {
        return;
    }
    // Single precision, as the tables were always computed; the last entries are far from 4000 x 1.2^n
    // in double precision, and saved characters' levels depend on the exact values.
    float requirement = ExpRequirementLevel4;
    for (int level = 3; level < kExperienceLevels; ++level) {
        table[level] = static_cast<int32_t>(requirement);
        requirement *= ExpIncreasePerLevel;
    }
}

void ResetExperienceTables() {
    for (int level = 0; level < kExperienceLevels; ++level) {
        ExperienceTable_Leveling[level] = kUnfilledTable[level];
        ExperienceTable_CharacterWindow[level] = kUnfilledTable[level];
    }
    ExperienceTable_CharacterWindow[0] = 0;
}

bool ReadyForNextLevel(const NumericalCharacterStats& stats) {
    FillExperienceTable(ExperienceTable_Leveling);
    FillExperienceTable(ExperienceTable_CharacterWindow);
    // A level outside the table (a damaged save) never rises instead of reading beyond it.
    return stats.Level >= 0 && stats.Level < kExperienceLevels &&
           stats.Experience > ExperienceTable_Leveling[stats.Level];
}

void RaiseOneLevel(NumericalCharacterStats& stats) {
    stats.Level += 1;
    stats.Power = SaturatingAdd(stats.Power, stats.PowerGrowth / 5);
    stats.Speed = SaturatingAdd(stats.Speed, stats.SpeedGrowth / 5);
    stats.Guard = SaturatingAdd(stats.Guard, stats.GuardGrowth / 5);
    stats.ToHit = SaturatingAdd(stats.ToHit, stats.ToHitGrowth / 5);
    stats.MaxHitPoints = stats.HitPoints = GrownByEightPercent(stats.MaxHitPoints);
    stats.MaxMagicPoints = stats.MagicPoints = GrownByEightPercent(stats.MaxMagicPoints);
}
