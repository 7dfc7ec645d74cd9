// SceneClassSwitch: a lever of 2 x 2 cells (always a wall, click kind "use"). Using it turns it on and
// sets its story flag; using it again turns it off, unless it has a reset time, in which case it turns
// itself off that many ticks after it finished turning on. Created by the scene file's "switch" keyword;
// owned and deleted by its scene.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/game_window_base.h"

class CoreActClass;

class SceneClassSwitch : public GameWindowBase {
public:
    enum State : int32_t { kOff = 0, kTurningOn = 1, kOn = 2, kTurningOff = 3 };

    SceneClassSwitch(int x, int y, int facing, int flag, const char* spriteFile, int resetTime);
    ~SceneClassSwitch() override;

    // MsgAttach (registers for drawing, claims its cells), MsgInteract, MsgTick, MsgDraw.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    int32_t counter = 0;
    int32_t flagIndex;
    int32_t state = kOff;
    int32_t actionIndex = -1;
    int32_t facing;
    int32_t resetTime; // 0: stays on until used again
    std::unique_ptr<CoreActClass> sprite;

private:
    void Interact();
    void Tick();
};
