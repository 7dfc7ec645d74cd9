/*
 * Keeps each drawable object on at most one doubly linked list, threaded through the object
 * itself. The object's drawList and bucket fields record where it is linked, and Unlink relies on
 * them to find the list head, so they must change together with the links.
 */
#include "scene/spatial_buckets.h"

#include "scene/game_window_base.h"

namespace {

constexpr int kBucketMask = SpatialBuckets::kBucketsPerSide - 1;

// Leaves drawList to the caller, and expects an object that is on no list, since its old links are
// overwritten.
void PushFront(GameWindowBase*& head, GameWindowBase* object) {
    object->prevLinked = nullptr;
    object->nextLinked = head;
    if (head != nullptr) {
        head->prevLinked = object;
    }
    head = object;
}

} // namespace

// Bucket coordinates wrap at 128 each way, as the positions of objects far outside the scene do.
int SpatialBuckets::Index(int column, int row) {
    // Masking also maps negative values: column -1 becomes 127, and column 130 with row 1 gives
    // 128 + 2 = 130.
    return (row & kBucketMask) * kBucketsPerSide + (column & kBucketMask);
}

GameWindowBase*& SpatialBuckets::Head(int column, int row) {
    return heads[Index(column, row)];
}

GameWindowBase* SpatialBuckets::BucketHead(int column, int row) const {
    return heads[Index(column, row)];
}

void SpatialBuckets::Register(GameWindowBase* object, bool alwaysDrawnList) {
    Unlink(object);
    if (alwaysDrawnList) {
        PushFront(alwaysDrawn, object);
        object->drawList = GameWindowBase::DrawList::AlwaysDrawn;
        return;
    }
    // A bucket spans 16 cells of 16 pixels, so cell 35 falls in bucket 2.
    object->bucketColumn = (object->cellX >> 4) & kBucketMask;
    object->bucketRow = (object->cellY >> 4) & kBucketMask;
    PushFront(Head(object->bucketColumn, object->bucketRow), object);
    object->drawList = GameWindowBase::DrawList::Bucket;
}

void SpatialBuckets::Unlink(GameWindowBase* object) {
    if (object->drawList == GameWindowBase::DrawList::None) {
        return;
    }
    // The head is a reference, so removing the first object updates the list itself. The stored
    // bucket is used, not the current cell, which may have changed since linking.
    GameWindowBase*& head = object->drawList == GameWindowBase::DrawList::AlwaysDrawn
                                ? alwaysDrawn
                                : Head(object->bucketColumn, object->bucketRow);
    if (head == object) {
        head = object->nextLinked;
    }
    if (object->prevLinked != nullptr) {
        object->prevLinked->nextLinked = object->nextLinked;
    }
    if (object->nextLinked != nullptr) {
        object->nextLinked->prevLinked = object->prevLinked;
    }
    object->prevLinked = nullptr;
    object->nextLinked = nullptr;
    object->drawList = GameWindowBase::DrawList::None;
}

void SpatialBuckets::MoveToBucket(GameWindowBase* object, int column, int row) {
    if (object->drawList == GameWindowBase::DrawList::AlwaysDrawn) {
        object->bucketColumn = column & kBucketMask;
        object->bucketRow = row & kBucketMask;
        return;
    }
    // Must come before the new bucket is stored, or the object would be sought under the wrong
    // head. An object on no list passes through unchanged and is linked below.
    Unlink(object);
    object->bucketColumn = column & kBucketMask;
    object->bucketRow = row & kBucketMask;
    PushFront(Head(object->bucketColumn, object->bucketRow), object);
    object->drawList = GameWindowBase::DrawList::Bucket;
}
