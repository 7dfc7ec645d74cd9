// SceneClassItem: an item lying on the ground. When stored in a scene it drops onto a free 2 x 2 block of
// cells near its cell, lies there for its lifetime (pointable, with the click kind "get"), and then blinks
// away; a character's MsgInteract picks it up. Created by the scene file's "item" keyword, by boxes and by
// characters that drop or leave items; owned and deleted by its scene.
#pragma once

#include <cstdint>

#include "scene/game_window_base.h"

struct ImageVectorWithHeader;
class SceneHandler;

class SceneClassItem : public GameWindowBase {
public:
    enum State : int16_t { kFalling = 0, kLying = 1, kVanishing = 2 };

    // An item of that number at cell (x, y) that lies for lifetime ticks once it has landed.
    SceneClassItem(int x, int y, int item, unsigned short lifetime);

    // MsgAttach (finds its place, or asks to be deleted), MsgInteract (picked up by the actor id p1),
    // MsgPointerOver (its name to the sidebar), MsgTick (its states), MsgDraw.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    // Ticks in the current state. Kept in 32 bits so that a lifetime near 65535 still ends.
    int32_t counter = 0;
    int16_t itemNumber;
    int16_t state = kFalling;
    uint16_t lifetime;
    ImageVectorWithHeader* image = nullptr; // owned by Item00Act

private:
    void FindPlace();
    void PickUp(long long actorId);
    void Vanish();
    void Tick();
    void Draw();
    void AskToBeDeleted();

    SceneHandler* scene = nullptr;
};
