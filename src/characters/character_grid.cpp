// What a character reads of its scene's grids and selection: squares, the cells ahead, neighbours.
#include <cstdlib>

#include "characters/scene_class_user.h"
#include "graphics/core_act.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/pathfinding_state.h"
#include "scene/scene_handler.h"

const DirectionStep DirectionalTuples[8] = {{0, 1},  {-1, 1}, {-1, 0}, {-1, -1},
                                            {0, -1}, {1, -1}, {1, 0},  {1, 1}};
// Diagonal directions name their one corner cell twice.
const DirectionStep CollisionHelper_ARRAY[8][2] = {
    {{0, 2}, {1, 2}},   {{-1, 2}, {-1, 2}}, {{-1, 1}, {-1, 0}}, {{-1, -1}, {-1, -1}},
    {{0, -1}, {1, -1}}, {{2, -1}, {2, -1}}, {{2, 0}, {2, 1}},   {{2, 2}, {2, 2}},
};

bool SceneClassUser::Passable(int x, int y) const {
    if (scene == nullptr) {
        return false;
    }
    for (int cy = y; cy < y + 2; ++cy) {
        for (int cx = x; cx < x + 2; ++cx) {
            const int value = scene->GetCollisionMapValueAtCoordindate(cx, cy);
            if (value >= 0 && value != objectId) {
                return false;
            }
        }
    }
    return true;
}

bool SceneClassUser::WallFree(int x, int y) const {
    return scene != nullptr && scene->HasUnoccupiedTileInRectangularRegion(x, y, 2, 2) == 0;
}

int SceneClassUser::ObjectAhead(int d) const {
    if (scene == nullptr) {
        return -1;
    }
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
    const DirectionStep* cells = CollisionHelper_ARRAY[d & 7];
    return scene->GetCollisionMapValueAtCoordindate(cellX + cells[0].dx, cellY + cells[0].dy) == id ||
           scene->GetCollisionMapValueAtCoordindate(cellX + cells[1].dx, cellY + cells[1].dy) == id;
}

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
    return object != nullptr && object->owner == owner ? object : nullptr;
}

bool SceneClassUser::IsSelected() const {
    if (scene == nullptr) {
        return false;
    }
    GameWindowBase** list = scene->SelectionList();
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
        scene->SetCollisionValueInRectangularRegion(cellX, cellY, 2, 2, static_cast<short>(objectId));
    }
}

int SceneClassUser::SightRadius() const {
    return stats.Eye / 5 + 2;
}

int SceneClassUser::FindOpponent() const {
    return path != nullptr ? path->FindObjectByFlags(cellX, cellY, SightRadius(), flags) : -1;
}

void SceneClassUser::PlaySound(int sound) {
    if (owner != nullptr) {
        owner->primarySwitchSingleParam(MsgPlaySound, sound, AsParam(static_cast<GameWindowBase*>(this)));
    }
}

int SceneClassUser::KeywordFrame(const char* keyword, int index) const {
    if (sprite == nullptr || sprite->Actions() == nullptr) {
        return 0;
    }
    const int action = sprite->GetActionIndexByName(keyword);
    if (action < 0) {
        return 0;
    }
    const ActAction& found = sprite->Actions()[action];
    return index >= 0 && index < static_cast<int>(found.frames.size()) ? found.frames[index] : 0;
}

int SceneClassUser::SpriteKeyword(const char* keyword) const {
    return KeywordFrame(keyword, 0);
}

int SceneClassUser::SlotFrameCount(int slot) const {
    if (sprite == nullptr || slot < 0 || slot >= kActionSlots || actionIndex[slot] < 0) {
        return 0;
    }
    return sprite->GetFrameCountForAction(actionIndex[slot]);
}
