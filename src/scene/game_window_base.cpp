#include "scene/game_window_base.h"

#include <cstdio>

#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/party_lists.h"
#include "scene/spatial_buckets.h"

GameWindowBase::~GameWindowBase() {
    if (owner != nullptr) {
        owner->primarySwitchSingleParam(MsgUnregister, reinterpret_cast<long long>(this), 0);
    }
    if (ObjectList) {
        for (int id = 0; id < kObjectListSize; ++id) {
            if (ObjectList[id].object == this) {
                ObjectList[id].object = nullptr;
                break;
            }
        }
    }
    RemovePartyRecordOf(TeamCharacterList, this);
    RemovePartyRecordOf(BenchedCharacterList, this);
}

void GameWindowBase::primarySwitchSingleParam(int, long long, long long) {}

int GameWindowBase::TrackObjects(uint32_t flags) {
    if (!ObjectList) {
        ResetObjectList();
    }
    // Ids are handed out cyclically, so an entry freed by a destroyed object is reused only when the
    // cursor comes round again; an id held in a stale message rarely names a newer object.
    int id = (IncrementGradually + 1) & kObjectIdMask;
    IncrementGradually = id;
    for (int tried = 0; ObjectList[id].object != nullptr; ++tried) {
        if (tried == kObjectIdMask) {
            std::fprintf(stderr, "scene: all %d object ids are taken; object not tracked\n", kObjectListSize);
            return -1;
        }
        id = (id + 1) & kObjectIdMask;
        IncrementGradually = id;
    }
    ObjectList[id].flags = flags;
    ObjectList[id].object = this;
    return id;
}

void GameWindowBase::UpdateObjectOnGrid(int x, int y) {
    cellX = x >> 4;
    cellY = y >> 4;
    const int column = static_cast<int>((static_cast<uint32_t>(x) >> SpatialBuckets::kBucketShift) &
                                        (SpatialBuckets::kBucketsPerSide - 1));
    const int row = static_cast<int>((static_cast<uint32_t>(y) >> SpatialBuckets::kBucketShift) &
                                     (SpatialBuckets::kBucketsPerSide - 1));
    if (column == bucketColumn && row == bucketRow) {
        return;
    }
    SpatialBuckets* buckets = owner != nullptr ? owner->DrawingBuckets() : nullptr;
    if (buckets == nullptr) {
        return; // the bucket fields keep their old values until an owner links the object
    }
    buckets->MoveToBucket(this, column, row);
}
