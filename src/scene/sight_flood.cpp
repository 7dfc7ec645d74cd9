// The sight flood: which half-resolution blocks (32 x 32 pixels) a party member sees, fed into the
// visibility map of its scene.

#include "scene/grid_handler.h"
#include "scene/pathfinding_state.h"

namespace {

// Direction of the flood's start blocks; its reverse (3) is the table place their expansion skips.
constexpr int kFloodStartDirection = 255;

} // namespace

void PathfindingState::AddFloodToVisibility(int seen) {
    for (const PathfindingNode* chain : hashBuckets) {
        for (const PathfindingNode* node = chain; node != nullptr; node = node->hashNext) {
            grid->SetVisibilityAtPosition(node->x, node->y, seen);
        }
    }
}

void PathfindingState::GenerateInitialPathNodes(int x, int y, int range) {
    AddFloodToVisibility(0);
    Reset();
    if (range < 0) {
        return;
    }
    const int bx = x >> 1;
    const int by = y >> 1;
    if (bx >= grid->HalfWidth() || by >= grid->HalfHeight()) {
        return; // a position off the map sees nothing
    }
    const int reach = (range + 1) >> 1;

    // The centre block and the four around it are seen from the start, except those in the top row or the
    // left column of blocks (the border).
    constexpr int kSeeds[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& [dx, dy] : kSeeds) {
        if (bx + dx > 0 && by + dy > 0) {
            PushOpenNode(nullptr, bx + dx, by + dy, kFloodStartDirection, 0);
        }
    }

    StartAt(bx, by);
    for (;;) {
        // Blocks that stop sight are seen but not looked through. The flood skips the move whose place
        // in the table (not its direction number) equals the back direction.
        if (grid->SightAt(currentX, currentY) == 0) {
            for (int i = 0; i < static_cast<int>(PathfindingDirectionLookup.size()); ++i) {
                if (i == backDirection) {
                    continue;
                }
                const PathfindingMove& move = PathfindingDirectionLookup[i];
                PushOpenNode(currentNode, currentX + move.dx, currentY + move.dy, move.direction, nextG);
            }
        }
        if (!AdvanceToNextNode() || nextG > reach) {
            break;
        }
    }
    AddFloodToVisibility(1);
}
