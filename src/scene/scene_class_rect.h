// SceneClassRect: an invisible trigger area of cells (x1, y1) to (x2, y2). While its story flag is 0, the
// first party member found standing in it (rows top to bottom, each left to right) starts its dialogue
// and draws the camera to itself; it does so once per scene load. Created by the scene file's "rect"
// keyword; owned and deleted by its scene.
#pragma once

#include <cstdint>

#include "scene/game_window_base.h"

class SceneClassRect : public GameWindowBase {
public:
    SceneClassRect(int x1, int y1, int x2, int y2, int dialogue, int flag);

    // MsgAttach (registers in its bucket), MsgTick.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    int32_t flag;
    int32_t dialogueNumber;
    int32_t triggerCount = 0;

private:
    void Tick();
};
