/*
 * Runs a door as a state machine driven by messages. An interaction tests the lock, success sends
 * MsgUnlock back through the door's own switch, and ticks then play the opening action to its end
 * before the story flag is written. State, action index and counter belong together, because
 * drawing reads the action and the counter. The door needs the owner from MsgAttach before it can
 * change the scene's collision and sight cells.
 */
#include "scene/scene_class_door.h"

#include "graphics/core_act.h"
#include "scene/messages.h"
#include "scene/party_inventory.h"
#include "scene/party_lists.h"
#include "scene/scene_handler.h"
#include "scene/scene_object_support.h"

// The row index is the direction number sent with MsgFace, so the rows cannot be reordered: a step
// of (1, 0), for example, is direction 6.
const int32_t UnlockDoorDirectionalTuple[8][2] = {{0, 1},  {-1, 1}, {-1, 0}, {-1, -1},
                                                  {0, -1}, {1, -1}, {1, 0},  {1, 1}};

MagicPointsLookup MagicPointsOfStats = nullptr;

namespace {

constexpr uint32_t kClickKindDoor = 0x40;

int Sign(int value) {
    return (value > 0) - (value < 0);
}

} // namespace

SceneClassDoor::SceneClassDoor(int x, int y, int lockKind, int flag, const char* spriteFile)
    : lockKind(lockKind), flagIndex(flag), sprite(std::make_unique<CoreActClass>(spriteFile)) {
    UpdateObjectOnGrid(CellPixels(x), CellPixels(y));
    actionIndex = sprite->GetActionIndexByName("fstand");
    state = FixtureFlagSet(flagIndex) ? kOpen : kShut;
}

SceneClassDoor::~SceneClassDoor() = default;

void SceneClassDoor::primarySwitchSingleParam(int code, long long p1, long long) {
    switch (code) {
    case MsgAttach:
        Attach(p1);
        break;
    case MsgInteract:
        Interact(p1);
        break;
    case MsgUnlock:
        Unlock();
        break;
    case MsgTick:
        counter = WrappedAdd(counter, 1);
        // The counter runs in all states, but only an opening door acts on it: Unlock zeroes it,
        // so an action of 8 frames ends on the eighth tick after that.
        if (state == kOpening && counter >= sprite->GetFrameCountForAction(actionIndex)) {
            actionIndex = sprite->GetActionIndexByName("fopened");
            counter = 0;
            state = kOpen;
            WriteFixtureFlag(flagIndex, 1);
        }
        break;
    case MsgDraw:
        DrawStandingFixture(*this, *sprite, actionIndex, counter);
        break;
    default:
        break;
    }
}

void SceneClassDoor::Attach(long long newOwner) {
    AttachForDrawing(this, newOwner, 0);
    SceneHandler* scene = SceneOf(owner);
    if (scene == nullptr) {
        return;
    }
    if (state == kShut) {
        scene->SetCollisionValueInRectangularRegion(cellX, cellY, 2, 2,
                                                    static_cast<short>(TrackObjects(kClickKindDoor)));
        actionIndex = sprite->GetActionIndexByName("fstand");
    } else {
        ClearSight();
        actionIndex = sprite->GetActionIndexByName("fopened");
    }
}

void SceneClassDoor::ClearSight() {
    SceneHandler* scene = SceneOf(owner);
    if (scene == nullptr) {
        return;
    }
    // Sight is kept per block of 2 x 2 cells, hence the shifts: a door at cell (4, 8) clears one
    // block four times, while one at (5, 8) clears blocks (2, 4) and (3, 4).
    for (int cell = 0; cell < 4; ++cell) {
        scene->SetSightAt((cellX + cell % 2) >> 1, (cellY + cell / 2) >> 1, 0);
    }
}

void SceneClassDoor::PlaySound(int entry) {
    if (owner != nullptr) {
        owner->primarySwitchSingleParam(MsgPlaySound, SoundNumberOf(*sprite, entry), AsParam(this));
    }
}

void SceneClassDoor::Interact(long long actorId) {
    // Only a shut door is tried: using one that is open or opening would take a second key for nothing.
    if (state != kShut) {
        return;
    }
    switch (lockKind) {
    case kNotLocked:
        primarySwitchSingleParam(MsgUnlock, 0, 0);
        break;
    case kKey:
        if (TakeKey()) {
            primarySwitchSingleParam(MsgUnlock, 0, 0);
        }
        // Sent whether or not a key was found; when one was, Unlock has already sent entry 0.
        PlaySound(1);
        break;
    case kMagicSeal:
        if (GameWindowBase* actor = ObjectWithId(actorId); actor != nullptr && BreakSeal(actor)) {
            primarySwitchSingleParam(MsgUnlock, 0, 0);
        }
        PlaySound(1);
        break;
    default:
        break;
    }
}

bool SceneClassDoor::TakeKey() {
    for (InventoryItem& entry : ItemInventory) {
        // A used-up entry keeps its item number with a count of 0, so the count has to be tested
        // too.
        if (entry.field[kEntryCount] > 0 && entry.field[kEntryItem] == kKeyItem) {
            --entry.field[kEntryCount];
            return true;
        }
    }
    return false;
}

bool SceneClassDoor::BreakSeal(GameWindowBase* actor) {
    for (CharacterRecord* record : TeamCharacterList) {
        if (record == nullptr) {
            break;
        }
        if (record->object != actor || record->type != kSealCharacterKind || record->stats == nullptr ||
            MagicPointsOfStats == nullptr) {
            continue;
        }
        int32_t* magicPoints = MagicPointsOfStats(record->stats);
        if (magicPoints == nullptr || *magicPoints < kSealMagicPoints) {
            continue;
        }
        // The character turns to face the door, block against block.
        const int dx = Sign(cellX / 2 - actor->cellX / 2);
        const int dy = Sign(cellY / 2 - actor->cellY / 2);
        // With the door at cell (10, 6) and the actor at (6, 6), the blocks differ by (2, 0), the
        // signs are (1, 0) and the direction is 6. If both are in the same block no row matches
        // and the direction stays 0.
        int direction = 0;
        for (int d = 0; d < 8; ++d) {
            if (UnlockDoorDirectionalTuple[d][0] == dx && UnlockDoorDirectionalTuple[d][1] == dy) {
                direction = d;
                break;
            }
        }
        actor->primarySwitchSingleParam(MsgFace, direction, 0);
        *magicPoints -= kSealMagicPoints;
        return true;
    }
    return false;
}

// Tests neither the lock nor the state; Interact does that. The cells are freed before
// MsgCollisionChanged, so its receiver finds the passage open, already at the start of the opening
// action.
void SceneClassDoor::Unlock() {
    if (SceneHandler* scene = SceneOf(owner)) {
        scene->SetCollisionValueInRectangularRegion(cellX, cellY, 2, 2, kCollisionFree);
    }
    ClearSight();
    if (owner != nullptr) {
        owner->primarySwitchSingleParam(MsgCollisionChanged, 0, 0);
    }
    actionIndex = sprite->GetActionIndexByName("fopen");
    counter = 0;
    state = kOpening;
    PlaySound(0);
}
