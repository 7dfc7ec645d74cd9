#include "scene/scene_class_camera.h"

#include <algorithm>
#include <cstdlib>

#include "core/min_max.h"
#include "graphics/game_window.h"
#include "graphics/play_area_window.h"
#include "scene/messages.h"
#include "scene/scene_handler.h"

namespace {

// The view is 495 x 480 pixels; with the map's one-cell border the camera stays within 16 pixels of the
// map's top-left and keeps the view 16 pixels inside its right and bottom.
constexpr int kMinPosition = 16;
constexpr int kCentreX = 247;
constexpr int kCentreY = 240;
constexpr int kRightMargin = 511;
constexpr int kBottomMargin = 496;
constexpr int kMaxStep = 16;

// One axis of the glide: a tenth of the distance plus one, at most 16 pixels.
int StepToward(int position, int target) {
    const int d = target - position;
    const int step = Minimum(kMaxStep, std::abs(d) / 10 + 1);
    return position + Maximum(-step, Minimum(d, step));
}

} // namespace

SceneClassCamera::SceneClassCamera(int, int) {}

// Positions and moves come from scripts and characters as well as from the keys, so the sum is taken in
// 64 bits: a move far beyond the map stops at its edge instead of overflowing.
int SceneClassCamera::ClampX(long long value) const {
    const int width = scene != nullptr ? scene->mapPixelWidth : 0;
    return static_cast<int>(
        std::max<long long>(kMinPosition, std::min<long long>(value, width - kRightMargin)));
}

int SceneClassCamera::ClampY(long long value) const {
    const int height = scene != nullptr ? scene->mapPixelHeight : 0;
    return static_cast<int>(
        std::max<long long>(kMinPosition, std::min<long long>(value, height - kBottomMargin)));
}

void SceneClassCamera::Step() {
    if (x == targetX && y == targetY) {
        return;
    }
    x = StepToward(x, targetX);
    y = StepToward(y, targetY);
}

void SceneClassCamera::primarySwitchSingleParam(int code, long long p1, long long p2) {
    switch (code) {
    case MsgAttach:
        owner = reinterpret_cast<GameWindowBase*>(p1);
        scene = dynamic_cast<SceneHandler*>(owner);
        if (owner != nullptr) {
            owner->primarySwitchSingleParam(MsgRegisterDrawable, reinterpret_cast<long long>(this), 1);
            owner->primarySwitchSingleParam(MsgSetSceneRole, 2, reinterpret_cast<long long>(this));
        }
        break;
    case MsgCameraCenter:
        targetX = ClampX(static_cast<long long>(static_cast<int32_t>(p1)) - kCentreX);
        targetY = ClampY(static_cast<long long>(static_cast<int32_t>(p2)) - kCentreY);
        if (!positioned) {
            x = targetX;
            y = targetY;
            positioned = true;
        }
        break;
    case MsgMove:
        targetX = ClampX(static_cast<long long>(targetX) + static_cast<int32_t>(p1));
        targetY = ClampY(static_cast<long long>(targetY) + static_cast<int32_t>(p2));
        break;
    case MsgTick:
        Step();
        break;
    default:
        break;
    }
}

void SceneClassCamera::DrawRectangle(int px, int py, short* pixels, int width, int height, int depth) {
    if (GameWindowRightSide != nullptr) {
        GameWindowRightSide->RenderClippedRectangle(px - x, py - y, pixels, static_cast<short>(width),
                                                    static_cast<short>(height), depth);
    }
}

void SceneClassCamera::DrawSprite(int px, int py, ImageVectorWithHeader* sprite, int depth) {
    if (GameWindowRightSide != nullptr) {
        GameWindowRightSide->RenderClippedSprite(px - x, py - y, sprite, depth);
    }
}
