/*
 * Takes an item on the ground through falling, lying and vanishing. Attaching registers it for
 * drawing and searches for a free block, whose cells then hold the item's object id; a pick-up or
 * the end of the lifetime frees them and starts the blinking. One counter drives the states and
 * the drawing, so its value on entering a state matters. The item never deletes itself but asks
 * its owner to.
 */
#include "scene/scene_class_item.h"

#include "core/item_table.h"
#include "core/min_max.h"
#include "core/pseudo_rng.h"
#include "graphics/core_act.h"
#include "scene/camera_base.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/scene_handler.h"

namespace {

constexpr uint32_t kClickKindGet = 0x30;
constexpr int kLandingSound = 60;
constexpr int kFallPixels = 16;
constexpr int kVanishTicks = 32;
constexpr int kDepthOffset = 496;

} // namespace

SceneClassItem::SceneClassItem(int x, int y, int item, unsigned short lifetime)
    : itemNumber(static_cast<int16_t>(item)), lifetime(lifetime) {
    // Cells come from the scene file; the pixel position wraps as the game's 32-bit arithmetic does
    // instead of overflowing.
    UpdateObjectOnGrid(static_cast<int>(static_cast<uint32_t>(x) * 16u),
                       static_cast<int>(static_cast<uint32_t>(y) * 16u));
    // The number is kept in 16 bits; the icon is that of the item a pick-up gives.
    const ItemTableEntry* entry = ItemEntry(itemNumber);
    // Without a usable icon the image stays null: Draw then shows nothing, but the item can still
    // be placed and picked up.
    if (entry != nullptr && entry->icon >= 0 && Item00Act != nullptr &&
        Item00Act->GetFrameCountForAction(entry->icon) > 0) {
        image = Item00Act->GetSolidSpriteForAction(entry->icon, 0, 0);
    }
}

void SceneClassItem::primarySwitchSingleParam(int code, long long p1, long long) {
    switch (code) {
    case MsgAttach:
        owner = reinterpret_cast<GameWindowBase*>(p1);
        scene = dynamic_cast<SceneHandler*>(owner);
        if (owner != nullptr) {
            owner->primarySwitchSingleParam(MsgRegisterDrawable, AsParam(this), 0);
            FindPlace();
        }
        break;
    case MsgInteract:
        PickUp(p1);
        break;
    case MsgPointerOver: {
        const ItemTableEntry* entry = ItemEntry(itemNumber);
        if (owner != nullptr && entry != nullptr && entry->name != nullptr) {
            owner->primarySwitchSingleParam(MsgRefreshWindow, AsParam(entry->name), 1);
        }
        break;
    }
    case MsgTick:
        Tick();
        break;
    case MsgDraw:
        Draw();
        break;
    default:
        break;
    }
}

// Callers do nothing more with the item after this call, so it does not matter whether the owner
// deletes it at once or later.
void SceneClassItem::AskToBeDeleted() {
    if (owner != nullptr) {
        owner->primarySwitchSingleParam(MsgDeleteObject, AsParam(static_cast<GameWindowBase*>(this)), 0);
    }
}

// Tries 363 blocks, scattered ever wider around the item's cell, for four free cells.
void SceneClassItem::FindPlace() {
    if (scene == nullptr) {
        AskToBeDeleted();
        return;
    }
    const int x = cellX;
    const int y = cellY;
    // A map 1600 pixels wide gives 96 as the last column to try. On a very small map the limit is
    // negative, and the outer Maximum below still yields 0.
    const int maxX = scene->mapPixelWidth / 16 - 4;
    const int maxY = scene->mapPixelHeight / 16 - 4;
    for (int pass = 0; pass < 3; ++pass) {
        for (int j = pass == 0 ? 4 : 10; j <= 128; ++j) {
            // The first try, j = 4, always gives offset 0, the item's own cell. At j = 128 a
            // non-negative random number gives offsets from -16 to 15.
            const int cx = Maximum(0, Minimum(x + (PseudoRng() % j) / 4 - j / 8, maxX));
            const int cy = Maximum(0, Minimum(y + (PseudoRng() % j) / 4 - j / 8, maxY));
            bool free = true;
            for (int cell = 0; cell < 4 && free; ++cell) {
                free =
                    scene->GetCollisionMapValueAtCoordindate(cx + cell % 2, cy + cell / 2) < kCollisionWall;
            }
            if (!free) {
                continue;
            }
            UpdateObjectOnGrid(cx * 16, cy * 16);
            const int id = TrackObjects(kClickKindGet);
            if (id < 0) {
                AskToBeDeleted(); // no id left: the item could not be pointed at or picked up
                return;
            }
            scene->SetCollisionValueInRectangularRegion(cx, cy, 2, 2, static_cast<short>(id));
            owner->primarySwitchSingleParam(MsgPlaySound, kLandingSound, AsParam(this));
            return;
        }
    }
    AskToBeDeleted();
}

void SceneClassItem::PickUp(long long actorId) {
    // The state test keeps a blinking item from being given a second time.
    if (state == kVanishing || ObjectList == nullptr || actorId < 0 || actorId >= kObjectListSize) {
        return;
    }
    GameWindowBase* actor = ObjectList[actorId].object;
    if (actor == nullptr) {
        return;
    }
    actor->primarySwitchSingleParam(MsgGiveItem, itemNumber, 0);
    Vanish();
}

void SceneClassItem::Vanish() {
    if (scene != nullptr) {
        scene->SetCollisionValueInRectangularRegion(cellX, cellY, 2, 2, kCollisionFree);
    }
    // Starting at 16 makes the blinking last until the counter passes 32: drawn for 16 to 23,
    // hidden for 24 to 31, drawn again at 32.
    counter = kFallPixels;
    state = kVanishing;
}

void SceneClassItem::Tick() {
    const int before = counter++;
    switch (state) {
    case kFalling:
        if (before >= kFallPixels) {
            state = kLying;
        }
        break;
    case kLying:
        // The counter is not reset on landing, which happens on the tick that finds it at 16. With
        // a lifetime of 100 the item then vanishes on the tick that finds 116, which is 100 ticks
        // after landing.
        if (before > lifetime + 15) {
            Vanish();
        }
        break;
    default:
        if (before >= kVanishTicks) {
            AskToBeDeleted();
        }
        break;
    }
}

void SceneClassItem::Draw() {
    SceneClassCameraBase* camera = scene != nullptr ? scene->Camera() : nullptr;
    if (camera == nullptr || image == nullptr) {
        return;
    }
    const int depth = cellY * 16 + kDepthOffset;
    if (state != kVanishing) {
        // The icon slides down one cell while falling: for cellY = 10 it goes from y = 160 to 176,
        // and stays there because the counter is capped.
        camera->DrawSprite((cellX + 1) * 16, cellY * 16 + Minimum(counter, kFallPixels), image, depth);
    } else if ((counter / 8) % 2 == 0) {
        camera->DrawSprite((cellX + 1) * 16, (cellY + 1) * 16, image, -depth);
    }
}
