// SceneClassButton: a pressure plate. It goes down while anybody stands on one of its 2 x 2 cells,
// setting its story flag, and comes up (clearing the flag) when they are all free again; it takes no
// object id and never blocks. Created by the scene file's "button" keyword; owned and deleted by its
// scene.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/game_window_base.h"

class CoreActClass;

class SceneClassButton : public GameWindowBase {
public:
    enum State : int32_t { kUp = 0, kGoingDown = 1, kDown = 2, kComingUp = 3 };

    SceneClassButton(int x, int y, int facing, int flag, const char* spriteFile);
    ~SceneClassButton() override;

    // MsgAttach (registers for drawing), MsgTick, MsgDraw.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    int32_t counter = 0;
    int32_t flagIndex;
    int32_t state = kUp;
    int32_t actionIndex = -1;
    int32_t facing;
    std::unique_ptr<CoreActClass> sprite;

private:
    void Tick();
    bool SomebodyOnIt() const;
    void PlaySound(int entry);
};
