// What a character reads of its scene's grids and selection: squares, the cells ahead, neighbours.
#include <cstddef>
#include <cstdlib>

#include "characters/scene_class_user.h"
#include "characters/sprite_keywords.h"
#include "graphics/core_act.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/pathfinding_state.h"
#include "scene/scene_handler.h"

// Neighbouring numbers are an eighth of a turn apart and d + 4 is the opposite direction, so turns
// can be added and wrapped with & 7.
const DirectionStep DirectionalTuples[8] = {{0, 1},  {-1, 1}, {-1, 0}, {-1, -1},
                                            {0, -1}, {1, -1}, {1, 0},  {1, 1}};
// Diagonal directions name their one corner cell twice.
const DirectionStep CollisionHelper_ARRAY[8][2] = {
    {{0, 2}, {1, 2}},   {{-1, 2}, {-1, 2}}, {{-1, 1}, {-1, 0}}, {{-1, -1}, {-1, -1}},
    {{0, -1}, {1, -1}}, {{2, -1}, {2, -1}}, {{2, 0}, {2, 1}},   {{2, 2}, {2, 2}},
};

// Reduces the offset to its signs, so distance does not matter: (5, -1) becomes (1, -1), direction
// 5. An offset of (0, 0) matches no entry and gives -1.
int DirectionOfOffset(int dx, int dy) {
    const int sx = dx > 0 ? 1 : dx < 0 ? -1 : 0;
    const int sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
    for (int d = 0; d < 8; ++d) {
        if (DirectionalTuples[d].dx == sx && DirectionalTuples[d].dy == sy) {
            return d;
        }
    }
    return -1;
}

bool SceneClassUser::Passable(int x, int y) const {
    if (scene == nullptr) {
        return false;
    }
    for (int cy = y; cy < y + 2; ++cy) {
        for (int cx = x; cx < x + 2; ++cx) {
            const int value = scene->GetCollisionMapValueAtCoordindate(cx, cy);
            // The character's own cells do not block it, because a move by one cell overlaps the
            // two-by-two square it already holds. Negative values do not block here either; walls
            // are asked about separately through WallFree.
            if (value >= 0 && value != objectId) {
                return false;
            }
        }
    }
    return true;
}

bool SceneClassUser::WallFree(int x, int y) const {
    // A result of 0 from the scene is what counts as free for the two-by-two square.
    return scene != nullptr && scene->HasUnoccupiedTileInRectangularRegion(x, y, 2, 2) == 0;
}

int SceneClassUser::ObjectAhead(int d) const {
    if (scene == nullptr) {
        return -1;
    }
    // cellX and cellY are the corner of the square with the lowest coordinates, so the offsets are
    // 2 on one side and -1 on the other. At (10, 20), direction 0 looks at (10, 22) and (11, 22).
    // When both cells are occupied, the first one decides.
    const DirectionStep* cells = CollisionHelper_ARRAY[d & 7];
    const int first = scene->GetCollisionMapValueAtCoordindate(cellX + cells[0].dx, cellY + cells[0].dy);
    if (first >= 0) {
        return first;
    }
    const int second = scene->GetCollisionMapValueAtCoordindate(cellX + cells[1].dx, cellY + cells[1].dy);
    return second >= 0 ? second : -1;
}

bool SceneClassUser::IsAhead(int id, int d) const {
    if (scene == nullptr || id < 0) {
        return false;
    }
    // Both cells are compared, unlike in ObjectAhead, so an object in the second cell is found
    // even when another occupies the first.
    const DirectionStep* cells = CollisionHelper_ARRAY[d & 7];
    return scene->GetCollisionMapValueAtCoordindate(cellX + cells[0].dx, cellY + cells[0].dy) == id ||
           scene->GetCollisionMapValueAtCoordindate(cellX + cells[1].dx, cellY + cells[1].dy) == id;
}

// Tries the current direction first and then goes once round in rising order: from 6 it tests 6,
// 7, 0, 1, 2, 3, 4, 5. On success the character is left facing the object; on failure its old
// direction is restored.
bool SceneClassUser::TurnToward(int id) {
    static constexpr int kTurns[8] = {0, 1, 2, 3, 4, -3, -2, -1};
    const int saved = direction;
    for (const int turn : kTurns) {
        direction = (saved + turn) & 7;
        if (IsAhead(id, direction)) {
            return true;
        }
    }
    direction = saved;
    return false;
}

GameWindowBase* SceneClassUser::SameSceneObject(int id) const {
    if (!ObjectList || id < 0 || id >= kObjectListSize || owner == nullptr) {
        return nullptr;
    }
    GameWindowBase* object = ObjectList[id].object;
    // An object with a different owner is treated as missing, so actions aimed at it end quietly.
    return object != nullptr && object->owner == owner ? object : nullptr;
}

bool SceneClassUser::IsSelected() const {
    if (scene == nullptr) {
        return false;
    }
    GameWindowBase** list = scene->SelectionList();
    // The list ends at its first null entry, or at its full length when there is none.
    for (int i = 0; i < SceneHandler::kSelectionEntries && list[i] != nullptr; ++i) {
        if (list[i] == this) {
            return true;
        }
    }
    return false;
}

bool SceneClassUser::OnlySelected() const {
    if (scene == nullptr) {
        return false;
    }
    GameWindowBase** list = scene->SelectionList();
    return list[0] == static_cast<const GameWindowBase*>(this) && list[1] == nullptr;
}

// Needs a scene. The corner cell is tested first, then its neighbours in x, y and both; the id in
// excluded, for instance the character's own, is passed over.
int SceneClassUser::FirstObjectInSquare(int x, int y, int excluded) const {
    static constexpr DirectionStep kOrder[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const DirectionStep& cell : kOrder) {
        const int value = scene->GetCollisionMapValueAtCoordindate(x + cell.dx, y + cell.dy);
        if (value >= 0 && value != excluded) {
            return value;
        }
    }
    return -1;
}

// Works on the current cellX and cellY, as MarkSquare does, so a move has to release before it
// changes them and mark afterwards.
void SceneClassUser::ReleaseSquare() {
    // Only the cells that hold this character are freed: a square that was never marked (a character
    // not placed yet) must not open another's cells or a wall.
    if (scene == nullptr || objectId < 0) {
        return;
    }
    for (int y = cellY; y < cellY + 2; ++y) {
        for (int x = cellX; x < cellX + 2; ++x) {
            if (scene->GetCollisionMapValueAtCoordindate(x, y) == objectId) {
                scene->SetCollisionValueInRectangularRegion(x, y, 1, 1, kCollisionFree);
            }
        }
    }
}

void SceneClassUser::MarkSquare() {
    if (scene != nullptr && objectId >= 0) {
        // Overwrites whatever the four cells held, so the square should be known to be passable
        // beforehand.
        scene->SetCollisionValueInRectangularRegion(cellX, cellY, 2, 2, static_cast<short>(objectId));
    }
}

int SceneClassUser::SightRadius() const {
    // Five points of Eye add one cell: Eye 23 gives 4 + 2 = 6. An Eye of -10 gives 0, and
    // OpponentNear then finds nobody.
    return stats.Eye / 5 + 2;
}

int SceneClassUser::FindOpponent() const {
    // The scan and the search must use the same radius, otherwise the scan could rule out an
    // opponent that the search would find. The scan also needs a scene.
    if (path == nullptr || !OpponentNear(SightRadius())) {
        return -1;
    }
    return path->FindObjectByFlags(cellX, cellY, SightRadius(), flags);
}

bool SceneClassUser::OpponentNear(int radius) const {
    // The search only looks at cells within radius steps, each step one cell in any direction: when no
    // cell of that square holds an opponent it finds none, and the scan is far cheaper than the search.
    // Hostile characters search on every idle tick, so this is most of a battle's thinking.
    const int side = Side();
    if (radius < 1 || (side != kSideParty && side != kSideHostile) || !ObjectList) {
        return false;
    }
    const int wanted = side == kSideParty ? kSideHostile : kSideParty;
    const int width = scene->Width();
    const int height = scene->Height();
    // The area is cut off at the edges of the map: cellX 3 with radius 6 scans x from 0 to 9. The
    // upper ends are 64-bit so that a large radius cannot overflow them.
    const int x0 = cellX - radius < 0 ? 0 : cellX - radius;
    const int y0 = cellY - radius < 0 ? 0 : cellY - radius;
    const long long x1 = static_cast<long long>(cellX) + radius;
    const long long y1 = static_cast<long long>(cellY) + radius;
    const int16_t* cells = scene->CollisionCells();
    for (int y = y0; y <= y1 && y < height; ++y) {
        // The cells are stored row by row, so row y starts at y * width.
        const int16_t* row = cells + static_cast<ptrdiff_t>(y) * width;
        for (int x = x0; x <= x1 && x < width; ++x) {
            const int value = row[x];
            // The value serves as an index into ObjectList, so the test for negative values has to
            // come first.
            if (value >= 0 && value != objectId &&
                static_cast<int>(ObjectList[value].flags & kObjectSideMask) == wanted) {
                return true;
            }
        }
    }
    return false;
}

void SceneClassUser::PlaySound(int sound) {
    if (owner != nullptr) {
        // The owner plays the sound; it also receives a pointer to this character as the source.
        owner->primarySwitchSingleParam(MsgPlaySound, sound, AsParam(static_cast<GameWindowBase*>(this)));
    }
}

int SceneClassUser::KeywordFrame(const char* keyword, int index) const {
    // Without a sprite the result is 0, which callers cannot tell from a keyword whose value is 0.
    return sprite != nullptr ? SpriteKeywordFrame(sprite->Actions(), sprite->ActionCount(), keyword, index)
                             : 0;
}

int SceneClassUser::SpriteKeyword(const char* keyword) const {
    return KeywordFrame(keyword, 0);
}

int SceneClassUser::SlotFrameCount(int slot) const {
    // A negative action index marks a slot without an animation. Returning 0 frames for it lets
    // the blow actions in RunAction pass straight on to their next stage.
    if (sprite == nullptr || slot < 0 || slot >= kActionSlots || actionIndex[slot] < 0) {
        return 0;
    }
    return sprite->GetFrameCountForAction(actionIndex[slot]);
}
