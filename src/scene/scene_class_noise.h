// SceneClassNoise: an ambient sound of the scene. Every 162 ticks it plays its sound with a chance of one
// in three, panned at random; noises of one scene start out of step. Not drawn. Created by the scene
// file's "noise" keyword and by dialogue scripts; owned and deleted by its scene.
#pragma once

#include <cstdint>

#include "scene/game_window_base.h"

class SceneClassNoise : public GameWindowBase {
public:
    explicit SceneClassNoise(short sound);

    // MsgAttach, MsgTick.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    int16_t counter;
    int16_t soundNumber;
};
