/*
 * One counter serves as animation frame and as reset timer, and its meaning follows the state that
 * Interact and Tick set. Interact starts a turn and writes the story flag at once, before the
 * animation has played; Tick finishes the turn and, for a lever with a reset time, starts the way
 * back itself.
 */
#include "scene/scene_class_switch.h"

#include "graphics/core_act.h"
#include "scene/fixture_action_names.h"
#include "scene/messages.h"
#include "scene/scene_handler.h"
#include "scene/scene_object_support.h"

namespace {

constexpr uint32_t kClickKindUse = 0x30;

} // namespace

SceneClassSwitch::SceneClassSwitch(int x, int y, int facing, int flag, const char* spriteFile, int resetTime)
    : flagIndex(flag), facing(FacingIndex(facing)), resetTime(resetTime),
      sprite(std::make_unique<CoreActClass>(spriteFile)) {
    UpdateObjectOnGrid(CellPixels(x), CellPixels(y));
    // A flag that is already set puts the lever straight into kOn without sound or animation; with
    // counter at 0, any reset time then runs in full.
    if (FixtureFlagSet(flagIndex)) {
        state = kOn;
        // this-> is needed: the bare name is the constructor's raw parameter, while the member
        // holds the index made by FacingIndex.
        actionIndex = sprite->GetActionIndexByName(Switch_s_fopened[this->facing]);
    } else {
        actionIndex = sprite->GetActionIndexByName(Switch_s_fstand[this->facing]);
    }
}

SceneClassSwitch::~SceneClassSwitch() = default;

void SceneClassSwitch::primarySwitchSingleParam(int code, long long p1, long long) {
    switch (code) {
    case MsgAttach:
        AttachForDrawing(this, p1, 0);
        // Attaching comes first because the scene is looked up through owner.
        if (SceneHandler* scene = SceneOf(owner)) {
            scene->SetCollisionValueInRectangularRegion(cellX, cellY, 2, 2,
                                                        static_cast<short>(TrackObjects(kClickKindUse)));
        }
        break;
    case MsgInteract:
        Interact();
        break;
    case MsgTick:
        Tick();
        break;
    case MsgDraw:
        DrawStandingFixture(*this, *sprite, actionIndex, counter);
        break;
    default:
        break;
    }
}

void SceneClassSwitch::Interact() {
    if (state == kOff) {
        actionIndex = sprite->GetActionIndexByName(Switch_s_fopen[facing]);
        state = kTurningOn;
        counter = 0;
        WriteFixtureFlag(flagIndex, 1);
    } else if (resetTime == 0) {
        actionIndex = sprite->GetActionIndexByName(Switch_s_fopen[facing]);
        state = kTurningOff;
        // The opening action is played backwards: with 6 frames counter starts at 5 and the fifth
        // tick brings it to 0, which ends the turn.
        counter = sprite->GetFrameCountForAction(actionIndex) - 1;
        WriteFixtureFlag(flagIndex, 0);
    }
    // A lever that turns itself off is left as it is when used while on; only its sound plays.
    if (owner != nullptr) {
        // Passing the lever as source lets the scene pan the sound by its position and drop it
        // when the camera is too far away.
        owner->primarySwitchSingleParam(MsgPlaySound, SoundNumberOf(*sprite, 0), AsParam(this));
    }
}

void SceneClassSwitch::Tick() {
    switch (state) {
    case kOff:
        counter = WrappedAdd(counter, 1);
        break;
    case kTurningOn:
        counter = WrappedAdd(counter, 1);
        if (counter >= sprite->GetFrameCountForAction(actionIndex)) {
            actionIndex = sprite->GetActionIndexByName(Switch1_s_fopened[facing]);
            state = kOn;
            counter = 0;
        }
        break;
    case kOn:
        // With resetTime = 100, counter reaches 100 on the hundredth tick in this state and the
        // following tick starts the turn off.
        if (resetTime != 0 && counter >= resetTime) {
            // The opened action runs backwards from its end.
            state = kTurningOff;
            counter = sprite->GetFrameCountForAction(actionIndex);
            WriteFixtureFlag(flagIndex, 0);
        } else {
            counter = WrappedAdd(counter, 1);
        }
        break;
    default:
        counter = WrappedSub(counter, 1);
        // The test includes negative values because a one-frame action starts at 0 and is at -1
        // after its first tick.
        if (counter <= 0) {
            actionIndex = sprite->GetActionIndexByName(Switch1_s_fstand[facing]);
            state = kOff;
            counter = 0;
        }
        break;
    }
}
