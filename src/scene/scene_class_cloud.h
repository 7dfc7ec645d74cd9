// SceneClassCloud: a translucent picture that drifts from cell (x1, y1) toward cell (x2, y2), arriving
// after period ticks, and then starts over near its start; drawn above everything else. Created by the
// scene file's "cloud" keyword and by dialogue scripts; owned and deleted by its scene.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/game_window_base.h"

class CoreActClass;

class SceneClassCloud : public GameWindowBase {
public:
    // A period below 1 would give no velocity that ends: such a cloud stays at its start (diagnostic).
    SceneClassCloud(const char* spriteFile, const char* action, int x1, int y1, int x2, int y2, int period);
    ~SceneClassCloud() override;

    // MsgAttach (registers as always drawn), MsgTick, MsgDraw.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    int32_t actionIndex;
    int32_t counter = 0;
    int32_t period;
    std::unique_ptr<CoreActClass> sprite;
    float positionX;
    float positionY;
    float velocityX = 0.0f;
    float velocityY = 0.0f;

private:
    void Draw();
};
