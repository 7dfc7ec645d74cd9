/*
 * Keeps a box's picture, its story flag and the map cells beneath it in step through states that
 * only move forward, from shut to opening to open. The constructor picks the first state from the
 * flag, attaching writes the cells, an interaction starts the opening, and the tick that ends it
 * writes the flag, drops the item and plays the sound.
 */
#include "scene/scene_class_box.h"

#include "core/pseudo_rng.h"
#include "graphics/core_act.h"
#include "scene/fixture_action_names.h"
#include "scene/messages.h"
#include "scene/scene_class_item.h"
#include "scene/scene_handler.h"
#include "scene/scene_object_support.h"

namespace {

constexpr uint32_t kClickKindUse = 0x30;
constexpr int kDroppedItemLifetime = 9600;

} // namespace

SceneClassBox::SceneClassBox(int x, int y, int flag, int facing, const char* spriteFile)
    : flagIndex(flag), facing(FacingIndex(facing)), sprite(std::make_unique<CoreActClass>(spriteFile)) {
    UpdateObjectOnGrid(CellPixels(x), CellPixels(y));
    if (FixtureFlagSet(flagIndex)) {
        state = kOpen;
        // this->facing has been through FacingIndex; the bare name is the raw constructor argument
        // and must not be used as an index.
        actionIndex = sprite->GetActionIndexByName(Box_s_fstand[4 + this->facing]);
    } else {
        actionIndex = sprite->GetActionIndexByName(Box_s_fstand[this->facing]);
    }
}

SceneClassBox::~SceneClassBox() = default;

void SceneClassBox::primarySwitchSingleParam(int code, long long p1, long long) {
    switch (code) {
    case MsgAttach:
        Attach(p1);
        break;
    case MsgInteract:
        Open(p1);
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

void SceneClassBox::Attach(long long newOwner) {
    AttachForDrawing(this, newOwner, 0);
    SceneHandler* scene = SceneOf(owner);
    if (scene == nullptr) {
        return;
    }
    // A box with no id left stays shut but cannot be pointed at: its cells hold no object then.
    const int value = state == kShut ? TrackObjects(kClickKindUse) : kCollisionWall;
    scene->SetCollisionValueInRectangularRegion(cellX, cellY, 2, 2, static_cast<short>(value));
}

void SceneClassBox::Open(long long actorId) {
    // Only a shut box reacts, so a second interaction can neither restart the animation nor bring
    // a second item.
    if (state != kShut || ObjectWithId(actorId) == nullptr) {
        return;
    }
    if (SceneHandler* scene = SceneOf(owner)) {
        // The cells lose the id at once, so the box can no longer be pointed at while it opens.
        scene->SetCollisionValueInRectangularRegion(cellX, cellY, 2, 2, kCollisionWall);
    }
    actionIndex = sprite->GetActionIndexByName(Box_s_fopen[facing]);
    counter = 0;
    state = kOpening;
}

void SceneClassBox::Tick() {
    // With 5 frames, before runs from 0 to 4: the first four ticks return and the fifth finishes
    // the opening.
    const int32_t before = counter;
    counter = WrappedAdd(counter, 1);
    // An opening action without frames ends at once rather than never.
    if (state != kOpening || before < sprite->GetFrameCountForAction(actionIndex) - 1) {
        return;
    }
    actionIndex = sprite->GetActionIndexByName(Box_s_fopened[facing]);
    counter = 0;
    state = kOpen;
    WriteFixtureFlag(flagIndex, 1);
    DropItem();
    if (owner != nullptr) {
        owner->primarySwitchSingleParam(MsgPlaySound, SoundNumberOf(*sprite, 0), AsParam(this));
    }
}

void SceneClassBox::DropItem() {
    const int action = sprite->GetActionIndexByName("@item");
    const int count = action >= 0 ? sprite->GetFrameCountForAction(action) : 0;
    if (count < 1 || owner == nullptr) {
        return;
    }
    // The frames of "@item" are item numbers, not pictures. The count test above also keeps this
    // remainder from dividing by zero.
    const int item = sprite->Actions()[action].frames[static_cast<size_t>(PseudoRng() % count)];
    auto* dropped = new SceneClassItem(cellX, cellY, item, kDroppedItemLifetime);
    StoreInOwner(owner, dropped);
}
