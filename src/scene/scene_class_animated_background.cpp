/*
 * Shows one sprite action at a grid position set on construction, driven by messages. Ticks
 * advance a counter, and a draw hands it to the drawing call with the stored depth.
 */
#include "scene/scene_class_animated_background.h"

#include "core/pseudo_rng.h"
#include "graphics/core_act.h"
#include "scene/messages.h"
#include "scene/scene_object_support.h"

namespace {

// These rows go into the depth alone: y = 10 on layer 1 gives the depth of row 40.
int32_t LayerRows(int layer) {
    return layer == 0 ? 0 : layer == 1 ? 30 : 60;
}

} // namespace

// The counter starts at a random 0 to 127, so identical sprites need not animate in step.
SceneClassAnimatedBackground::SceneClassAnimatedBackground(const char* spriteFile, const char* action, int x,
                                                           int y, int layer)
    : depth(CellPixels(WrappedAdd(y, LayerRows(layer)))), counter(PseudoRng() & 127),
      sprite(std::make_unique<CoreActClass>(spriteFile)) {
    actionIndex = sprite->GetActionIndexByName(action);
    UpdateObjectOnGrid(CellPixels(x), CellPixels(y));
}

SceneClassAnimatedBackground::~SceneClassAnimatedBackground() = default;

void SceneClassAnimatedBackground::primarySwitchSingleParam(int code, long long p1, long long) {
    switch (code) {
    case MsgAttach:
        AttachForDrawing(this, p1, 0);
        break;
    case MsgTick:
        counter = WrappedAdd(counter, 1);
        break;
    case MsgDraw:
        DrawFrameAndShadow(CameraOf(owner), *sprite, actionIndex, counter, CellPixels(cellX),
                           CellPixels(cellY), depth, CellPixels(cellY));
        break;
    default:
        break;
    }
}
