/*
 * Runs a cycle of two resting states and two movements between them, one step per tick. Occupancy
 * is polled only at rest, so a movement once begun plays to its end and a step on or off meanwhile
 * is noticed afterwards. Sound and story flag change as a movement begins, not when it ends. Every
 * change of state sets a new action and counter with it, because drawing reads those two.
 */
#include "scene/scene_class_button.h"

#include "graphics/core_act.h"
#include "scene/fixture_action_names.h"
#include "scene/messages.h"
#include "scene/scene_handler.h"
#include "scene/scene_object_support.h"

SceneClassButton::SceneClassButton(int x, int y, int facing, int flag, const char* spriteFile)
    : flagIndex(flag), facing(FacingIndex(facing)), sprite(std::make_unique<CoreActClass>(spriteFile)) {
    UpdateObjectOnGrid(CellPixels(x), CellPixels(y));
    actionIndex = sprite->GetActionIndexByName(Button_s_fstand[this->facing]);
}

SceneClassButton::~SceneClassButton() = default;

void SceneClassButton::primarySwitchSingleParam(int code, long long p1, long long) {
    switch (code) {
    case MsgAttach:
        AttachForDrawing(this, p1, 0);
        break;
    case MsgTick:
        Tick();
        break;
    case MsgDraw: {
        // A plate lies flat: its picture goes under everybody standing on it, its shadow is blended.
        const int y = CellPixels(cellY + 1);
        DrawFrameAndShadow(CameraOf(owner), *sprite, actionIndex, counter, CellPixels(cellX + 1), y, y,
                           WrappedSub(0, y));
        break;
    }
    default:
        break;
    }
}

bool SceneClassButton::SomebodyOnIt() const {
    const SceneHandler* scene = SceneOf(owner);
    // A result of 0 or more is taken as somebody being there. Without a scene the plate counts as
    // free.
    return scene != nullptr &&
           scene->HasUnoccupiedTileExcludingTypeInRectangularRegion(cellX, cellY, 2, 2, -1) >= 0;
}

void SceneClassButton::PlaySound(int entry) {
    if (owner != nullptr) {
        owner->primarySwitchSingleParam(MsgPlaySound, SoundNumberOf(*sprite, entry), AsParam(this));
    }
}

void SceneClassButton::Tick() {
    switch (state) {
    case kUp:
        counter = WrappedAdd(counter, 1);
        if (SomebodyOnIt()) {
            actionIndex = sprite->GetActionIndexByName(Button0_s_fopen[facing]);
            state = kGoingDown;
            counter = 0;
            PlaySound(0);
            WriteFixtureFlag(flagIndex, 1);
        }
        break;
    case kGoingDown:
        counter = WrappedAdd(counter, 1);
        // With 4 frames the counter reaches 4 on the fourth tick, which swaps in the lowered
        // picture.
        if (counter >= sprite->GetFrameCountForAction(actionIndex)) {
            actionIndex = sprite->GetActionIndexByName(Button1_s_fopened[facing]);
            state = kDown;
            counter = 0;
        }
        break;
    case kDown:
        // The counter is not advanced in this state, so the lowered plate holds frame 0 of its
        // action.
        if (!SomebodyOnIt()) {
            actionIndex = sprite->GetActionIndexByName(Button2_s_fopen[facing]);
            // Coming up runs its action backwards from the last frame: with 4 frames the counter
            // starts at 3 and the third tick brings it to 0, which ends the movement.
            counter = sprite->GetFrameCountForAction(actionIndex) - 1;
            state = kComingUp;
            PlaySound(1);
            WriteFixtureFlag(flagIndex, 0);
        }
        break;
    default:
        counter = WrappedSub(counter, 1);
        if (counter <= 0) {
            actionIndex = sprite->GetActionIndexByName(Button3_s_fstand[facing]);
            state = kUp;
            counter = 0;
        }
        break;
    }
}
