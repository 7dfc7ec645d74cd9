/*
 * Each tick runs cheap tests first, then a region query, and scans cell by cell only if that query
 * finds something. A hit sends the dialogue request to the owner and the centring request to the
 * camera, then raises triggerCount, which blocks later ticks.
 */
#include "scene/scene_class_rect.h"

#include <algorithm>

#include "scene/camera_base.h"
#include "scene/game_flags.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/scene_handler.h"
#include "scene/scene_object_support.h"

// Both corners belong to the area, hence the added 1: x1 = 3 and x2 = 5 give a width of 3.
SceneClassRect::SceneClassRect(int x1, int y1, int x2, int y2, int dialogue, int flag)
    : left(x1), top(y1), width(WrappedAdd(WrappedSub(x2, x1), 1)), height(WrappedAdd(WrappedSub(y2, y1), 1)),
      flag(flag), dialogueNumber(dialogue) {}

void SceneClassRect::primarySwitchSingleParam(int code, long long p1, long long) {
    if (code == MsgAttach) {
        AttachForDrawing(this, p1, 0);
    } else if (code == MsgTick) {
        Tick();
    }
}

void SceneClassRect::Tick() {
    SceneHandler* scene = SceneOf(owner);
    if (scene == nullptr || triggerCount != 0 || GameFlagValue(flag) != 0 ||
        scene->HasUnoccupiedTileExcludingTypeInRectangularRegion(left, top, width, height, -1) < 0) {
        return;
    }
    // The scan is bounded by the map: the region test above found a cell inside it.
    const int x0 = left < 0 ? 0 : left;
    const int y0 = top < 0 ? 0 : top;
    // The exclusive ends are summed in 64 bits so that a large left + width cannot overflow before
    // it is clipped to the map. With left = -2 and width = 5 the scan covers columns 0 to 2.
    const long long x1 = std::min<long long>(static_cast<long long>(left) + width, scene->Width());
    const long long y1 = std::min<long long>(static_cast<long long>(top) + height, scene->Height());
    for (int cy = y0; cy < y1; ++cy) {
        for (int cx = x0; cx < x1; ++cx) {
            const int id = scene->GetCollisionMapValueAtCoordindate(cx, cy);
            GameWindowBase* object = ObjectWithId(id);
            // The null test must come first, since id may index ObjectList only once it is known
            // to name an object.
            if (object == nullptr || (ObjectList[id].flags & kObjectSideMask) != kSideParty) {
                continue;
            }
            // The session opens the dialogue window with the party member who walked in as talker.
            owner->primarySwitchSingleParam(MsgStartDialogue, dialogueNumber, AsParam(object));
            if (SceneClassCameraBase* camera = scene->Camera()) {
                camera->primarySwitchSingleParam(MsgCameraCenter, CellPixels(object->cellX),
                                                 CellPixels(object->cellY));
            }
            ++triggerCount;
            return;
        }
    }
}
