/*
 * Turns the keyboard and mouse state of a tick into camera moves, selection changes and orders to
 * the selected characters. Input handles the keys first, then classifies the spot under the
 * pointer once; the cursor, the clicks and the guard orders all work from that one answer. A press
 * arms a drag, enough movement turns it into a rectangle, and the release decides between a click
 * and a selection. Drag corners are kept in map pixels, so they stay fixed to the map while the
 * view scrolls.
 */
#include "scene/scene_class_command.h"

#include <cstdlib>

#include "core/message_box.h"
#include "core/min_max.h"
#include "core/session_globals.h"
#include "core/tick_input.h"
#include "scene/camera_base.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/party_lists.h"
#include "scene/scene_handler.h"

int32_t SCCommandRelated = 0;
short CursorSpriteRelated[kCursorSpritePixels] = {};

namespace {

constexpr int kScrollStep = 10;
constexpr int kPlayAreaLeft = 145;
constexpr int kDragThreshold = 32;
constexpr int kRectangleDepth = -65531;
constexpr int kBandThickness = 3;
constexpr int kUnseenSound = 27;
constexpr int kStatePartyEnters = 2;

bool IsId(int value) {
    return value >= 0 && value < kObjectListSize;
}

// The cursor of each click kind; kinds no object uses point like a wall.
int CursorForClickKind(uint32_t kind) {
    switch (kind) {
    case 0x00:
        return kCursorAttack;
    case 0x10:
        return kCursorSelect;
    case 0x20:
        return kCursorTalk;
    case 0x30:
        return kCursorGet;
    case 0x40:
        return kCursorOpen;
    case 0x50:
        return kCursorWarp;
    default:
        return kCursorDontGo;
    }
}

} // namespace

void SceneClassCommand::primarySwitchSingleParam(int code, long long p1, long long) {
    switch (code) {
    case MsgAttach:
        owner = reinterpret_cast<GameWindowBase*>(p1);
        // The cast gives null when the owner is not a SceneHandler; input is then ignored and no
        // rectangle is drawn.
        scene = dynamic_cast<SceneHandler*>(owner);
        if (owner != nullptr) {
            owner->primarySwitchSingleParam(MsgRegisterDrawable, AsParam(this), 1);
            owner->primarySwitchSingleParam(MsgSetSceneRole, 1, AsParam(this));
        }
        break;
    case MsgInput:
        if (scene != nullptr) {
            Input(p1 != 0);
        }
        break;
    case MsgDraw:
        if (dragState == kDragging) {
            DrawSelectionRectangle();
        }
        break;
    default:
        break;
    }
}

void SceneClassCommand::Scroll() {
    SceneClassCameraBase* camera = scene->Camera();
    if (camera == nullptr) {
        return;
    }
    // With opposite keys held together, left wins over right and up over down.
    const int keyX = InputStates128[kSlotLeft] != 0    ? -kScrollStep
                     : InputStates128[kSlotRight] != 0 ? kScrollStep
                                                       : 0;
    const int keyY = InputStates128[kSlotUp] != 0     ? -kScrollStep
                     : InputStates128[kSlotDown] != 0 ? kScrollStep
                                                      : 0;
    camera->primarySwitchSingleParam(MsgMove, keyX, keyY);
    // The edge move is sent apart from the key move and the camera adds each to its target, so a
    // key and an edge pulling the same way shift it by 20 pixels.
    const int edgeX = CursorXCoord <= 3 ? -kScrollStep : CursorXCoord >= 636 ? kScrollStep : 0;
    const int edgeY = CursorYCoord <= 3 ? -kScrollStep : CursorYCoord >= 476 ? kScrollStep : 0;
    camera->primarySwitchSingleParam(MsgMove, edgeX, edgeY);
}

void SceneClassCommand::SelectAll() {
    // Any nonzero slot value counts, not just a fresh press, so the selection is rebuilt on every
    // such tick.
    if (InputStates128[kSlotSpace] == 0 || scene->state == kStatePartyEnters) {
        return;
    }
    auto* self = static_cast<GameWindowBase*>(scene);
    self->primarySwitchSingleParam(MsgSelect, 0, 0);
    for (CharacterRecord* record : TeamCharacterList) {
        if (record == nullptr) {
            break;
        }
        // A party member may have no object, or one that belongs to another scene; neither can be
        // selected here.
        if (record->object != nullptr && record->object->owner == self) {
            self->primarySwitchSingleParam(MsgSelect, AsParam(record->object), 0);
        }
    }
}

void SceneClassCommand::Input(bool hasMouse) {
    Scroll();
    SelectAll();
    if ((InputStates128[kSlotF2] & 0x11) == 0x01 && (InputStates128[kSlotF1] & 0x11) == 0x10) {
        WrapperMessageBoxA(scene->Name(), "MAPNAME");
    }
    if (!hasMouse) {
        // Losing the mouse drops a drag in progress: a release seen later finds the state neither
        // armed nor dragging and orders nothing.
        dragState = kNotArmed;
        return;
    }
    const SceneClassCameraBase* camera = scene->Camera();
    const int cameraX = camera != nullptr ? camera->x : 0;
    const int cameraY = camera != nullptr ? camera->y : 0;
    // The play area starts at screen column 145, and a pointer left of it counts as its first
    // column. Cursor 345 with the camera at 160 gives 200 + 160 = 360, cell 22. The limit of width
    // minus 16 keeps the result on the last cell: a map 1600 pixels wide stops at 1584, cell 99.
    const int mx = Minimum(Maximum(CursorXCoord - kPlayAreaLeft, 0) + cameraX, scene->mapPixelWidth - 16);
    const int my = Minimum(CursorYCoord + cameraY, scene->mapPixelHeight - 16);
    const int cx = mx / 16;
    const int cy = my / 16;
    const Pointed pointed = WhatIsPointedAt(mx, my);
    // WhatIsPointedAt fills in an object's kind, id and pointer together, so this kind comes with
    // an object to call.
    if (pointed.clickKind == 0x30) {
        pointed.object->primarySwitchSingleParam(MsgPointerOver, 0, 0);
    }
    owner->primarySwitchSingleParam(MsgSetCursor, pointed.cursor, 0);

    // Of the two bits, 0x01 alone is a button that has just gone down, both together one that is
    // held, and 0x10 alone one that has just been let go.
    switch (MouseButtonClick & 0x11) {
    case 0x01:
        dragStartX = mx;
        dragStartY = my;
        dragState = kArmed;
        break;
    case 0x11:
        // Either axis is enough. From a press at (100, 100), a move to (120, 125) is still a
        // click, while (132, 100) starts a drag, which then stays a drag even if the pointer
        // returns.
        if (dragState == kArmed &&
            (std::abs(dragStartX - mx) >= kDragThreshold || std::abs(dragStartY - my) >= kDragThreshold)) {
            dragState = kDragging;
        }
        if (dragState == kDragging) {
            // Replaces the cursor chosen above, so what lies under the pointer does not show
            // during a drag.
            owner->primarySwitchSingleParam(MsgSetCursor, kCursorCtrl, 0);
            dragEndX = mx;
            dragEndY = my;
        }
        break;
    case 0x10:
        if (dragState == kArmed) {
            Click(pointed, cx, cy);
        } else if (dragState == kDragging) {
            SelectByRectangle();
        }
        dragState = kArmed;
        break;
    default:
        break;
    }
    // Looked up after the click handling, which may just have changed the selection. Guard orders
    // need exactly one selected character.
    GameWindowBase** selection = scene->SelectionList();
    if (selection[0] != nullptr && selection[1] == nullptr) {
        Guard(pointed, cx, cy);
    }
}

SceneClassCommand::Pointed SceneClassCommand::WhatIsPointedAt(int mx, int my) const {
    Pointed pointed{kCursorDontGo, kClickNothing, -1, nullptr, false, 0, 0};
    // One visibility entry spans 32 pixels, two map cells each way. Leaving before the collision
    // map is read keeps the cursor from giving away what stands in the fog.
    if (scene->fogFlag != 0 && scene->VisibilityAt(mx / 32, my / 32) == 0) {
        pointed.cursor = kCursorOutOfSight;
        pointed.clickKind = kClickUnseen;
        return pointed;
    }
    const int cx = mx / 16;
    const int cy = my / 16;
    const int value = scene->GetCollisionMapValueAtCoordindate(cx, cy);
    // value keeps what the pointed cell itself holds, for the floor test further down, while id
    // may be replaced by a neighbour's.
    int id = value;
    if (id < 0) {
        // A character stands on the lower cells of its picture: look just below and to the left too.
        const int probes[4][2] = {
            {cx, (my + 8) / 16}, {cx, (my + 8) / 16 + 1}, {(mx - 8) / 16, cy + 1}, {(mx - 8) / 16, cy}};
        // The first id found wins. For the pixel (100, 100), in cell (6, 6), the probes are (6,
        // 6), (6, 7), (5, 7) and (5, 6).
        for (const auto& probe : probes) {
            id = scene->GetCollisionMapValueAtCoordindate(probe[0], probe[1]);
            if (id >= 0) {
                break;
            }
        }
    }
    if (IsId(id)) {
        if (ObjectList != nullptr && ObjectList[id].object != nullptr) {
            const uint32_t kind = ObjectList[id].flags & kClickKindMask;
            pointed.cursor = CursorForClickKind(kind);
            // A kind without a cursor of its own leaves the result as it was set up, with no
            // object, so a click on it does nothing.
            if (pointed.cursor != kCursorDontGo) {
                pointed.clickKind = static_cast<int>(kind);
                pointed.id = id;
                pointed.object = ObjectList[id].object;
            }
        }
        // Reached for every valid id, even when its slot is empty or its kind cannot be clicked,
        // so such a spot is not offered as floor.
        return pointed;
    }
    if (value != kCollisionFree) {
        return pointed;
    }
    // A walk target is the top-left cell of a free 2 x 2 block that contains the pointed cell,
    // which is tried as the block's top-left, bottom-right, bottom-left and top-right cell in
    // turn. If (10, 5) is pointed at and (11, 5) is taken, the first block fails and the next
    // tried starts at (9, 4). With no free block the cursor stays at don't-go.
    const int blocks[4][2] = {{cx, cy}, {cx - 1, cy - 1}, {cx, cy - 1}, {cx - 1, cy}};
    for (const auto& block : blocks) {
        bool free = true;
        for (int cell = 0; cell < 4 && free; ++cell) {
            free = scene->GetCollisionMapValueAtCoordindate(block[0] + cell % 2, block[1] + cell / 2) ==
                   kCollisionFree;
        }
        if (free) {
            pointed.cursor = kCursorGo;
            pointed.clickKind = kClickFloor;
            pointed.hasWalkTarget = true;
            pointed.walkX = block[0];
            pointed.walkY = block[1];
            break;
        }
    }
    return pointed;
}

void SceneClassCommand::SendToSelected(int code, long long p1, long long p2) {
    // A copy: an order may change the selection (a character that dies or leaves).
    GameWindowBase* selected[SceneHandler::kSelectionEntries] = {};
    GameWindowBase** selection = scene->SelectionList();
    for (int i = 0; i < SceneHandler::kSelectionEntries && selection[i] != nullptr; ++i) {
        selected[i] = selection[i];
    }
    for (GameWindowBase* character : selected) {
        if (character == nullptr) {
            break;
        }
        character->primarySwitchSingleParam(code, p1, p2);
    }
}

void SceneClassCommand::Click(const Pointed& pointed, int cx, int cy) {
    auto* self = static_cast<GameWindowBase*>(scene);
    switch (pointed.clickKind) {
    case kClickUnseen:
        owner->primarySwitchSingleParam(MsgPlaySound, kUnseenSound, 0);
        break;
    case kClickFloor:
        SendToSelected(InputStates128[kSlotControl] != 0 ? MsgInsertMove : MsgMove, pointed.walkX,
                       pointed.walkY);
        break;
    case 0x00:
        SendToSelected(MsgAttack, pointed.id, 0);
        break;
    case 0x10:
        self->primarySwitchSingleParam(MsgSelect, 0, 0);
        self->primarySwitchSingleParam(MsgSelect, AsParam(pointed.object), 0);
        break;
    case 0x20:
        // All selected characters get the same number with one click, and the next click sends
        // another; after 255 it starts again at 0.
        SendToSelected(MsgStartDialogue, pointed.id, SCCommandRelated);
        SCCommandRelated = (SCCommandRelated + 1) & 255;
        break;
    case 0x30:
    case 0x40:
        SendToSelected(MsgInteract, pointed.id, 0);
        break;
    case 0x50:
        // The message carries the address of this member array, which outlives the call; the next
        // click of this kind overwrites it.
        walkAndUseCell[0] = cx;
        walkAndUseCell[1] = cy;
        SendToSelected(MsgWalkAndUse, AsParam(walkAndUseCell), pointed.id);
        break;
    default:
        break;
    }
}

void SceneClassCommand::SelectByRectangle() {
    const int left = Maximum(Minimum(dragStartX, dragEndX), 0) / 16;
    const int right = Minimum(Maximum(dragStartX, dragEndX), scene->mapPixelWidth) / 16;
    const int top = Maximum(Minimum(dragStartY, dragEndY), 0) / 16;
    const int bottom = Minimum(Maximum(dragStartY, dragEndY), scene->mapPixelHeight) / 16;
    auto partyMemberAt = [this](int x, int y) -> GameWindowBase* {
        const int id = scene->GetCollisionMapValueAtCoordindate(x, y);
        if (!IsId(id) || ObjectList == nullptr || (ObjectList[id].flags & kPartyMemberFlag) == 0) {
            return nullptr;
        }
        return ObjectList[id].object;
    };
    int count = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // This counts cells, so a member covering several is counted more than once; only zero
            // or not matters here.
            count += partyMemberAt(x, y) != nullptr ? 1 : 0;
        }
    }
    // Counting comes before the selection is touched, so a rectangle drawn over no party member
    // leaves the old selection as it is.
    if (count == 0) {
        return;
    }
    auto* self = static_cast<GameWindowBase*>(scene);
    self->primarySwitchSingleParam(MsgSelect, 0, 0);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (GameWindowBase* member = partyMemberAt(x, y)) {
                self->primarySwitchSingleParam(MsgSelect, AsParam(member), 0);
            }
        }
    }
}

void SceneClassCommand::Guard(const Pointed& pointed, int cx, int cy) {
    GameWindowBase* character = scene->SelectionList()[0];
    switch (MouseButtonClick & 0x22) {
    case 0x02:
        character->primarySwitchSingleParam(MsgGuard, 0, 0);
        break;
    case 0x22: {
        const int x = pointed.hasWalkTarget ? pointed.walkX : cx;
        const int y = pointed.hasWalkTarget ? pointed.walkY : cy;
        // 0 and 1 in this parameter already mark the press and the release, so the cell's x is
        // sent 2 higher: cell 0 goes out as 2 and cell 10 as 12.
        character->primarySwitchSingleParam(MsgGuard, x + 2, y);
        break;
    }
    case 0x20:
        character->primarySwitchSingleParam(MsgGuard, 1, 0);
        break;
    default:
        break;
    }
}

void SceneClassCommand::DrawSelectionRectangle() {
    SceneClassCameraBase* camera = scene != nullptr ? scene->Camera() : nullptr;
    if (camera == nullptr) {
        return;
    }
    const int left = Minimum(dragStartX, dragEndX);
    const int right = Maximum(dragStartX, dragEndX);
    const int top = Minimum(dragStartY, dragEndY);
    const int bottom = Maximum(dragStartY, dragEndY);
    // The 4 extra pixels carry the top and bottom bands past the right one, which is 3 wide and
    // begins at right. The cap holds a band to 640 x 3 = 1920 pixels however long the drag is.
    const int w = Minimum(right - left + 4, 640);
    const int h = Minimum(bottom - top + 4, 640);
    camera->DrawRectangle(left, top, CursorSpriteRelated, w, kBandThickness, kRectangleDepth);
    camera->DrawRectangle(left, bottom, CursorSpriteRelated, w, kBandThickness, kRectangleDepth);
    camera->DrawRectangle(left, top, CursorSpriteRelated, kBandThickness, h, kRectangleDepth);
    camera->DrawRectangle(right, top, CursorSpriteRelated, kBandThickness, h, kRectangleDepth);
}
