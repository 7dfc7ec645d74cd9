/*
 * Keeps object pointers at fixed indices: forgetting an object leaves a hole and does not lower
 * the count, so the other entries never shift.
 */
#include "scene/scene_object_table.h"

#include <cstdio>

int SceneObjectTable::Store(GameWindowBase* object) {
    for (int i = 0; i < count; ++i) {
        if (entries[i] == nullptr) {
            entries[i] = object;
            return i;
        }
    }
    // Reached only when there is no hole below the count, so a count of 512 means full.
    if (count == kCapacity) {
        std::fprintf(stderr, "scene: object table of %d entries is full; object not stored\n", kCapacity);
        return -1;
    }
    entries[count] = object;
    return count++;
}

void SceneObjectTable::Forget(const GameWindowBase* object) {
    for (int i = 0; i < count; ++i) {
        if (entries[i] == object) {
            entries[i] = nullptr;
        }
    }
}

GameWindowBase* SceneObjectTable::At(int index) const {
    return index >= 0 && index < count ? entries[index] : nullptr;
}
