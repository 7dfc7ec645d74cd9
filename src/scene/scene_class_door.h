// SceneClassDoor: a door of 2 x 2 cells that a party member opens by using it. Lock kind 2 opens for
// anybody, 0 takes one key (item 30) from the party's store, 1 is a magic seal that a kind-4 character
// with 10 magic points breaks; a door that stays shut only plays its second "@sfx" sound. Shut, the door
// holds an object id (click kind "door") in its cells; open, its cells are free and let sight through.
// Its story flag keeps it open when the scene is built again. Created by the scene file's "door"
// keyword; owned and deleted by its scene.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/game_window_base.h"

class CoreActClass;
struct NumericalCharacterStats;

// The unit steps (dx, dy) of directions 0 .. 7.
extern const int32_t UnlockDoorDirectionalTuple[8][2];

// Where a character's current magic points live in its statistics. The characters code installs it; until
// then no character can break a magic seal.
using MagicPointsLookup = int32_t* (*)(NumericalCharacterStats* stats);
extern MagicPointsLookup MagicPointsOfStats;

class SceneClassDoor : public GameWindowBase {
public:
    enum State : int32_t { kShut = 0, kOpen = 1, kOpening = 2 };
    enum LockKind : int32_t { kKey = 0, kMagicSeal = 1, kNotLocked = 2 };

    static constexpr int kKeyItem = 30;
    static constexpr int kSealMagicPoints = 10;
    static constexpr int kSealCharacterKind = 4;

    SceneClassDoor(int x, int y, int lockKind, int flag, const char* spriteFile);
    ~SceneClassDoor() override;

    // MsgAttach (registers for drawing, claims or frees its cells), MsgInteract (actor id p1 tries it),
    // MsgUnlock (opens it), MsgTick, MsgDraw.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    int32_t counter = 0;
    int32_t lockKind;
    int32_t state = kShut;
    int32_t actionIndex = -1;
    int32_t flagIndex;
    std::unique_ptr<CoreActClass> sprite;

private:
    void Attach(long long owner);
    void Interact(long long actorId);
    bool TakeKey();
    bool BreakSeal(GameWindowBase* actor);
    void Unlock();
    void ClearSight();
    void PlaySound(int entry);
};
