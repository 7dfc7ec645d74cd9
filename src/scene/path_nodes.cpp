#include "scene/path_nodes.h"

PathfindingNodeBlock* FreeNodeBlocks = nullptr;

namespace {

// Frees the spare blocks at exit, so that leak checkers see every block accounted for.
struct SpareBlocksRelease {
    ~SpareBlocksRelease() {
        while (FreeNodeBlocks != nullptr) {
            PathfindingNodeBlock* next = FreeNodeBlocks->next;
            delete FreeNodeBlocks;
            FreeNodeBlocks = next;
        }
    }
} spareBlocksRelease;

} // namespace

PathfindingNodeBlock* TakeNodeBlock() {
    PathfindingNodeBlock* block = FreeNodeBlocks;
    if (block != nullptr) {
        FreeNodeBlocks = block->next;
    } else {
        block = new PathfindingNodeBlock;
    }
    block->next = nullptr;
    return block;
}

void ReturnNodeBlocks(PathfindingNodeBlock* first, PathfindingNodeBlock* last) {
    last->next = FreeNodeBlocks;
    FreeNodeBlocks = first;
}
