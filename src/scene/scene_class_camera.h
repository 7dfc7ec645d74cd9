// SceneClassCamera: a scene's view. It keeps the map pixel shown at the play area's top-left corner,
// glides toward a target a tenth of the distance per tick (1 to 16 pixels), and draws the scene's objects
// from map pixels into the play-area window. Created for the scene file's "camera" keyword; the scene
// records it as its camera when it is attached.
#pragma once

#include <cstdint>

#include "scene/camera_base.h"

class SceneHandler;

class SceneClassCamera : public SceneClassCameraBase {
public:
    // Both arguments are ignored.
    SceneClassCamera(int unused1, int unused2);

    // MsgAttach (registers as always drawn and as the scene's camera), MsgCameraCenter (aims at a map
    // pixel; the first one jumps there), MsgMove (shifts the target), MsgTick (one step of the glide).
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    void DrawRectangle(int x, int y, short* pixels, int width, int height, int depth) override;
    void DrawSprite(int x, int y, ImageVectorWithHeader* sprite, int depth) override;

    int32_t targetX = 16;
    int32_t targetY = 16;
    bool positioned = false;

private:
    int ClampX(long long value) const;
    int ClampY(long long value) const;
    void Step();

    SceneHandler* scene = nullptr;
};
