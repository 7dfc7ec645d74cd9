/*
 * Gives fixtures, scenery and effects a common path from a message to the screen. An object is
 * handed to its owner through StoreInOwner, takes that owner and joins a drawing list in
 * AttachForDrawing, and later finds the scene's camera through its owner to draw itself. Scene and
 * camera lookups return null for an object without a scene, and drawing then ends early.
 */
#include "scene/scene_object_support.h"

#include "graphics/core_act.h"
#include "scene/camera_base.h"
#include "scene/game_flags.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/scene_handler.h"

SceneHandler* SceneOf(GameWindowBase* owner) {
    // A null owner also gives null here, so callers may pass the owner of an object that is not
    // attached yet.
    return dynamic_cast<SceneHandler*>(owner);
}

SceneClassCameraBase* CameraOf(GameWindowBase* owner) {
    SceneHandler* scene = SceneOf(owner);
    return scene != nullptr ? scene->Camera() : nullptr;
}

GameWindowBase* ObjectWithId(long long id) {
    // Ids arrive as 64-bit message parameters, so the range is tested before the value is used as
    // an index.
    if (ObjectList == nullptr || id < 0 || id >= kObjectListSize) {
        return nullptr;
    }
    return ObjectList[id].object;
}

void StoreInOwner(GameWindowBase* owner, GameWindowBase* object) {
    if (owner != nullptr) {
        owner->primarySwitchSingleParam(MsgStoreObject, AsParam(object), 0);
    }
    // A null owner after the message means no attach took place. The object is then deleted here,
    // so a caller must not use its pointer afterwards without knowing that it was stored.
    if (object->owner == nullptr) {
        delete object;
    }
}

int32_t CellPixels(int32_t cell) {
    // The product is formed unsigned because signed overflow is undefined; cell 5 gives 80, and
    // cell 0x10000000 wraps to 0.
    return static_cast<int32_t>(static_cast<uint32_t>(cell) * 16u);
}

int32_t WrappedAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t WrappedSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int SoundNumberOf(const CoreActClass& sprite, int entry) {
    const int action = sprite.GetActionIndexByName("@sfx");
    // The sound numbers are stored as the frame numbers of the action. A missing action must be
    // caught by its negative index, since its frame count may still read as 1.
    if (action < 0 || entry < 0 || entry >= sprite.GetFrameCountForAction(action)) {
        return 0;
    }
    return sprite.Actions()[action].frames[static_cast<size_t>(entry)];
}

bool FixtureFlagSet(int flag) {
    return flag != 0 && GameFlagValue(flag) != 0;
}

void WriteFixtureFlag(int flag, int32_t value) {
    if (flag != 0) {
        SetGameFlag(flag, value);
    }
}

void AttachForDrawing(GameWindowBase* object, long long owner, int list) {
    // The position must be set before this, because list 0 picks the bucket from the object's
    // cell.
    object->owner = AsObject(owner);
    if (object->owner != nullptr) {
        object->owner->primarySwitchSingleParam(MsgRegisterDrawable, AsParam(object), list);
    }
}

void DrawStandingFixture(GameWindowBase& fixture, const CoreActClass& sprite, int action, int32_t counter) {
    constexpr int kDepthAbove = 480;
    // One cell past the top left corner is the middle of the 2 x 2 cells. Cell (10, 20) gives x
    // 176 and y 336, image depth 816 and shadow depth 336.
    const int x = CellPixels(WrappedAdd(fixture.cellX, 1));
    const int y = CellPixels(WrappedAdd(fixture.cellY, 1));
    DrawFrameAndShadow(CameraOf(fixture.owner), sprite, action, counter, x, y, WrappedAdd(y, kDepthAbove), y);
}

void DrawFrameAndShadow(SceneClassCameraBase* camera, const CoreActClass& sprite, int action, int32_t counter,
                        int x, int y, int depth, int shadowDepth) {
    if (camera == nullptr) {
        return;
    }
    const auto frame = static_cast<unsigned short>(counter & 0xFFFF);
    if (ImageVectorWithHeader* image = sprite.GetSolidSpriteForAction(action, frame, 0)) {
        camera->DrawSprite(x, y, image, depth);
    }
    if (ImageVectorWithHeader* shadow = sprite.GetShadowSpriteForAction(action, frame, 0)) {
        camera->DrawSprite(x, y, shadow, shadowDepth);
    }
}
