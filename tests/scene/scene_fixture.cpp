/*
 * Builds a small walled scene under a recording owner and gives tests ways to change its cells.
 * The globals are reset first; then the owner takes the scene and the scene takes the camera, so
 * neither is deleted here.
 */
#include "scene_fixture.h"

#include "graphics/play_area_window.h"
#include "scene/messages.h"

void FakeCharacter::primarySwitchSingleParam(int code, long long p1, long long p2) {
    received.push_back({code, p1, p2});
    if (code == MsgSelect) {
        if (auto* scene = dynamic_cast<SceneHandler*>(reinterpret_cast<GameWindowBase*>(p1))) {
            scene->AddToSelection(this);
        }
    }
}

SceneFixture::SceneFixture(int width, int height) {
    ResetSceneGlobals();
    auto sceneObject = std::make_unique<RecordingOwner>();
    scene = sceneObject.get();
    owner.StoreAndInitializeObject(sceneObject.release());
    scene->InitializeGridMaps(width, height);
    // Leaves the outer ring as InitializeGridMaps set it: with width 10, x runs from 1 to 8.
    for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            scene->SetCellAttribute(x, y, 0);
        }
    }
    scene->mapPixelWidth = width * 16;
    scene->mapPixelHeight = height * 16;
    scene->fogFlag = 0;
    camera = new SceneClassCamera(0, 0);
    scene->StoreAndInitializeObject(camera);
    GameWindowRightSide = &window;
}

SceneFixture::~SceneFixture() {
    // The window member is destroyed after this body, so the global must not keep pointing at it.
    GameWindowRightSide = nullptr;
}

void SceneFixture::Occupy(int x, int y, int id) {
    scene->SetCollisionValueInRectangularRegion(x, y, 2, 2, static_cast<short>(id));
}

void SceneFixture::Wall(int x, int y) {
    scene->SetCellAttribute(x, y, 1);
}
