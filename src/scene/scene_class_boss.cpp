/*
 * Turns two story flags into animations through a three-state machine that advances on MsgTick.
 * The constructor looks the action names up once into a table, so a tick needs only the phase and
 * an offset to find its action. Each tick leaves its picture in currentImage and MsgDraw hands
 * that to the camera, so nothing is drawn before the first tick. The flags are read only while
 * standing; a value set during an animation waits for its end.
 */
#include "scene/scene_class_boss.h"

#include <string>

#include "graphics/core_act.h"
#include "scene/camera_base.h"
#include "scene/game_flags.h"
#include "scene/messages.h"
#include "scene/scene_object_support.h"

namespace {

constexpr int kDepthAbove = 960;
constexpr int kAttackEntries = 5;
constexpr int kChangeEntries = 8;
constexpr int kPhases = 4;

// The table entries of a phase's actions: stands for phases 0 .. 3, attacks for 0 .. 2, changes into
// 1 .. 3. Any other phase has no such action (-1), so a phase flag outside them shows nothing rather than
// another part of the table.
long long StandEntry(int32_t phase) {
    return phase >= 0 && phase < kPhases ? phase : -1;
}
long long AttackEntry(int32_t phase) {
    return phase >= 0 && phase < kPhases - 1 ? kAttackEntries + phase : -1;
}
long long ChangeEntry(int32_t phase) {
    return phase >= 1 && phase < kPhases ? kChangeEntries + phase : -1;
}

} // namespace

SceneClassBoss::SceneClassBoss(const char* spriteFile, int x, int y, int attackFlag, int phaseFlag)
    : attackFlag(attackFlag), phaseFlag(phaseFlag), pixelX(CellPixels(WrappedAdd(x, 1))),
      pixelY(CellPixels(WrappedAdd(y, 1))), sprite(std::make_unique<CoreActClass>(spriteFile)) {
    // Entries 4 and 8 are not written by the loops below, and the array has no initialiser, so
    // this fill is what makes them read as no action.
    for (int32_t& entry : actionTable) {
        entry = -1;
    }
    for (int i = 0; i < 4; ++i) {
        actionTable[i] = sprite->GetActionIndexByName(("stand" + std::to_string(i + 1)).c_str());
    }
    for (int i = 0; i < 3; ++i) {
        actionTable[kAttackEntries + i] =
            sprite->GetActionIndexByName(("attack" + std::to_string(i + 1)).c_str());
        // A change bears the number of the phase it leads to, while stands and attacks are
        // numbered one above theirs: phase 1 uses "change1" (entry 9), "stand2" and "attack2".
        actionTable[kChangeEntries + 1 + i] =
            sprite->GetActionIndexByName(("change" + std::to_string(i + 1)).c_str());
    }
}

SceneClassBoss::~SceneClassBoss() = default;

int SceneClassBoss::ActionOfEntry(long long entry) const {
    return entry >= 0 && entry < kActionTableSize ? actionTable[entry] : -1;
}

void SceneClassBoss::primarySwitchSingleParam(int code, long long p1, long long) {
    switch (code) {
    case MsgAttach:
        AttachForDrawing(this, p1, 1);
        break;
    case MsgTick:
        Tick();
        break;
    case MsgDraw:
        if (SceneClassCameraBase* camera = CameraOf(owner); camera != nullptr && currentImage != nullptr) {
            camera->DrawSprite(pixelX, pixelY, currentImage, WrappedAdd(pixelY, kDepthAbove));
        }
        break;
    default:
        break;
    }
}

void SceneClassBoss::PlaySound(int sound) {
    if (owner != nullptr) {
        owner->primarySwitchSingleParam(MsgPlaySound, sound, 0);
    }
}

void SceneClassBoss::Show(long long entry) {
    currentImage = sprite->GetSolidSpriteForAction(ActionOfEntry(entry),
                                                   static_cast<unsigned short>(counter & 0xFFFF), 0);
}

void SceneClassBoss::PlayOnce(long long entry, int step) {
    Show(entry);
    // Advancing after the picture is taken lets the current frame be seen first. A change of 6
    // frames entered with counter 1 shows frames 1, 3 and 5; the counter then reaches 7 and
    // standing resumes.
    counter = WrappedAdd(counter, step);
    if (sprite->GetFrameCountForAction(ActionOfEntry(entry)) <= counter) {
        state = kStanding;
        counter = 0;
    }
}

void SceneClassBoss::Tick() {
    switch (state) {
    case kStanding:
        // Flag 0 is 1 throughout a game: as an attack flag it would attack without end and clear it.
        if (attackFlag != 0 && GameFlagValue(attackFlag) == 1) {
            SetGameFlag(attackFlag, 0);
            counter = 0;
            state = kAttacking;
            PlaySound(kAttackSound);
        }
        if (GameFlagValue(phaseFlag) != phase) {
            phase = GameFlagValue(phaseFlag);
            counter = 0;
            state = kChanging;
            PlaySound(kChangeSound);
        }
        Show(StandEntry(phase));
        // This also runs on the tick that starts an animation, so that tick still shows a stand
        // picture and PlayOnce begins with counter 1.
        counter = WrappedAdd(counter, 1);
        break;
    case kAttacking:
        PlayOnce(AttackEntry(phase), 1);
        break;
    default:
        // The change plays every second frame.
        PlayOnce(ChangeEntry(phase), 2);
        break;
    }
}
