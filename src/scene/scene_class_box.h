// SceneClassBox: a treasure box the party opens once. Shut, it holds an object id (click kind "use") in
// its 2 x 2 cells; opened, it is a wall. When its opening animation ends it sets its story flag, drops one
// of the items its sprite lists under "@item" and plays its first "@sfx" sound. Created by the scene
// file's "box" (no flag) and "box0" keywords; owned and deleted by its scene.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/game_window_base.h"

class CoreActClass;

class SceneClassBox : public GameWindowBase {
public:
    enum State : int32_t { kShut = 0, kOpening = 1, kOpen = 2 };

    // A box with its top-left cell at (x, y); open from the start when its flag is set.
    SceneClassBox(int x, int y, int flag, int facing, const char* spriteFile);
    ~SceneClassBox() override;

    // MsgAttach (registers for drawing, claims its cells), MsgInteract (actor id p1 opens it), MsgTick,
    // MsgDraw.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    int32_t counter = 0;
    int32_t flagIndex;
    int32_t state = kShut;
    int32_t actionIndex = -1;
    int32_t facing;
    std::unique_ptr<CoreActClass> sprite;

private:
    void Attach(long long owner);
    void Open(long long actorId);
    void Tick();
    void DropItem();
};
