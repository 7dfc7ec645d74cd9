// SceneClassCameraBase: what every scene's camera offers the objects that draw through it. The base draws
// nothing, so a scene without a real camera shows nothing; the camera object overrides both calls to
// translate map pixels into the play-area window. The view position lives here so that the scene and the
// grids can read it through any camera.
#pragma once

#include <cstdint>

#include "scene/game_window_base.h"

struct ImageVectorWithHeader;

class SceneClassCameraBase : public GameWindowBase {
public:
    // Draws width x height pixels at map pixel (x, y) with the given depth (negative: blended at 50 %).
    virtual void DrawRectangle(int /*x*/, int /*y*/, short* /*pixels*/, int /*width*/, int /*height*/,
                               int /*depth*/) {}
    // Draws a sprite image with its top-left corner at map pixel (x, y).
    virtual void DrawSprite(int /*x*/, int /*y*/, ImageVectorWithHeader* /*sprite*/, int /*depth*/) {}

    int32_t x = 16; // map pixel shown at the play area's left edge
    int32_t y = 16; // map pixel shown at the play area's top edge
};
