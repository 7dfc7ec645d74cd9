/*
 * Empties the object list and replaces the flag array with a zero-filled one.
 */
#include "recording_owner.h"

#include "scene/game_flags.h"
#include "scene/object_list.h"

void ResetSceneGlobals() {
    ResetObjectList();
    GameFlags = std::make_unique<int32_t[]>(kGameFlagCount);
}
