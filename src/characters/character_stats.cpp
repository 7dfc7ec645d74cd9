/*
 * Keeps a changeable table of starting statistics and sprite names, one row per playable type,
 * beside a constant copy. LoadDefaultTxtOnce opens the text file and has ReadDefaultCharacterStats
 * overwrite the rows it names; RestoreDefaultCharacterStats copies the constants back and clears
 * the flag, so the next load reads the file again. Statistics are reached by index as a run of
 * 32-bit integers, so the order of the struct's fields is also the file's format.
 */
#include "characters/character_stats.h"

#include <climits>
#include <cstring>
#include <memory>

#include "files/text_records.h"
#include "files/unpacked_file.h"

namespace {

// Room for the 63 characters that "%63s" may store and the closing zero; the two must change
// together.
constexpr int kNameWordSize = 64;

// The built-in values; the table itself starts as a copy and may be changed by "default.txt".
const DefaultCharacterEntry kBuiltInStats[kPlayableCharacters + 1] = {
    {"rick",
     0,
     {58, 58, 54, 54, 4, 6, 5, 5, 0, 0, 30, 0, 0, 30, 2, 30, 25, 25, 20, 0, 1, 0, 0, 0},
     {"rick1b.act", "rick1t.act", "rick2b.act", "rick2t.act", "rick3b.act", "rick3t.act", "rick4b.act",
      "rickbt.act"}},
    {"armi",
     1,
     {32, 32, 71, 71, 2, 7, 5, 6, 2, 10, 5, 15, 10, 50, 0, 20, 30, 20, 30, 0, 1, 0, 0, 0},
     {"armi1b.act", "armi1t.act", "armi2b.act", "armi2t.act", "armi3b.act", "armi3t.act", "armi3b.act",
      "armi3t.act"}},
    {"bar",
     2,
     {71, 71, 34, 34, 7, 4, 6, 3, 0, 0, 0, 0, 30, 30, 1, 35, 20, 30, 20, 0, 1, 0, 0, 0},
     {"bar1b.act", "bar1t.act", "bar2b.act", "bar2t.act", "bar3b.act", "bar3t.act", "bar3b.act",
      "bar3t.act"}},
    {"meil",
     3,
     {62, 62, 44, 44, 5, 6, 4, 5, 0, 30, 0, 0, 0, 30, 3, 25, 30, 20, 25, 0, 1, 0, 0, 0},
     {"meil1b.act", "meil1t.act", "meil2b.act", "meil2t.act", "meil3b.act", "meil3t.act", "meil3b.act",
      "meil3t.act"}},
    {"enlike",
     4,
     {38, 38, 66, 66, 5, 6, 4, 7, 5, 4, 2, 7, 1, 50, 1, 15, 30, 20, 35, 0, 1, 0, 0, 0},
     {"enli1b.act", "enli1t.act", "enli2b.act", "enli2t.act", "enli3b.act", "enli3t.act", "enli3b.act",
      "enli3t.act"}},
    {"aris",
     5,
     {41, 41, 62, 62, 3, 7, 4, 6, 15, 3, 10, 5, 8, 50, 0, 15, 35, 20, 30, 0, 1, 0, 0, 0},
     {"aris1b.act", "aris1t.act", "aris2b.act", "aris2t.act", "aris3b.act", "aris3t.act", "aris3b.act",
      "aris3t.act"}},
    {"sha",
     6,
     {32, 32, 68, 68, 4, 6, 4, 6, 15, 0, 20, 0, 0, 50, 2, 20, 30, 20, 30, 0, 1, 0, 0, 0},
     {"sha1b.act", "sha1t.act", "sha2b.act", "sha2t.act", "sha3b.act", "sha3t.act", "sha3b.act",
      "sha3t.act"}},
    {"dov",
     7,
     {72, 72, 28, 28, 8, 3, 7, 2, 0, 30, 0, 0, 0, 30, 0, 40, 15, 35, 10, 0, 1, 0, 0, 0},
     {"dov1b.act", "dov1t.act", "dov2b.act", "dov2t.act", "dov3b.act", "dov3t.act", "dov3b.act",
      "dov3t.act"}},
    {"varcu",
     8,
     {70, 70, 30, 30, 5, 5, 3, 7, 0, 0, 0, 30, 0, 30, 4, 25, 15, 35, 10, 0, 1, 0, 0, 0},
     {"varcu1b.act", "varcu1t.act", "varcu2b.act", "varcu2t.act", "varcu3b.act", "varcu3t.act", "varcu3b.act",
      "varcu3t.act"}},
    {"snaik",
     9,
     {74, 74, 70, 70, 60, 50, 50, 30, 30, 0, 0, 0, 0, 30, 2, 30, 25, 25, 20, 0, 1, 0, 0, 0},
     {"snaik1b.act", "snaik1t.act", "snaik2b.act", "snaik2t.act", "snaik3b.act", "snaik3t.act", "snaik4b.act",
      "snaik4t.act"}},
    {nullptr, 0, {}, {}},
};

// A "default.txt" record gives statistics 0 .. 21 in order: eight of hit points, magic points and blows,
// the five resistances, then sight, combo, the four growths, experience, level and stage.
constexpr int kRecordStatCount = 22;

// Works because the struct is treated as consecutive int32_t fields. The index is not checked, so
// callers must stay within the struct.
int32_t* StatSlot(NumericalCharacterStats& stats, int index) {
    return reinterpret_cast<int32_t*>(&stats) + index;
}

} // namespace

// Has one row more than there are characters; that last row has a null name and no sprites.
DefaultCharacterEntry ListOfDefaultCharacterStats[kPlayableCharacters + 1] = {
    kBuiltInStats[0], kBuiltInStats[1], kBuiltInStats[2],  kBuiltInStats[3],
    kBuiltInStats[4], kBuiltInStats[5], kBuiltInStats[6],  kBuiltInStats[7],
    kBuiltInStats[8], kBuiltInStats[9], kBuiltInStats[10],
};

// The position is the character type, so the order must match the rows of the statistics table.
const char* const CharacterNames[kPlayableCharacters] = {"rick", "armi", "bar", "meil",  "enlike",
                                                         "aris", "sha",  "dov", "varcu", "snaik"};

// Null means that the type has no casting animation, so users must test the entry before passing
// it on.
const char* const PointersMagicAnimation[kPlayableCharacters] = {
    nullptr,      "m-armi.act",   nullptr, nullptr, nullptr,
    "m-aris.act", "m-shasha.act", nullptr, nullptr, nullptr};

// Each pair is an item and its slot, so {244, 40} puts item 244 into slot 40. Unused pairs have
// item 0 and are skipped when a record is created.
const StartingItem StartingEquipment[kPlayableCharacters][kStartingItemPairs] = {
    {{44, 0}, {244, 40}, {0, 0}, {0, 0}},    {{82, 0}, {223, 40}, {0, 0}, {0, 0}},
    {{54, 0}, {250, 40}, {0, 0}, {0, 0}},    {{45, 0}, {247, 40}, {0, 0}, {0, 0}},
    {{36, 0}, {0, 0}, {0, 0}, {0, 0}},       {{88, 0}, {208, 40}, {0, 0}, {0, 0}},
    {{83, 0}, {223, 40}, {0, 0}, {0, 0}},    {{77, 0}, {127, 1}, {248, 40}, {0, 0}},
    {{100, 0}, {118, 1}, {254, 40}, {0, 0}}, {{53, 0}, {121, 1}, {242, 40}, {0, 0}},
};

bool HasLoadedDefaultTxt = false;

int FindDefaultCharacterRow(const char* name) {
    if (name == nullptr) {
        return -1;
    }
    // Stops before the closing row, whose null name must not reach strcmp. The comparison is
    // exact, so "Rick" does not find "rick".
    for (int row = 0; row < kPlayableCharacters; ++row) {
        if (std::strcmp(name, ListOfDefaultCharacterStats[row].name) == 0) {
            return row;
        }
    }
    return -1;
}

void ReadDefaultCharacterStats(UnpackedFileBase* stream) {
    if (stream == nullptr) {
        return;
    }
    // Each record names a row, so a file can hold at most one record per word it has; the reading ends
    // at the first word that names none, the end of the stream included.
    for (;;) {
        char word[kNameWordSize];
        ReadInterpolatableString(stream, "%63s", word);
        const int row = FindDefaultCharacterRow(word);
        // There is no count of records in the file, so an unknown name also ends the reading and
        // any records after it are not applied. Rows already read keep their new values.
        if (row < 0) {
            return;
        }
        NumericalCharacterStats& stats = ListOfDefaultCharacterStats[row].stats;
        // Values go straight into the live row. Statistics from index 22 on are not in the file
        // and keep what the row had.
        for (int index = 0; index < kRecordStatCount; ++index) {
            ReadInterpolatableString(stream, "%d", StatSlot(stats, index));
        }
    }
}

void LoadDefaultTxtOnce() {
    if (HasLoadedDefaultTxt) {
        return;
    }
    // Set before the file is opened, so a missing file is not looked for again. The built-in
    // values then stay in use, as the reader returns at once on a null stream.
    HasLoadedDefaultTxt = true;
    std::unique_ptr<UnpackedFileBase> stream(UnpackedFileBase::LoadFileFromArchive("default.txt", 131072));
    ReadDefaultCharacterStats(stream.get());
}

void RestoreDefaultCharacterStats() {
    // Includes the closing row, so the whole table is the built-in one again. Changes made to the
    // live rows since the start are lost.
    for (int row = 0; row <= kPlayableCharacters; ++row) {
        ListOfDefaultCharacterStats[row] = kBuiltInStats[row];
    }
    HasLoadedDefaultTxt = false;
}

const char* DefaultSpriteName(int type, int stage, int which) {
    // Both numbers are brought into range rather than refused, so a type of 12 uses row 9 and a
    // negative stage uses stage 0.
    const int row = type < 0 ? 0 : type >= kPlayableCharacters ? kPlayableCharacters - 1 : type;
    const int pair = stage < 0 ? 0 : stage >= kCharacterStages ? kCharacterStages - 1 : stage;
    // Names are stored in pairs by stage: stage 1 with a nonzero which gives 1 * 2 + 1 = 3, for
    // type 8 "varcu2t.act".
    return ListOfDefaultCharacterStats[row].spriteNames[pair * 2 + (which != 0 ? 1 : 0)];
}

int32_t StatAt(const NumericalCharacterStats& stats, int index) {
    // An index outside the struct reads as 0, unlike StatSlot, which leaves the check to its
    // caller.
    if (index < 0 || index >= kCharacterStatCount) {
        return 0;
    }
    return reinterpret_cast<const int32_t*>(&stats)[index];
}

// The sum is formed in 64 bits, where two 32-bit values cannot overflow, and then limited:
// 2147483640 + 20 gives 2147483647 instead of wrapping to a negative number.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int32_t>(sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum);
}
