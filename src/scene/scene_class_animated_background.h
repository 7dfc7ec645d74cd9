// SceneClassAnimatedBackground: a looping animation fixed at a cell of the map (water, a well, torches),
// starting at a random frame. Its layer puts it among the objects (0), above them (1) or above everything
// but the clouds (any other value). Created by the scene file's "anibg" keyword and by dialogue scripts;
// owned and deleted by its scene.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/game_window_base.h"

class CoreActClass;

class SceneClassAnimatedBackground : public GameWindowBase {
public:
    SceneClassAnimatedBackground(const char* spriteFile, const char* action, int x, int y, int layer);
    ~SceneClassAnimatedBackground() override;

    // MsgAttach (registers in its bucket), MsgTick, MsgDraw.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    int32_t depth;
    int32_t actionIndex;
    int32_t counter;
    std::unique_ptr<CoreActClass> sprite;
};
