// The drawing lists of a handler: 128 x 128 spatial buckets of 256 x 256 pixels each, and the list of
// objects drawn wherever the camera is. Each list is doubly linked through the objects' prevLinked and
// nextLinked fields, newest first. A scene handler keeps one, links objects on MsgRegisterDrawable,
// unlinks them on MsgUnregister, and walks the buckets near its camera on MsgDraw;
// GameWindowBase::UpdateObjectOnGrid moves objects between buckets.
#pragma once

#include <array>

class GameWindowBase;

class SpatialBuckets {
public:
    static constexpr int kBucketsPerSide = 128;
    static constexpr int kBucketShift = 8; // a bucket is 256 pixels wide and high

    // Links the object for drawing: at the front of the always-drawn list, or at the front of the bucket
    // of its cell (cellX >> 4, cellY >> 4). An object already linked is unlinked first, so registering
    // twice never leaves a list pointing at it from two places.
    void Register(GameWindowBase* object, bool alwaysDrawn);

    // Takes the object out of whichever list holds it, joining its neighbours, and clears its links.
    void Unlink(GameWindowBase* object);

    // Stores the new bucket in the object and re-links it there, at the front. An object on the
    // always-drawn list only gets the new bucket fields: it stays where it is drawn every frame.
    void MoveToBucket(GameWindowBase* object, int column, int row);

    GameWindowBase* BucketHead(int column, int row) const;
    GameWindowBase* AlwaysDrawnHead() const { return alwaysDrawn; }

private:
    static int Index(int column, int row);
    GameWindowBase*& Head(int column, int row);

    std::array<GameWindowBase*, kBucketsPerSide * kBucketsPerSide> heads{};
    GameWindowBase* alwaysDrawn = nullptr;
};
