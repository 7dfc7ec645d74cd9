// The node memory of the path finder: nodes come in blocks of 2048, and spare blocks wait on one list
// shared by every PathfindingState, so a search never frees nodes one by one and a reset is a list splice.
// Nodes wait to be expanded in the order they were created, so a state's open queue is simply a cursor
// over its blocks, and a node needs no queue links: two nodes share a cache line.
#pragma once

#include <cstdint>

struct PathfindingNode {
    int16_t x;
    int16_t y;
    int32_t g;               // steps from the start; the first level is 0
    int32_t key;             // y * 65536 + x
    uint8_t direction;       // direction of the move that reached the node; 255 for the sight flood's start
    PathfindingNode* parent; // the node it was reached from; null on the first level
    PathfindingNode* hashNext;
};
static_assert(sizeof(PathfindingNode) <= 32, "two path nodes per cache line");

struct PathfindingNodeBlock {
    static constexpr int kNodes = 2048;
    PathfindingNode nodes[kNodes];
    PathfindingNodeBlock* next;
};

// The spare blocks, linked through next. Blocks on it are freed when the program ends.
extern PathfindingNodeBlock* FreeNodeBlocks;

// Takes a block from FreeNodeBlocks, or allocates one when the list is empty; its next is null.
PathfindingNodeBlock* TakeNodeBlock();
// Puts the chain of blocks first .. last (linked through next) at the front of FreeNodeBlocks.
void ReturnNodeBlocks(PathfindingNodeBlock* first, PathfindingNodeBlock* last);
