// A small scene for the camera, command object and ground item tests: a map of free floor inside a wall
// border, a recording owner above it, a camera, and a play-area window that records what is drawn.
#pragma once

#include <memory>
#include <vector>

#include "graphics/game_window.h"
#include "recording_owner.h"
#include "scene/scene_class_camera.h"

// Records the drawing calls instead of composing them.
class RecordingWindow : public GameWindow {
public:
    RecordingWindow() : GameWindow(145, 0, 495, 480) {}
    struct Call {
        int x;
        int y;
        int width; // -1 for a sprite
        int height;
        int depth;
        const void* source;
    };
    void RenderClippedRectangle(int x, int y, const int16_t* pixels, short width, short height,
                                int depth) override {
        calls.push_back({x, y, width, height, depth, pixels});
    }
    void RenderClippedSprite(int x, int y, const ImageVectorWithHeader* sprite, int depth) override {
        calls.push_back({x, y, -1, -1, depth, sprite});
    }
    std::vector<Call> calls;
};

// A character stand-in: selectable by its scene, tracked with the given flags, recording its orders.
class FakeCharacter : public GameWindowBase {
public:
    explicit FakeCharacter(uint32_t flags) { id = TrackObjects(flags); }
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;
    std::vector<Message> received;
    int id;
};

class SceneFixture {
public:
    // A scene of width x height cells: a one-cell wall border around free floor, no fog.
    SceneFixture(int width, int height);
    ~SceneFixture();

    // Puts an object's id into the 2 x 2 block at cell (x, y) of the collision map.
    void Occupy(int x, int y, int id);
    // A wall cell.
    void Wall(int x, int y);

    RecordingOwner owner;
    RecordingOwner* scene; // owned by owner; records what its objects send it
    SceneClassCamera* camera;
    RecordingWindow window;
};
