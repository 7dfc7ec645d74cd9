// "default.txt" of any bytes: the reading must end, every row must keep naming sprite files of the table,
// and levels gained from any statistics it gives must stay inside the experience table without overflow.
#include "characters/character_stats.h"
#include "characters/experience.h"
#include "files/memory_stream.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RestoreDefaultCharacterStats();
    UnpackedFileMemory stream(std::vector<uint8_t>(data, data + size));
    ReadDefaultCharacterStats(&stream);
    for (int row = 0; row < kPlayableCharacters; ++row) {
        const DefaultCharacterEntry& entry = ListOfDefaultCharacterStats[row];
        for (int which = 0; which < 2; ++which) {
            if (DefaultSpriteName(entry.type, entry.stats.Stage, which) == nullptr) {
                std::abort();
            }
        }
        NumericalCharacterStats stats = entry.stats;
        stats.Experience = INT_MAX;
        for (int levels = 0; ReadyForNextLevel(stats); ++levels) {
            if (levels > kExperienceLevels) {
                std::abort();
            }
            RaiseOneLevel(stats);
        }
    }
    return 0;
}
