// Walking: planning a path, stepping cell by cell, waiting for the way and approaching a target.
#include <vector>

#include "characters/scene_class_user.h"
#include "core/pseudo_rng.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/pathfinding_state.h"
#include "scene/scene_handler.h"

namespace {

// Turns a destination into queued single-cell steps and deals with whatever stands in the way.
// Planning stores the endpoints in path; a search action then asks path for a result and requeues
// itself until it gets one or runs out of attempts, and the list found is pushed as steps. Step
// claims the next square before the picture moves; when that square is occupied, it examines the
// queued steps, and WaitForWay chooses between waiting and a detour. Approach and FollowApproach
// plan in short stretches, because their target may move.
constexpr int kActionWalk = 32000;
constexpr int kActionSearchWalls = 32001;
constexpr int kActionWalkAround = 32002;
constexpr int kActionSearchAround = 32003;
constexpr int kActionStep = 32004;
constexpr int kActionWaitForWay = 32005;
constexpr int kActionGoNextTo = 32007;
constexpr int kActionApproach = 32015;
constexpr int kActionFollowApproach = 32016;
constexpr int kWallSearchAttempts = 63;
constexpr int kAroundSearchAttempts = 31;
constexpr int kSearchStandFrom = 24;
constexpr int kApproachStandFrom = 8;
constexpr int kWayWaitTicks = 16;
constexpr uint32_t kClickKindGate = 0x50;

} // namespace

void SceneClassUser::PlanWalk(int x, int y, bool aroundCharacters) {
    if (x == cellX && y == cellY) {
        return;
    }
    const bool fits = aroundCharacters ? Passable(x, y) : WallFree(x, y);
    if (!fits) {
        bool found = false;
        for (const DirectionStep& step : DirectionalTuples) {
            const int nx = x + step.dx;
            const int ny = y + step.dy;
            if (aroundCharacters ? Passable(nx, ny) : WallFree(nx, ny)) {
                x = nx;
                y = ny;
                found = true;
                break;
            }
        }
        // Without a fitting neighbour, a walk that minds only walls keeps the original square and
        // still searches.
        if (!found && aroundCharacters) {
            return; // no passable square there: the walk is given up
        }
    }
    if (path == nullptr) {
        return;
    }
    // path keeps the endpoints between runs, so they must be set before the first search action,
    // which starts at attempt 0.
    path->SetStartAndTargetCoordinates(cellX, cellY, x, y);
    QueueTwoEvents(aroundCharacters ? kActionSearchAround : kActionSearchWalls, 0);
}

void SceneClassUser::SearchPath(int attempt, bool aroundCharacters) {
    const int limit = aroundCharacters ? kAroundSearchAttempts : kWallSearchAttempts;
    // Attempts 0 to 63, or 0 to 31 when avoiding characters, allow 64 or 32 searches before the
    // walk is dropped.
    if (attempt > limit || path == nullptr) {
        return; // given up
    }
    const PathfindingNode* node =
        aroundCharacters ? path->FindPath_AvoidWallsAndUnits() : path->FindPath_AvoidWallsOnly();
    if (node != nullptr) {
        // The list runs from the goal back to the start, so the first step ends on top.
        for (; node != nullptr; node = node->parent) {
            QueueTwoEvents(kActionStep, node->direction);
        }
        return;
    }
    QueueTwoEvents(aroundCharacters ? kActionSearchAround : kActionSearchWalls, attempt + 1);
    if (attempt >= kSearchStandFrom) {
        SetSpriteFrames(kSlotStand, static_cast<unsigned>(attempt - kSearchStandFrom));
    }
}

void SceneClassUser::Step(int d) {
    // The turn happens even when the step is refused, so a rooted character still faces the way it
    // was sent.
    direction = d & 7;
    if (status == kStatusRooted || status == kStatusFrozen || scene == nullptr) {
        return;
    }
    const DirectionStep step = DirectionalTuples[direction];
    const int qx = cellX + step.dx;
    const int qy = cellY + step.dy;
    // A square that fails Passable is treated as occupied by something that may move on; one that
    // passes but fails WallFree ends the walk.
    if (Passable(qx, qy)) {
        if (WallFree(qx, qy)) {
            mode = kModeStepping;
            // A sprite without a walk takes one tick per step instead of dividing by zero.
            const int ticks = halfWalkFrames > 0 ? halfWalkFrames : 1;
            stepPhase = halfWalkFrames - stepPhase;
            counter = ticks;
            stepDX = static_cast<float>(step.dx * 16) / static_cast<float>(ticks);
            stepDY = static_cast<float>(step.dy * 16) / static_cast<float>(ticks);
            // ReleaseSquare and MarkSquare take no coordinates and rely on the character's own
            // cell, so the old square has to be released before cellX and cellY change and the new
            // one marked after.
            ReleaseSquare();
            cellX = qx;
            cellY = qy;
            MarkSquare();
            UpdateObjectOnGrid(cellX * 16, cellY * 16);
            primarySwitchSingleParam(MsgCollisionChanged, 0, 0);
        } else {
            ResetEventCounter();
            Wait(4 + PseudoRng() % 16);
        }
        return;
    }
    const int blocker = FirstObjectInSquare(qx, qy, objectId);
    QueueTwoEvents(kActionStep, direction);
    // Look along the queued steps for the first square that is free, and ask the blocker to make way.
    std::vector<int> steps;
    int x = cellX;
    int y = cellY;
    for (;;) {
        if (QueuedCount() == 0) {
            // Reaching the end of the queue without a free square drops the steps already popped,
            // so the walk ends. The 0 pushed here is an entry that WaitForWay skips.
            QueueEvent(0);
            return;
        }
        const long long value = PopQueuedEntry();
        if (value != kActionStep) {
            QueueEvent(value);
            return;
        }
        const int stepDirection = PopQueuedElement() & 7;
        steps.push_back(stepDirection);
        x += DirectionalTuples[stepDirection].dx;
        y += DirectionalTuples[stepDirection].dy;
        if (Passable(x, y)) {
            break;
        }
    }
    if (Side() != 1 && ObjectList && blocker >= 0 && ObjectList[blocker].object != nullptr) {
        ObjectList[blocker].object->primarySwitchSingleParam(MsgStepAside, qx, qy);
    }
    // Pushed in reverse to restore the order: steps popped as 2, 3 go back as 3, 2, leaving 2 on
    // top. The wait and WaitForWay are pushed later and so run before them.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        QueueTwoEvents(kActionStep, *it);
    }
    QueueTwoEvents(kActionWaitForWay, 0);
    Wait(4 + PseudoRng() % 8);
}

void SceneClassUser::WaitForWay(int tick) {
    SetSpriteFrames(kSlotStand, static_cast<unsigned>(tick));
    if (scene == nullptr) {
        return;
    }
    if (tick < kWayWaitTicks) {
        const DirectionStep step = DirectionalTuples[direction & 7];
        // While the square ahead is blocked this repeats for ticks 0 to 15. Once it clears nothing
        // is queued, and the step waiting below runs next.
        if (!Passable(cellX + step.dx, cellY + step.dy)) {
            QueueTwoEvents(kActionWaitForWay, tick + 1);
        }
        return;
    }
    // Waited long enough: walk round to the first free square on the queued way.
    int x = cellX;
    int y = cellY;
    while (QueuedCount() > 0) {
        const long long value = PopQueuedEntry();
        if (value == 0) {
            continue;
        }
        if (value != kActionStep) {
            QueueEvent(value);
            break;
        }
        const int stepDirection = PopQueuedElement() & 7;
        x += DirectionalTuples[stepDirection].dx;
        y += DirectionalTuples[stepDirection].dy;
        if (Passable(x, y)) {
            // The popped steps are replaced by a walk to the square they led to, and any steps
            // left below carry on from there.
            QueueThreeEvents(kActionWalkAround, x, y);
            return;
        }
    }
    if (Passable(x, y)) {
        return;
    }
    const int blocker = FirstObjectInSquare(x, y, -1);
    const DirectionStep* ahead = CollisionHelper_ARRAY[direction & 7];
    for (int i = 0; i < 2; ++i) {
        if (FirstObjectInSquare(cellX + ahead[i].dx, cellY + ahead[i].dy, objectId) == blocker) {
            return; // the blocker stands right ahead: given up
        }
    }
    if (!ObjectList || blocker < 0) {
        return;
    }
    // For an object of any other kind the character goes next to it after a wait of 7 to 14; for a
    // gate it waits 32 and then walks for the square again.
    if ((ObjectList[blocker].flags & kClickKindMask) != kClickKindGate) {
        QueueTwoEvents(kActionGoNextTo, blocker);
        Wait(7 + PseudoRng() % 8);
    } else {
        QueueThreeEvents(kActionWalk, x, y);
        Wait(32);
    }
}

void SceneClassUser::GoNextToSquare(int x, int y) {
    // Direction 0 when the character stands on the square itself.
    const int offset = DirectionOfOffset(cellX - x, cellY - y);
    // Starting on the side where the character already stands avoids a needless walk round. The
    // squares lie two cells out: around (10, 10) the step (1, 0) gives (12, 10).
    const int start = offset < 0 ? 0 : offset;
    for (int turn = 0; turn < 8; ++turn) {
        const DirectionStep step = DirectionalTuples[(start + turn) & 7];
        const int tx = x + 2 * step.dx;
        const int ty = y + 2 * step.dy;
        if (tx >= 0 && ty >= 0 && Passable(tx, ty) && WallFree(tx, ty)) {
            QueueThreeEvents(kActionWalkAround, tx, ty);
            return;
        }
    }
}

void SceneClassUser::Approach(int targetId) {
    if (status == kStatusFrenzy && (PseudoRng() & 1) == 0) {
        return;
    }
    const GameWindowBase* target = SameSceneObject(targetId);
    if (target == nullptr || path == nullptr) {
        return;
    }
    const int tx = target->cellX;
    const int ty = target->cellY;
    const int sx = cellX > tx ? 1 : cellX < tx ? -1 : 0;
    const int sy = cellY > ty ? 1 : cellY < ty ? -1 : 0;
    // The side characters last came from is tried first, so a crowd spreads round its target.
    int d = OrientationRelated & 7;
    for (int turn = 0; turn < 8; ++turn) {
        const int candidate = (OrientationRelated + turn) & 7;
        const DirectionStep step = DirectionalTuples[candidate];
        // Matches the side by the signs of the offset, or takes the one the character already
        // occupies: at (15, 10) with the target at (10, 10) the step is (1, 0).
        if ((step.dx == sx && step.dy == sy) || (tx + 2 * step.dx == cellX && ty + 2 * step.dy == cellY)) {
            d = candidate;
            if (turn > 0) {
                OrientationRelated = d;
            }
            break;
        }
    }
    for (int turn = 0; turn < 8; ++turn) {
        const int candidate = (d - turn) & 7;
        const DirectionStep step = DirectionalTuples[candidate];
        const int gx = tx + 2 * step.dx;
        const int gy = ty + 2 * step.dy;
        if (gx == cellX && gy == cellY) {
            if (turn > 0) {
                OrientationRelated = candidate;
            }
            return; // already beside it
        }
        if (Passable(gx, gy) && WallFree(gx, gy)) {
            path->SetStartAndTargetCoordinates(cellX, cellY, gx, gy);
            QueueTwoEvents(kActionApproach, targetId);
            // Lies on top of the approach queued above, so the path is followed first and Approach
            // then plans again from the new cell, until the character is beside the target.
            QueueThreeEvents(kActionFollowApproach, 0, targetId);
            return;
        }
    }
    // None of the eight sides can be used, so the walk heads for the target's own cell.
    QueueThreeEvents(kActionWalk, tx, ty);
}

void SceneClassUser::FollowApproach(int attempt, int targetId) {
    if (attempt > kAroundSearchAttempts || path == nullptr) {
        return; // given up: the approach below plans again
    }
    const PathfindingNode* node = path->FindPath_AvoidWallsAndUnits();
    if (node == nullptr) {
        if (attempt >= kApproachStandFrom) {
            SetSpriteFrames(kSlotStand, static_cast<unsigned>(attempt - kApproachStandFrom));
        }
        QueueThreeEvents(kActionFollowApproach, attempt + 1, targetId);
        return;
    }
    int length = 0;
    for (const PathfindingNode* n = node; n != nullptr; n = n->parent) {
        ++length;
    }
    // Only the first part of the way is walked before the approach plans again.
    int skip = length - (length < 9 ? 3 : length / 3) + 1;
    // The nodes at the goal end come first and are skipped: 12 nodes skip 12 - 4 + 1 = 9 and keep
    // 3 steps, while 5 nodes skip 3 and keep 2. A single node gives -1, raised to 0, so its step
    // is kept.
    skip = skip < 0 ? 0 : skip;
    for (; node != nullptr; node = node->parent) {
        if (skip > 0) {
            --skip;
            continue;
        }
        QueueTwoEvents(kActionStep, node->direction);
    }
}
