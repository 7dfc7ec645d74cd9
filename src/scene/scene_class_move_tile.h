// SceneClassMoveTile: a floor tile that slides, one pixel per tick, from its start cell to its
// destination cell when story flags allow (f1 and f2 set, or f3 set when f3 is not 0), and back when they
// no longer do. The 2 x 2 cells at the destination are walkable only while the tile rests there, so a row
// of tiles makes a bridge that a lever raises. Created by the scene file's "movetile" keyword and by
// dialogue scripts; owned and deleted by its scene.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/game_window_base.h"

class CoreActClass;

class SceneClassMoveTile : public GameWindowBase {
public:
    enum State : int32_t { kAtStart = 0, kTravellingOut = 1, kAtDestination = 2, kTravellingBack = 3 };

    SceneClassMoveTile(const char* spriteFile, int startX, int startY, int destX, int destY, int f1, int f2,
                       int f3);
    ~SceneClassMoveTile() override;

    // MsgAttach (registers in its bucket), MsgTick, MsgDraw.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    int32_t counter = 0;
    int32_t state = kAtStart;
    int32_t standAction;
    int32_t startX;
    int32_t startY;
    int32_t destinationX;
    int32_t destinationY;
    int32_t flag1;
    int32_t flag2;
    int32_t flag3;
    int32_t pixelX;
    int32_t pixelY;
    std::unique_ptr<CoreActClass> sprite;

private:
    void Tick();
    bool ShouldGoOut() const;
    bool ShouldStay() const;
    // One pixel toward cell (x, y) on each axis that differs; true once both are reached.
    bool StepToward(int32_t x, int32_t y);
    void SetDestinationCells(uint8_t attribute, int16_t collision, uint8_t sight);
    void PlaySound(int entry);
};
