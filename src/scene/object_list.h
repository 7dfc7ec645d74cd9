// ObjectList, the global table that gives every trackable object its object id (the index of its entry).
// Messages, the collision map and the party code carry object ids; the receiver looks the object up here
// and tells its kind by the entry's flags.
#pragma once

#include <cstdint>
#include <memory>

class GameWindowBase;

struct ObjectListEntry {
    uint32_t flags;         // side, click kind and party bits below; characters use further bits
    GameWindowBase* object; // null = free
};

constexpr int kObjectListSize = 32768;
constexpr int kObjectIdMask = kObjectListSize - 1;

// Flags of an entry. Bits 4..6 are the click kind, how the command object treats the object under the
// cursor: 0x00 attack it, 0x10 select it alone, 0x20 talk to it, 0x30 point at it (items, boxes,
// switches) and use it, 0x40 use it (doors), 0x50 walk to it and use it (gates).
constexpr uint32_t kObjectSideMask = 3; // 1 hostile, 2 party member, 0 or 3 neutral
constexpr uint32_t kSideHostile = 1;
constexpr uint32_t kSideParty = 2;
constexpr uint32_t kClickKindMask = 0x70;
constexpr uint32_t kPartyMemberFlag = 0x80; // selectable by dragging and by the select-all key

// The table: null until the session's new-game initialisation calls ResetObjectList. Ids are 0..32767.
extern std::unique_ptr<ObjectListEntry[]> ObjectList;
// The id last handed out by GameWindowBase::TrackObjects; 0 at start.
extern int32_t IncrementGradually;

// Allocates ObjectList if it is missing and frees every entry's object (flags stay). Called by the
// session when a new game starts, and by TrackObjects if nobody has done it yet.
void ResetObjectList();
