/*
 * A reset keeps an existing table's storage; a new one starts zeroed, flags included, through
 * make_unique.
 */
#include "scene/object_list.h"

std::unique_ptr<ObjectListEntry[]> ObjectList;
int32_t IncrementGradually = 0;

void ResetObjectList() {
    if (!ObjectList) {
        ObjectList = std::make_unique<ObjectListEntry[]>(kObjectListSize);
    }
    for (int i = 0; i < kObjectListSize; ++i) {
        ObjectList[i].object = nullptr;
    }
}
