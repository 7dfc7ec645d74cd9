/*
 * Drives the scene's camera with messages and checks where its corner and target end up. Centre
 * and move messages set a target clamped to the map, and tick messages bring the position towards
 * it in shrinking steps. The first centre is special because it places the camera at once, so
 * tests that need a known position or a glide send one first. Drawing goes through the camera to a
 * fake window that records the shifted coordinates.
 */
#include "scene/scene_class_camera.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "scene/messages.h"
#include "scene_fixture.h"

namespace {

// Ticks go straight to the camera, so no other object of the scene can affect the measured steps.
std::vector<int> StepsOnX(SceneClassCamera& camera, int ticks) {
    std::vector<int> steps;
    for (int i = 0; i < ticks; ++i) {
        const int before = camera.x;
        camera.primarySwitchSingleParam(MsgTick, 0, 0);
        steps.push_back(camera.x - before);
    }
    return steps;
}

TEST(Camera, AttachMakesItTheScenesCamera) {
    SceneFixture f(40, 40);
    EXPECT_EQ(f.scene->Camera(), f.camera);
    EXPECT_EQ(f.camera->drawList, GameWindowBase::DrawList::AlwaysDrawn);
}

TEST(Camera, FirstCentreJumpsAndLaterOnesGlide) {
    SceneFixture f(100, 100); // 1600 x 1600 pixels
    // The message names the map point wanted in the middle of the view; the corner lies 247 pixels
    // left of it and 240 above.
    f.camera->primarySwitchSingleParam(MsgCameraCenter, 500 + 247, 300 + 240);
    EXPECT_EQ(f.camera->x, 500);
    EXPECT_EQ(f.camera->y, 300);
    EXPECT_TRUE(f.camera->positioned);
    f.camera->primarySwitchSingleParam(MsgCameraCenter, 600 + 247, 300 + 240);
    EXPECT_EQ(f.camera->x, 500) << "a later centre only moves the target";
    EXPECT_EQ(f.camera->targetX, 600);
    const std::vector<int> steps = StepsOnX(*f.camera, 30);
    const std::vector<int> start(steps.begin(), steps.begin() + 8);
    EXPECT_EQ(start, (std::vector<int>{11, 9, 9, 8, 7, 6, 6, 5}));
    EXPECT_EQ(f.camera->x, 600);
    int sum = 0;
    for (int s : steps) {
        sum += s;
    }
    // The steps add up to the whole distance, 600 - 500, so rounding leaves no remainder.
    EXPECT_EQ(sum, 100);
    EXPECT_EQ(f.camera->y, 300);
}

TEST(Camera, StepIsAtMostSixteenPixels) {
    SceneFixture f(300, 300);
    // Uses up the first centre, which would jump. It clamps to (16, 16), so one full step of 16
    // then gives 32.
    f.camera->primarySwitchSingleParam(MsgCameraCenter, 0, 0);
    f.camera->primarySwitchSingleParam(MsgCameraCenter, 3000, 3000);
    f.camera->primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(f.camera->x, 32);
    EXPECT_EQ(f.camera->y, 32);
}

TEST(Camera, TargetsAreClampedToTheMap) {
    struct Case {
        int message;
        int p1;
        int p2;
        int targetX;
        int targetY;
    };
    // A map of 1000 x 800 pixels; the target starts at (16, 16).
    const Case cases[] = {
        {MsgCameraCenter, 0, 0, 16, 16},
        {MsgCameraCenter, 2000, 2000, 489, 304},
        {MsgCameraCenter, 400, 300, 153, 60},
        {MsgMove, -10, 10, 16, 26},
        {MsgMove, 5000, 5000, 489, 304},
        // Scripts and characters may ask for anything: extremes stop at the map's edges.
        {MsgMove, INT32_MAX, INT32_MAX, 489, 304},
        {MsgMove, INT32_MIN, INT32_MIN, 16, 16},
        {MsgCameraCenter, INT32_MIN, INT32_MIN, 16, 16},
        {MsgCameraCenter, INT32_MAX, INT32_MAX, 489, 304},
    };
    // Each row needs a new camera because targets carry over. Centring on 400 gives 400 - 247 =
    // 153. At the extremes a wrapped sum would land on the opposite edge, for example 16 +
    // INT32_MAX turning negative and clamping to 16 instead of 489.
    for (const Case& c : cases) {
        SceneFixture f(1, 1);
        f.scene->mapPixelWidth = 1000;
        f.scene->mapPixelHeight = 800;
        f.camera->primarySwitchSingleParam(c.message, c.p1, c.p2);
        EXPECT_EQ(f.camera->targetX, c.targetX) << c.message << " " << c.p1;
        EXPECT_EQ(f.camera->targetY, c.targetY) << c.message << " " << c.p2;
    }
}

TEST(Camera, DrawsInWindowCoordinates) {
    SceneFixture f(100, 100);
    f.camera->primarySwitchSingleParam(MsgCameraCenter, 300 + 247, 200 + 240);
    short pixels[4] = {};
    f.camera->DrawRectangle(310, 220, pixels, 2, 2, -7);
    // One pixel left of and above the corner becomes (-1, -1): the camera shifts coordinates but
    // does not clip them.
    f.camera->DrawSprite(299, 199, nullptr, 44);
    ASSERT_EQ(f.window.calls.size(), 2u);
    EXPECT_EQ(f.window.calls[0].x, 10);
    EXPECT_EQ(f.window.calls[0].y, 20);
    EXPECT_EQ(f.window.calls[0].width, 2);
    EXPECT_EQ(f.window.calls[0].depth, -7);
    EXPECT_EQ(f.window.calls[0].source, pixels);
    EXPECT_EQ(f.window.calls[1].x, -1);
    EXPECT_EQ(f.window.calls[1].y, -1);
    EXPECT_EQ(f.window.calls[1].depth, 44);
}

} // namespace
