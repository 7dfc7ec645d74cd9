/*
 * Each MsgTick drives a four-state cycle: story flags decide when the tile leaves either end,
 * StepToward moves pixelX and pixelY, and MsgDraw paints the sprite at that position. The scene's
 * attribute, collision and sight maps are rewritten just twice per round trip, on arrival and on
 * departure from the destination. Flags are not read while the tile travels, so a journey once
 * begun runs to its end.
 */
#include "scene/scene_class_move_tile.h"

#include <algorithm>

#include "graphics/core_act.h"
#include "scene/game_flags.h"
#include "scene/messages.h"
#include "scene/scene_handler.h"
#include "scene/scene_object_support.h"

namespace {

constexpr uint8_t kAttributeFloor = 0;
constexpr uint8_t kAttributeWater = 5;

// One pixel from value toward target.
int32_t Approach(int32_t value, int32_t target) {
    // Equal arguments would give value - 1, so callers must test for a difference first, as
    // StepToward does.
    return value < target ? value + 1 : value - 1;
}

} // namespace

SceneClassMoveTile::SceneClassMoveTile(const char* spriteFile, int startX, int startY, int destX, int destY,
                                       int f1, int f2, int f3)
    : startX(startX), startY(startY), destinationX(destX), destinationY(destY), flag1(f1), flag2(f2),
      flag3(f3), pixelX(CellPixels(startX)), pixelY(CellPixels(startY)),
      sprite(std::make_unique<CoreActClass>(spriteFile)) {
    standAction = sprite->GetActionIndexByName("stand");
    UpdateObjectOnGrid(pixelX, pixelY);
}

SceneClassMoveTile::~SceneClassMoveTile() = default;

void SceneClassMoveTile::primarySwitchSingleParam(int code, long long p1, long long) {
    switch (code) {
    case MsgAttach:
        AttachForDrawing(this, p1, 0);
        break;
    case MsgTick:
        Tick();
        break;
    case MsgDraw: {
        const int x = WrappedAdd(pixelX, 16);
        const int y = WrappedAdd(pixelY, 16);
        // The lower bound matters near the top edge: pixelY = -16 gives y = 0, which is passed as
        // 1.
        DrawFrameAndShadow(CameraOf(owner), *sprite, standAction, counter, x, y, std::max(1, y),
                           WrappedSub(0, y));
        break;
    }
    default:
        break;
    }
}

bool SceneClassMoveTile::ShouldGoOut() const {
    // Flag 0 reads as 1 during a game, so without the flag3 != 0 test a tile with no third flag
    // would leave at once.
    return (GameFlagValue(flag1) != 0 && GameFlagValue(flag2) != 0) ||
           (flag3 != 0 && GameFlagValue(flag3) != 0);
}

bool SceneClassMoveTile::ShouldStay() const {
    if (GameFlagValue(flag1) != 0 && GameFlagValue(flag2) != 0) {
        return true;
    }
    // With f3 = 0 the flag read is flag 0, which is 1 throughout a game: the tile does not stay for it.
    if (GameFlagValue(flag3) != (flag3 == 0 ? 1 : 0)) {
        return true;
    }
    // Even with its flags cleared the tile waits while this query reports 0 or more for the 2 x 2
    // cells, so they do not become wall under what was found there. Without a scene the flags
    // alone decide.
    const SceneHandler* scene = SceneOf(owner);
    return scene != nullptr && scene->HasUnoccupiedTileExcludingTypeInRectangularRegion(
                                   destinationX, destinationY, 2, 2, -1) >= 0;
}

bool SceneClassMoveTile::StepToward(int32_t x, int32_t y) {
    const int32_t targetX = CellPixels(x);
    const int32_t targetY = CellPixels(y);
    // The axes move independently: an offset of (32, 16) pixels takes 16 diagonal steps, then 16
    // along x. The call that makes the last step already returns true.
    if (pixelX != targetX) {
        pixelX = Approach(pixelX, targetX);
    }
    if (pixelY != targetY) {
        pixelY = Approach(pixelY, targetY);
    }
    return pixelX == targetX && pixelY == targetY;
}

void SceneClassMoveTile::SetDestinationCells(uint8_t attribute, int16_t collision, uint8_t sight) {
    SceneHandler* scene = SceneOf(owner);
    if (scene == nullptr) {
        return;
    }
    // cell 0 to 3 visits (0,0), (1,0), (0,1) and (1,1) from the destination. Sight is indexed at
    // half the cell resolution, so columns 4 and 5 share entry 2, while an odd destination column
    // 5 touches entries 2 and 3.
    for (int cell = 0; cell < 4; ++cell) {
        const int cx = WrappedAdd(destinationX, cell % 2);
        const int cy = WrappedAdd(destinationY, cell / 2);
        scene->SetCellAttribute(cx, cy, attribute);
        scene->SetCollisionValueInRectangularRegion(cx, cy, 1, 1, collision);
        scene->SetSightAt(cx >> 1, cy >> 1, sight);
    }
    // Sent once, after all four cells are written, because the scene forwards it to its stored
    // objects and they should not see a half-changed area.
    owner->primarySwitchSingleParam(MsgCollisionChanged, 0, 0);
}

void SceneClassMoveTile::PlaySound(int entry) {
    if (owner != nullptr) {
        // With 0 as source the scene pans the sound at random near the centre and skips its
        // distance test, so it is heard wherever the camera is.
        owner->primarySwitchSingleParam(MsgPlaySound, SoundNumberOf(*sprite, entry), 0);
    }
}

void SceneClassMoveTile::Tick() {
    counter = WrappedAdd(counter, 1);
    switch (state) {
    case kAtStart:
        if (ShouldGoOut()) {
            state = kTravellingOut;
            PlaySound(0);
        }
        break;
    case kTravellingOut:
        if (StepToward(destinationX, destinationY)) {
            SetDestinationCells(kAttributeFloor, kCollisionFree, 0);
            state = kAtDestination;
        }
        UpdateObjectOnGrid(pixelX, pixelY);
        break;
    case kAtDestination:
        if (!ShouldStay()) {
            // The cells are closed before the first step back, which comes on the next tick, so
            // the area is already wall when the tile moves.
            SetDestinationCells(kAttributeWater, kCollisionWall, 1);
            state = kTravellingBack;
            PlaySound(1);
        }
        break;
    default:
        // The tile keeps the cell and bucket of the destination until it sets out again.
        if (StepToward(startX, startY)) {
            state = kAtStart;
        }
        break;
    }
}
