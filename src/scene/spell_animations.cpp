/*
 * Runs effects that live for one pass of their sprite. Attaching sets the owner, registers the
 * object for drawing and may start a sound; ticks then advance a counter that selects the frame to
 * draw, and at its end the object asks its owner to delete it. Cell animations and blood are
 * placed on the grid and drawn through the scene's camera, while the summon is drawn straight into
 * the play area window. Blood objects share one sprite; the others each load their own.
 */
#include "scene/spell_animations.h"

#include "graphics/core_act.h"
#include "graphics/game_window.h"
#include "graphics/play_area_window.h"
#include "scene/camera_base.h"
#include "scene/messages.h"
#include "scene/scene_handler.h"
#include "scene/scene_object_support.h"

CoreActClass* BloodActObject = nullptr;
int32_t BloodActStand = -1;
int32_t NestedContentFromAct = 0;

namespace {

constexpr int kSummonLeft = -145; // the play area starts right of the 145-pixel sidebar
constexpr int kSummonDepth = -65533;
constexpr int kAboveRowDepth = 481;
constexpr int kBloodDepth = 480;

// Whether the party sees any block of the region; a scene that hides nothing shows everything.
bool SeenInScene(GameWindowBase* owner, int x, int y, int w, int h) {
    const SceneHandler* scene = SceneOf(owner);
    // Without a scene there is no visibility map to ask, so the effect counts as unseen.
    if (scene == nullptr) {
        return false;
    }
    return scene->fogFlag == 0 || scene->HasVisibleTileInRectangularRegion(x, y, w, h) != 0;
}

// Needs the owner to be set, so it follows AttachForDrawing. A sprite without sounds still sends
// the message, with sound number 0.
void PlayFirstSound(GameWindowBase* object, const CoreActClass& sprite) {
    if (object->owner != nullptr) {
        object->owner->primarySwitchSingleParam(MsgPlaySound, SoundNumberOf(sprite, 0), AsParam(object));
    }
}

// Callers make this their last step, because the owner may delete the object before the call
// returns. Code added after it must not touch members.
void AskToBeDeleted(GameWindowBase* object) {
    if (object->owner != nullptr) {
        object->owner->primarySwitchSingleParam(MsgDeleteObject, AsParam(object), 0);
    }
}

} // namespace

CellAnimation::CellAnimation(const char* spriteFile, int x, int y, bool playsSound)
    : sprite(std::make_unique<CoreActClass>(spriteFile)), playsSound(playsSound) {
    actionIndex = sprite->GetActionIndexByName("stand");
    frameCount = sprite->GetFrameCountForAction(actionIndex);
    // The position is set in the constructor because attaching later chooses the bucket from the
    // cell.
    UpdateObjectOnGrid(CellPixels(x), CellPixels(y));
}

CellAnimation::~CellAnimation() = default;

void CellAnimation::Attach(long long owner) {
    AttachForDrawing(this, owner, 0);
    if (playsSound) {
        PlayFirstSound(this, *sprite);
    }
}

// With 8 frames the counter shows 0 to 7, and the eighth tick raises it to 8 and asks for
// deletion.
void CellAnimation::Advance() {
    counter = WrappedAdd(counter, 1);
    // At or past the end rather than only at it: an action of no frames ends after one tick too.
    if (counter >= frameCount) {
        AskToBeDeleted(this);
    }
}

void CellAnimation::Draw() const {
    SceneClassCameraBase* camera = CameraOf(owner);
    if (camera == nullptr) {
        return;
    }
    ImageVectorWithHeader* image =
        sprite->GetSolidSpriteForAction(actionIndex, static_cast<unsigned short>(counter & 0xFFFF), 0);
    if (image != nullptr) {
        // For cell row 20, y is 336 and the depth passed is -336 - 481 = -817.
        const int y = CellPixels(WrappedAdd(cellY, 1));
        camera->DrawSprite(CellPixels(WrappedAdd(cellX, 1)), y, image, WrappedSub(-y, kAboveRowDepth));
    }
}

void CellAnimation::primarySwitchSingleParam(int code, long long p1, long long) {
    switch (code) {
    case MsgAttach:
        Attach(p1);
        break;
    case MsgTick:
        Advance();
        break;
    case MsgDraw:
        Draw();
        break;
    default:
        break;
    }
}

void AnimationStatusSpell::primarySwitchSingleParam(int code, long long p1, long long) {
    switch (code) {
    case MsgAttach:
        Attach(p1);
        break;
    // With 5 frames and a hold of 3, four ticks bring the counter to 4, the next three only use up
    // the hold, and the eighth advances to 5 and ends the effect. A hold of 0 or less plays like a
    // plain cell animation.
    case MsgTick:
        // The last frame stays while the status lasts.
        if (counter + 1 >= frameCount && holdCount > 0) {
            --holdCount;
        } else {
            Advance();
        }
        break;
    case MsgDraw:
        // Only drawing depends on sight; the ticks go on, so a hidden effect still ends on time.
        if (SeenInScene(owner, cellX, cellY, 2, 2)) {
            Draw();
        }
        break;
    default:
        break;
    }
}

AnimationSummon::AnimationSummon(const char* spriteFile)
    : sprite(std::make_unique<CoreActClass>(spriteFile)) {
    actionIndex = sprite->GetActionIndexByName("stand");
    frameCount = sprite->GetFrameCountForAction(actionIndex);
}

AnimationSummon::~AnimationSummon() = default;

void AnimationSummon::primarySwitchSingleParam(int code, long long p1, long long) {
    switch (code) {
    case MsgAttach:
        // List 1 needs no cell, which is why the constructor sets no position.
        AttachForDrawing(this, p1, 1);
        PlayFirstSound(this, *sprite);
        break;
    case MsgTick: {
        const int32_t before = counter;
        counter = WrappedAdd(counter, 2);
        // The test looks one frame past the new counter. With 10 frames the ticks start from 0, 2,
        // 4, 6 and 8, and only 8 + 3 reaches 10, so the fifth tick asks for deletion.
        if (frameCount <= WrappedAdd(before, 3)) {
            AskToBeDeleted(this);
        }
        break;
    }
    case MsgDraw:
        // The position is fixed in the window and does not go through the camera, so scrolling the
        // scene does not move the summon.
        if (GameWindowRightSide != nullptr) {
            GameWindowRightSide->RenderClippedSprite(
                kSummonLeft, 0,
                sprite->GetSolidSpriteForAction(actionIndex, static_cast<unsigned short>(counter & 0xFFFF),
                                                0),
                kSummonDepth);
        }
        break;
    default:
        break;
    }
}

// Subtracting 4 of 8 directions gives the opposite one, and the mask brings negative results back
// into range: direction 1 becomes -3, then 5.
BloodObject::BloodObject(int x, int y, int direction) : direction(WrappedSub(direction, 4) & 7) {
    if (BloodActObject == nullptr) {
        BloodActObject = new CoreActClass("blood.act");
        BloodActStand = BloodActObject->GetActionIndexByName("stand");
        NestedContentFromAct = BloodActObject->GetFrameCountForAction(BloodActStand);
    }
    UpdateObjectOnGrid(CellPixels(x), CellPixels(y));
}

void BloodObject::primarySwitchSingleParam(int code, long long p1, long long) {
    switch (code) {
    case MsgAttach:
        AttachForDrawing(this, p1, 0);
        break;
    case MsgTick:
        counter = WrappedAdd(counter, 1);
        // Ends as the counter reaches the last frame, one tick sooner than Advance would: with 6
        // frames the fifth tick asks for deletion.
        if (counter >= WrappedSub(NestedContentFromAct, 1)) {
            AskToBeDeleted(this);
        }
        break;
    case MsgDraw: {
        SceneClassCameraBase* camera = CameraOf(owner);
        // A blood sprite without frames has no image to choose.
        if (camera == nullptr || NestedContentFromAct <= 0 || !SeenInScene(owner, cellX, cellY, 1, 1)) {
            break;
        }
        // The frame count was tested above 0 first, as the remainder would otherwise divide by
        // zero.
        const auto frame = static_cast<unsigned short>(counter % NestedContentFromAct);
        if (ImageVectorWithHeader* image = BloodActObject->GetSolidSpriteForAction(
                BloodActStand, frame, static_cast<unsigned char>(direction & 7))) {
            const int y = CellPixels(WrappedAdd(cellY, 1));
            // Row 20 gives depth 336 + 480 = 816, the same as the image of a standing fixture in
            // that row.
            camera->DrawSprite(CellPixels(WrappedAdd(cellX, 1)), y, image, WrappedAdd(y, kBloodDepth));
        }
        break;
    }
    default:
        break;
    }
}
