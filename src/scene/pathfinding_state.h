// PathfindingState: the movement and perception questions of one character, answered by breadth-first
// searches over its scene's collision and sight maps. Every move, straight or diagonal, is one step, and
// the open queue is first in, first out, so nodes are expanded level by level and, within a level, in the
// order they were created; the first node that meets a search's goal wins. A character's body covers
// 2 x 2 cells whose top-left cell is the searched position.
//
// Each character has one state for movement, and party members a second one for sight. The character
// creates its states when it is attached to a scene, and calls ReturnMemoryPool before deleting them
// (after a sight flood with range -1, which withdraws what it saw from the visibility map).
#pragma once

#include <array>
#include <cstdint>

#include "scene/path_nodes.h"

class GridHandler;

// One move of the search, in the order moves are tried: the step, its direction number (0 south, then
// clockwise: 1 south-west, 2 west, ... 7 south-east) and the cells a 2 x 2 body newly covers by it, as
// offsets from the body's top-left cell.
struct PathfindingMove {
    int8_t dx;
    int8_t dy;
    int8_t direction;
    int8_t newCellCount;
    int8_t newCells[3][2];
};

extern const std::array<PathfindingMove, 8> PathfindingDirectionLookup;

class PathfindingState {
public:
    explicit PathfindingState(GridHandler* grid);
    PathfindingState(const PathfindingState&) = delete;
    PathfindingState& operator=(const PathfindingState&) = delete;
    ~PathfindingState(); // returns the blocks if ReturnMemoryPool has not

    // Gives every block of the state back to FreeNodeBlocks. The state takes a block again if it is
    // used afterwards.
    void ReturnMemoryPool();

    // Starts a path search from (x0, y0) to (x1, y1); returns the target key y1 * 65536 + x1.
    int SetStartAndTargetCoordinates(int x0, int y0, int x1, int y1);
    // Continue the search by about five levels; called once per frame. Returns the node at the target
    // (the path is its parent chain; the node with a null parent is the first step), or null: with
    // CurrentNode() set the search goes on next frame, with CurrentNode() null there is no path. The first
    // refuses a step onto anything but free floor; the second only a step onto a wall, walking through
    // other characters.
    PathfindingNode* FindPath_AvoidWallsAndUnits();
    PathfindingNode* FindPath_AvoidWallsOnly();

    // Stepping aside, for a character asked to make way: a cell depth - 1 steps from (x, y) reached with
    // wall-only steps (the first in table order), or null if there is none or depth < 1.
    PathfindingNode* AStarPathfinding_NavigateAroundObjects(int x, int y, int depth);
    // The nearest object of the side opposite to flags & 3 (2 party: hostile, 1 hostile: party) within
    // depth levels, moving cell by cell around walls; its object id, or -1. Characters look for the
    // nearest enemy with depth = sight / 5 + 2.
    int FindObjectByFlags(int x, int y, int depth, int flags);
    // The nearest object other than excluded within depth levels; its id, or -1. ignored is not used.
    int SearchForNearestObject(int x, int y, int depth, int ignored, int excluded);
    // A cell held by an object of the opposite side, reached with body steps around walls: its node (walk
    // its parent chain), the node popped when the depth ran out, or null if the queue ran empty.
    // Characters call it with depth = sight * 16 / 100.
    PathfindingNode* VisionTargetSearch(int x, int y, int depth, int flags);

    // The sight flood: withdraws what this state saw last time from the visibility map, then floods the
    // half-resolution blocks around cell (x, y) up to range cells (blocks with a nonzero sight entry are
    // seen but not looked through) and adds them. Range -1 only withdraws. Party members call it on
    // their sight state as they move, and with range -1 before the state is deleted.
    void GenerateInitialPathNodes(int x, int y, int range);

    // Creates the node (x, y) unless it is visited; returns its key, or 0 if it was visited.
    int PushOpenNode(PathfindingNode* parent, int x, int y, int direction, int g);
    // Whether a node with the key is in the bucket among the last ten levels created.
    int IsCoordinateVisited(int key, int bucket) const;
    // Removes and returns the oldest node of the open queue; null when it is empty.
    PathfindingNode* PopHighestPriorityNodeFromOpenList();
    PathfindingNode* AllocatePathNode();

    PathfindingNode* CurrentNode() const { return currentNode; }

    static constexpr int kHashBuckets = 256;
    static int BucketOf(int x, int y) { return ((y & 15) << 4) | (x & 15); }
    // y * 65536 + x, wrapping instead of overflowing for coordinates far outside any map.
    static int KeyOf(int x, int y) {
        return static_cast<int>(static_cast<uint32_t>(y) * 65536u + static_cast<uint32_t>(x));
    }

private:
    enum class StepTest { BodyOnFreeFloor, BodyOffWalls, CellOffWalls };

    void Reset();
    void StartAt(int x, int y);
    PathfindingNode* InsertNode(PathfindingNode* parent, int x, int y, int direction, int g);
    template <StepTest test>
    uint32_t BlockedAround(bool inside) const;
    // Creates the neighbours of the cell being expanded that pass the test, skipping the move back.
    // Returns the created node whose key is the target key, if watchTarget and one was.
    template <StepTest test>
    PathfindingNode* ExpandWith(bool watchTarget);
    PathfindingNode* ExpandCurrent(StepTest test, bool watchTarget);
    // Pops the next node into the cell being expanded; false (current node null) when the queue is empty.
    bool AdvanceToNextNode();
    PathfindingNode* ContinuePathSearch(StepTest test);
    template <typename Goal>
    PathfindingNode* SearchFrom(int x, int y, int depth, StepTest test, Goal goal);
    template <typename Goal>
    int SearchCells(int x, int y, int depth, Goal goal);
    bool ObjectOnOppositeSide(int collisionValue, int flags) const;
    void AddFloodToVisibility(int seen);

    PathfindingNode* currentNode = nullptr;
    // The open queue: the oldest node not yet popped is node queueIndex of queueBlock; the queue is empty
    // when the cursor has caught up with the next node to be allocated.
    PathfindingNodeBlock* queueBlock = nullptr;
    int32_t queueIndex = 0;
    PathfindingNode* lastAddedNode = nullptr;
    std::array<PathfindingNode*, kHashBuckets> hashBuckets{};
    int32_t nextG = 0;
    int32_t backDirection = -1;
    int32_t currentX = 0;
    int32_t currentY = 0;
    int32_t targetKey = 0;
    int32_t nodesUsed = 0;
    PathfindingNodeBlock* firstBlock = nullptr;
    PathfindingNodeBlock* currentBlock = nullptr;
    GridHandler* grid;
    bool searchEnded = false; // the open queue ran empty: a further FindPath call finds nothing
};
