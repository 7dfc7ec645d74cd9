// The base of every object of a game session: scene handlers, loaders, scene objects and interface windows.
// Objects talk only through primarySwitchSingleParam (codes of scene/messages.h) and are owned by the handler
// that stored them, which deletes them one tick after they ask for it with MsgDeleteObject.
#pragma once

#include <cstdint>

class SpatialBuckets;

class GameWindowBase {
public:
    GameWindowBase() = default;
    GameWindowBase(const GameWindowBase&) = delete;
    GameWindowBase& operator=(const GameWindowBase&) = delete;

    // Runs after the derived destructors: tells the owner (MsgUnregister) so that it forgets the object,
    // frees the object's ObjectList entry and removes its record from the party lists. A deleted object
    // therefore leaves no pointer behind.
    virtual ~GameWindowBase();

    // The message handler. The base ignores every code; derived classes handle theirs and ignore the rest.
    virtual void primarySwitchSingleParam(int code, long long p1, long long p2);

    // The spatial buckets this handler keeps for the objects it owns, or null for an object that owns
    // nothing. Scene handlers return theirs; UpdateObjectOnGrid reaches the owner's buckets through it.
    virtual SpatialBuckets* DrawingBuckets() { return nullptr; }

    // Enters this object in ObjectList with the given flags and returns its object id. Called by objects
    // that must be findable by id, usually from their MsgAttach handler. Returns -1 (with a diagnostic)
    // when all 32768 entries are taken.
    int TrackObjects(uint32_t flags);

    // Moves the object to pixel (x, y): sets cellX and cellY, and when the 256-pixel bucket changes while
    // an owner is set, re-links the object into the owner's new bucket. Called by every object that moves.
    void UpdateObjectOnGrid(int x, int y);

    // Which of the owner's drawing lists the object is linked into; kept by SpatialBuckets.
    enum class DrawList : uint8_t { None, Bucket, AlwaysDrawn };

    GameWindowBase* owner = nullptr; // the handler that stored this object; null until MsgAttach
    int32_t cellX = 0;               // map cell column: pixel x >> 4
    int32_t cellY = 0;               // map cell row: pixel y >> 4
    GameWindowBase* prevLinked = nullptr;
    GameWindowBase* nextLinked = nullptr;
    int32_t bucketColumn = 0; // spatial bucket 0..127 the object is linked into
    int32_t bucketRow = 0;
    DrawList drawList = DrawList::None;
};

// Message parameters carry pointers as 64-bit numbers; these turn one into the other.
inline long long AsParam(const void* pointer) {
    return reinterpret_cast<long long>(pointer);
}
inline GameWindowBase* AsObject(long long param) {
    return reinterpret_cast<GameWindowBase*>(param);
}
