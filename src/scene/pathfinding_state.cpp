// The node pool, the open queue, the hash buckets and the expansion step shared by every search.

#include "scene/pathfinding_state.h"

#include <climits>
#include <cstddef>

#include "scene/grid_handler.h"

namespace {

constexpr std::array<PathfindingMove, 8> kMoves = {{
    {0, 1, 0, 2, {{0, 2}, {1, 2}, {0, 0}}},
    {-1, 0, 2, 2, {{-1, 0}, {-1, 1}, {0, 0}}},
    {0, -1, 4, 2, {{0, -1}, {1, -1}, {0, 0}}},
    {1, 0, 6, 2, {{2, 0}, {2, 1}, {0, 0}}},
    {-1, 1, 1, 3, {{-1, 1}, {-1, 2}, {0, 2}}},
    {-1, -1, 3, 3, {{-1, 0}, {-1, -1}, {0, -1}}},
    {1, -1, 5, 3, {{1, -1}, {2, -1}, {2, 0}}},
    {1, 1, 7, 3, {{2, 1}, {2, 2}, {1, 2}}},
}};

// The cells a step test reads lie at offsets -1 .. 2 from the cell being expanded: bit (oy + 1) * 4 +
// (ox + 1) of a 16-bit window stands for the cell at offset (ox, oy).
constexpr uint32_t WindowBit(int ox, int oy) {
    return 1u << ((oy + 1) * 4 + (ox + 1));
}

// For each move, the window bits of the cells its body newly covers, and of its single destination cell.
struct MoveMasks {
    std::array<uint32_t, 8> body{};
    std::array<uint32_t, 8> cell{};
};

constexpr MoveMasks kMoveMasks = [] {
    MoveMasks masks;
    for (std::size_t i = 0; i < kMoves.size(); ++i) {
        for (int c = 0; c < kMoves[i].newCellCount; ++c) {
            masks.body[i] |= WindowBit(kMoves[i].newCells[c][0], kMoves[i].newCells[c][1]);
        }
        masks.cell[i] = WindowBit(kMoves[i].dx, kMoves[i].dy);
    }
    return masks;
}();

} // namespace

const std::array<PathfindingMove, 8> PathfindingDirectionLookup = kMoves;

PathfindingState::PathfindingState(GridHandler* grid) : grid(grid) {
    firstBlock = TakeNodeBlock();
    currentBlock = firstBlock;
    Reset();
}

PathfindingState::~PathfindingState() {
    ReturnMemoryPool();
}

void PathfindingState::ReturnMemoryPool() {
    if (firstBlock != nullptr) {
        ReturnNodeBlocks(firstBlock, currentBlock);
    }
    firstBlock = nullptr;
    currentBlock = nullptr;
    Reset();
}

void PathfindingState::Reset() {
    // The first block stays with the state for life; the rest go back to the shared list in one splice.
    if (firstBlock != nullptr && firstBlock != currentBlock) {
        ReturnNodeBlocks(firstBlock->next, currentBlock);
        firstBlock->next = nullptr;
        currentBlock = firstBlock;
    }
    nodesUsed = 0;
    queueBlock = firstBlock;
    queueIndex = 0;
    currentNode = nullptr;
    lastAddedNode = nullptr;
    hashBuckets.fill(nullptr);
    nextG = 0;
    backDirection = -1;
    searchEnded = false;
}

void PathfindingState::StartAt(int x, int y) {
    currentX = x;
    currentY = y;
}

PathfindingNode* PathfindingState::AllocatePathNode() {
    if (firstBlock == nullptr) {
        firstBlock = TakeNodeBlock();
        currentBlock = firstBlock;
        nodesUsed = 0;
        queueBlock = firstBlock;
        queueIndex = 0;
    }
    if (nodesUsed == PathfindingNodeBlock::kNodes) {
        PathfindingNodeBlock* block = TakeNodeBlock();
        currentBlock->next = block;
        currentBlock = block;
        nodesUsed = 0;
    }
    return &currentBlock->nodes[nodesUsed++];
}

int PathfindingState::IsCoordinateVisited(int key, int bucket) const {
    // Breadth-first levels of neighbouring cells differ by at most one, so only the last ten levels can
    // hold a neighbour; chains are newest first, so the scan stops at the first older node.
    const int oldest = lastAddedNode != nullptr ? lastAddedNode->g - 10 : INT_MIN;
    for (const PathfindingNode* node = hashBuckets[bucket]; node != nullptr && node->g > oldest;
         node = node->hashNext) {
        if (node->key == key) {
            return 1;
        }
    }
    return 0;
}

// Creates a node that is known not to be visited.
inline PathfindingNode* PathfindingState::InsertNode(PathfindingNode* parent, int x, int y, int direction,
                                                     int g) {
    const int key = KeyOf(x, y);
    const int bucket = BucketOf(x, y);
    PathfindingNode* node = AllocatePathNode();
    node->x = static_cast<int16_t>(x);
    node->y = static_cast<int16_t>(y);
    node->g = g;
    node->key = key;
    node->direction = static_cast<uint8_t>(direction);
    node->parent = parent;
    node->hashNext = hashBuckets[bucket];
    hashBuckets[bucket] = node;
    lastAddedNode = node;
    return node;
}

int PathfindingState::PushOpenNode(PathfindingNode* parent, int x, int y, int direction, int g) {
    if (IsCoordinateVisited(KeyOf(x, y), BucketOf(x, y))) {
        return 0;
    }
    return InsertNode(parent, x, y, direction, g)->key;
}

PathfindingNode* PathfindingState::PopHighestPriorityNodeFromOpenList() {
    if (queueBlock == nullptr || (queueBlock == currentBlock && queueIndex == nodesUsed)) {
        return nullptr;
    }
    if (queueIndex == PathfindingNodeBlock::kNodes) {
        queueBlock = queueBlock->next;
        queueIndex = 0;
    }
    return &queueBlock->nodes[queueIndex++];
}

// The cells around the one being expanded that refuse a step under the test, as window bits. Inside
// means the whole window lies within the map, so it is read without bounds checks. Reading all sixteen
// cells at once costs less than testing each move's cells in turn, and the outcome is the same.
template <PathfindingState::StepTest test>
uint32_t PathfindingState::BlockedAround(bool inside) const {
    auto refuses = [](int value) -> uint32_t {
        return test == StepTest::BodyOnFreeFloor ? value != kCollisionFree : value == kCollisionWall;
    };
    uint32_t blocked = 0;
    if (inside) {
        const int width = grid->Width();
        const int16_t* row = grid->CollisionCells() + (currentY - 1) * width + (currentX - 1);
        for (int bit = 0; bit < 16; bit += 4, row += width) {
            blocked |= (refuses(row[0]) | refuses(row[1]) << 1 | refuses(row[2]) << 2 | refuses(row[3]) << 3)
                       << bit;
        }
        return blocked;
    }
    for (int oy = -1; oy <= 2; ++oy) {
        for (int ox = -1; ox <= 2; ++ox) {
            if (refuses(grid->GetCollisionMapValueAtCoordindate(currentX + ox, currentY + oy))) {
                blocked |= WindowBit(ox, oy);
            }
        }
    }
    return blocked;
}

template <PathfindingState::StepTest test>
PathfindingNode* PathfindingState::ExpandWith(bool watchTarget) {
    // Copies of the fields the loop reads, so that creating a node does not force them to be reloaded.
    const int x0 = currentX;
    const int y0 = currentY;
    const int back = backDirection;
    const int g = nextG;
    PathfindingNode* const parent = currentNode;
    const bool inside = x0 >= 1 && y0 >= 1 && x0 + 2 < grid->Width() && y0 + 2 < grid->Height();
    const uint32_t blocked = BlockedAround<test>(inside);
    const std::array<uint32_t, 8>& masks = test == StepTest::CellOffWalls ? kMoveMasks.cell : kMoveMasks.body;
    for (std::size_t i = 0; i < kMoves.size(); ++i) {
        const PathfindingMove& move = kMoves[i];
        if (move.direction == back || (blocked & masks[i]) != 0) {
            continue;
        }
        const int x = x0 + move.dx;
        const int y = y0 + move.dy;
        if (IsCoordinateVisited(KeyOf(x, y), BucketOf(x, y))) {
            continue;
        }
        PathfindingNode* node = InsertNode(parent, x, y, move.direction, g);
        if (watchTarget && node->key == targetKey) {
            return node;
        }
    }
    return nullptr;
}

PathfindingNode* PathfindingState::ExpandCurrent(StepTest test, bool watchTarget) {
    switch (test) {
    case StepTest::BodyOnFreeFloor:
        return ExpandWith<StepTest::BodyOnFreeFloor>(watchTarget);
    case StepTest::BodyOffWalls:
        return ExpandWith<StepTest::BodyOffWalls>(watchTarget);
    case StepTest::CellOffWalls:
        return ExpandWith<StepTest::CellOffWalls>(watchTarget);
    }
    return nullptr;
}

bool PathfindingState::AdvanceToNextNode() {
    currentNode = PopHighestPriorityNodeFromOpenList();
    if (currentNode == nullptr) {
        searchEnded = true;
        return false;
    }
    currentX = currentNode->x;
    currentY = currentNode->y;
    nextG = currentNode->g + 1;
    backDirection = (currentNode->direction - 4) & 7;
    return true;
}
