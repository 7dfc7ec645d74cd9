/*
 * Moves a picture along a straight line by adding a fixed velocity each tick and taking a whole
 * trip off again once it is over. Positions stay in floats, so fractions of a pixel add up between
 * ticks, and become whole pixels only for drawing. The counter is both the clock of the trip and
 * the frame number, so the animation restarts with each trip.
 */
#include "scene/scene_class_cloud.h"

#include <cstdio>

#include "graphics/core_act.h"
#include "scene/camera_base.h"
#include "scene/messages.h"
#include "scene/scene_object_support.h"

namespace {

constexpr int kDepthAboveAll = -960;

// A float position as a pixel, held inside the range of int so that no data makes the conversion
// undefined.
int PixelOf(float position) {
    constexpr float kLimit = 1073741824.0f; // 2^30
    // Written as a negated comparison so that a NaN, for which every comparison is false, also
    // ends up here.
    if (!(position > -kLimit)) {
        return static_cast<int>(-kLimit);
    }
    return position < kLimit ? static_cast<int>(position) : static_cast<int>(kLimit);
}

} // namespace

SceneClassCloud::SceneClassCloud(const char* spriteFile, const char* action, int x1, int y1, int x2, int y2,
                                 int period)
    : period(period), sprite(std::make_unique<CoreActClass>(spriteFile)),
      positionX(static_cast<float>(CellPixels(x1))), positionY(static_cast<float>(CellPixels(y1))) {
    actionIndex = sprite->GetActionIndexByName(action);
    if (period < 1) {
        std::fprintf(stderr,
                     "scene: cloud: a period of %d ticks is not above 0; the cloud stays where it is\n",
                     period);
        return;
    }
    velocityX = static_cast<float>(CellPixels(WrappedSub(x2, x1))) / static_cast<float>(period);
    velocityY = static_cast<float>(CellPixels(WrappedSub(y2, y1))) / static_cast<float>(period);
}

SceneClassCloud::~SceneClassCloud() = default;

void SceneClassCloud::primarySwitchSingleParam(int code, long long p1, long long) {
    switch (code) {
    case MsgAttach:
        AttachForDrawing(this, p1, 1);
        break;
    case MsgTick: {
        positionX += velocityX;
        positionY += velocityY;
        const int32_t before = counter;
        counter = WrappedAdd(counter, 1);
        // The test uses the count before this tick. With a period of 100, tick 100 reaches the end
        // point; tick 101 moves one step beyond it and then loses 100 steps, landing one step past
        // the start.
        if (period >= 1 && before >= period) {
            counter = 0;
            positionX -= static_cast<float>(period) * velocityX;
            positionY -= static_cast<float>(period) * velocityY;
        }
        break;
    }
    case MsgDraw:
        Draw();
        break;
    default:
        break;
    }
}

void SceneClassCloud::Draw() {
    SceneClassCameraBase* camera = CameraOf(owner);
    ImageVectorWithHeader* image =
        sprite->GetSolidSpriteForAction(actionIndex, static_cast<unsigned short>(counter & 0xFFFF), 0);
    if (camera == nullptr || image == nullptr) {
        return;
    }
    const int y = PixelOf(positionY);
    // PixelOf keeps y within 2^30 either way, so this subtraction cannot overflow. A y of 200
    // gives a depth of -1160.
    camera->DrawSprite(PixelOf(positionX), y, image, kDepthAboveAll - y);
}
