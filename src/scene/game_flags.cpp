/*
 * Puts every flag access behind one check, so an unallocated array or a bad number never reaches
 * the indexing.
 */
#include "scene/game_flags.h"

std::unique_ptr<int32_t[]> GameFlags;

namespace {

bool HasFlag(int flag) {
    return GameFlags != nullptr && flag >= 0 && flag < kGameFlagCount;
}

} // namespace

int32_t GameFlagValue(int flag) {
    return HasFlag(flag) ? GameFlags[flag] : 0;
}

bool SetGameFlag(int flag, int32_t value) {
    if (!HasFlag(flag)) {
        return false;
    }
    GameFlags[flag] = value;
    return true;
}
