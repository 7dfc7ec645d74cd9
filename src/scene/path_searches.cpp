// The searches of the path finder: paths to a cell, stepping aside, the nearest object, a visible target.

#include "scene/grid_handler.h"
#include "scene/object_list.h"
#include "scene/pathfinding_state.h"

namespace {

// A path search runs this many levels per call, so that a long search never stalls a frame.
constexpr int kLevelsPerSlice = 5;

} // namespace

int PathfindingState::SetStartAndTargetCoordinates(int x0, int y0, int x1, int y1) {
    Reset();
    StartAt(x0, y0);
    targetKey = KeyOf(x1, y1);
    return targetKey;
}

PathfindingNode* PathfindingState::ContinuePathSearch(StepTest test) {
    if (searchEnded) {
        return nullptr; // the queue ran empty before: there is no path, and no node to expand
    }
    const int sliceEnd = nextG + kLevelsPerSlice;
    for (;;) {
        if (PathfindingNode* found = ExpandCurrent(test, true)) {
            return found;
        }
        if (!AdvanceToNextNode() || nextG >= sliceEnd) {
            return nullptr;
        }
    }
}

PathfindingNode* PathfindingState::FindPath_AvoidWallsAndUnits() {
    return ContinuePathSearch(StepTest::BodyOnFreeFloor);
}

PathfindingNode* PathfindingState::FindPath_AvoidWallsOnly() {
    return ContinuePathSearch(StepTest::BodyOffWalls);
}

// The searches that reset and then pop node after node: a popped node whose cell holds an object id that
// meets the goal ends the search, and so does the first popped node of level depth - 1; null when the
// queue runs empty first, and without searching (or resetting) for a depth below 1. The single-cell test of
// the object finders does not expand cells next to the map's top and left edges (x or y of 1 or less); they
// are only looked at.
template <typename Goal>
PathfindingNode* PathfindingState::SearchFrom(int x, int y, int depth, StepTest test, Goal goal) {
    if (depth < 1) {
        return nullptr;
    }
    Reset();
    StartAt(x, y);
    for (;;) {
        if (test != StepTest::CellOffWalls || (currentX > 1 && currentY > 1)) {
            ExpandCurrent(test, false);
        }
        if (!AdvanceToNextNode()) {
            return nullptr;
        }
        const int value = grid->GetCollisionMapValueAtCoordindate(currentX, currentY);
        if ((value >= 0 && goal(value)) || nextG >= depth) {
            return currentNode;
        }
    }
}

PathfindingNode* PathfindingState::AStarPathfinding_NavigateAroundObjects(int x, int y, int depth) {
    return SearchFrom(x, y, depth, StepTest::BodyOffWalls, [](int) { return false; });
}

bool PathfindingState::ObjectOnOppositeSide(int collisionValue, int flags) const {
    if (!ObjectList) {
        return false;
    }
    const uint32_t side = ObjectList[collisionValue].flags & kObjectSideMask;
    switch (flags & kObjectSideMask) {
    case kSideParty:
        return side == kSideHostile;
    case kSideHostile:
        return side == kSideParty;
    default:
        return false;
    }
}

// The object finders: the object id on the cell where the search stopped, if the search stopped for it
// rather than for the depth; -1 otherwise.
template <typename Goal>
int PathfindingState::SearchCells(int x, int y, int depth, Goal goal) {
    const PathfindingNode* node = SearchFrom(x, y, depth, StepTest::CellOffWalls, goal);
    if (node == nullptr) {
        return -1;
    }
    const int value = grid->GetCollisionMapValueAtCoordindate(node->x, node->y);
    return value >= 0 && goal(value) ? value : -1;
}

int PathfindingState::FindObjectByFlags(int x, int y, int depth, int flags) {
    return SearchCells(x, y, depth, [&](int id) { return ObjectOnOppositeSide(id, flags); });
}

int PathfindingState::SearchForNearestObject(int x, int y, int depth, int /*ignored*/, int excluded) {
    return SearchCells(x, y, depth, [&](int id) { return id != excluded; });
}

PathfindingNode* PathfindingState::VisionTargetSearch(int x, int y, int depth, int flags) {
    return SearchFrom(x, y, depth, StepTest::BodyOffWalls,
                      [&](int id) { return ObjectOnOppositeSide(id, flags); });
}
