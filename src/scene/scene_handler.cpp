#include "scene/scene_handler.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "audio/sound_effects.h"
#include "core/pseudo_rng.h"
#include "scene/camera_base.h"
#include "scene/messages.h"
#include "scene/party_inventory.h"
#include "scene/party_lists.h"
#include "scene/scene_events.h"

namespace {

// The constructor pushes kEventPartyEnters: on the first tick, a scene of state kStatePartyEnters takes
// the party in.
constexpr int kStatePartyEnters = 2;

constexpr int kCellPixels = 16;
// A sound without a source is panned at random within 20 of the centre (108 to 147 of 0 to 255).
constexpr int kUnplacedPanLow = 108;
constexpr int kUnplacedPanSpread = 40;
constexpr int kCentrePan = 128;
// A placed sound is heard within one play-area width (495 pixels) left or right of the view's centre
// column and one play-area height (480 pixels) above or below the camera, the source's row taken 15
// cells up; its pan runs 100 steps per play-area width from the centre.
constexpr int kPlayAreaWidth = 495;
constexpr int kHalfPlayAreaWidth = kPlayAreaWidth / 2; // 247
constexpr int kHearingReachX = kPlayAreaWidth - 1;     // 494
constexpr int kHearingReachY = 480 - 1;                // 479
constexpr int kSourceRowOffset = 15;
constexpr int kPanPerPlayAreaWidth = 100;
// Drawing scans bucket corners from 128 pixels before the camera to 879 right of it and 864 below it,
// 384 pixels past the far edges of the 495 x 480 view.
constexpr int kDrawMarginBefore = 128;
constexpr int kDrawScanRight = 879;
constexpr int kDrawScanDown = 864;

} // namespace

SceneHandler::SceneHandler(const char* sceneName)
    : ownSelection(std::make_unique<GameWindowBase*[]>(kSelectionEntries)) {
    selection = ownSelection.get();
    if (sceneName != nullptr) {
        std::strncpy(name.data(), sceneName, kNameLength - 1);
    }
    QueueEvent(kEventPartyEnters);
}

SceneHandler::~SceneHandler() {
    // Every entry of an object is cleared before it is deleted, so an object stored twice dies once; its
    // destructor's MsgUnregister then unlinks it from the drawing lists. The count is read again each
    // step because a dying object may store others.
    for (int i = 0; i < objects.Count(); ++i) {
        GameWindowBase* object = objects.At(i);
        if (object != nullptr) {
            objects.Forget(object);
            delete object;
        }
    }
}

int SceneHandler::StoreAndInitializeObject(GameWindowBase* object) {
    if (object == nullptr) {
        return -1;
    }
    const int index = objects.Store(object);
    if (index >= 0) {
        object->primarySwitchSingleParam(MsgAttach, AsParam(static_cast<GameWindowBase*>(this)), state);
    }
    return index;
}

bool SceneHandler::AddToSelection(GameWindowBase* object) {
    if (object == nullptr) {
        return false;
    }
    int used = 0;
    while (used < kSelectionEntries - 1 && selection[used] != nullptr) {
        if (selection[used] == object) {
            return true;
        }
        ++used;
    }
    if (used == kSelectionEntries - 1) {
        return false;
    }
    selection[used] = object;
    selection[used + 1] = nullptr;
    return true;
}

void SceneHandler::PassToOwner(int code, long long p1, long long p2) {
    if (owner != nullptr) {
        owner->primarySwitchSingleParam(code, p1, p2);
    }
}

void SceneHandler::primarySwitchSingleParam(int code, long long p1, long long p2) {
    switch (code) {
    case MsgFocus:
        Focus(p1);
        break;
    case MsgOpenScene:
    case MsgSetCursor:
    case MsgStartDialogue:
    case MsgResetInput:
    case MsgRefreshWindow:
    case MsgFillSlot:
    case MsgGameOver:
        PassToOwner(code, p1, p2);
        break;
    case MsgPlaySound:
        PlaySoundAt(p1, p2);
        break;
    case MsgDeleteObject:
        for (int i = 0; i < objects.Count(); ++i) {
            if (objects.At(i) != nullptr && objects.At(i) == AsObject(p1)) {
                QueueTwoEvents(kEventDeleteObject, i);
            }
        }
        break;
    case MsgUnloadIfEmpty:
        UnloadIfEmpty();
        break;
    case MsgInput:
        if (inputObject != nullptr) {
            inputObject->primarySwitchSingleParam(MsgInput, p1, p2);
        }
        break;
    case MsgRegisterDrawable:
        if (AsObject(p1) != nullptr) {
            buckets.Register(AsObject(p1), p2 != 0);
        }
        break;
    case MsgUnregister:
        if (AsObject(p1) != nullptr) {
            Unregister(AsObject(p1));
        }
        break;
    case MsgAttach:
        owner = AsObject(p1);
        break;
    case MsgSelect:
        if (p1 == 0) {
            selection[0] = nullptr;
        } else {
            AsObject(p1)->primarySwitchSingleParam(MsgSelect, AsParam(static_cast<GameWindowBase*>(this)), 0);
        }
        break;
    case MsgCameraCenter:
        if (camera != nullptr) {
            camera->primarySwitchSingleParam(MsgCameraCenter, static_cast<int32_t>(p1),
                                             static_cast<int32_t>(p2));
        }
        break;
    case MsgCollisionChanged:
        for (int i = 0; i < objects.Count(); ++i) {
            if (GameWindowBase* object = objects.At(i)) {
                object->primarySwitchSingleParam(MsgCollisionChanged, 0, 0);
            }
        }
        break;
    case MsgStoreObject:
        StoreAndInitializeObject(AsObject(p1));
        break;
    case MsgSetSceneRole:
        if (p1 == 0) {
            musicTrack = static_cast<int32_t>(p2);
        } else if (p1 == 1) {
            inputObject = AsObject(p2);
        } else if (p1 == 2) {
            // Anything but a camera leaves the scene without one (and so drawing nothing).
            camera = dynamic_cast<SceneClassCameraBase*>(AsObject(p2));
        }
        break;
    case MsgPutItem: {
        const NewItemPlace place = FindPlaceForNewItem(static_cast<int>(p1));
        if (place.stacked) {
            ++ItemInventory[place.entry].field[kEntryCount];
        } else if (place.entry >= 0) {
            PassToOwner(MsgFillSlot, p1, AsParam(&ItemInventory[place.entry]));
        } else if (selection[0] != nullptr) {
            selection[0]->primarySwitchSingleParam(MsgDropItem, p1, 0);
        }
        break;
    }
    case MsgAddToInventory: {
        auto* record = reinterpret_cast<InventoryItem*>(p1);
        if (record == nullptr) {
            break;
        }
        if (MoveEntryIntoInventory(*record) < 0) {
            if (selection[0] == nullptr) {
                break; // nowhere to drop it: the record keeps its item
            }
            selection[0]->primarySwitchSingleParam(MsgDropItem, record->field[kEntryItem], 0);
        }
        record->field[kEntryCount] = 0;
        break;
    }
    case MsgDraw:
        Draw();
        break;
    case MsgTick:
        Tick(p1);
        break;
    default:
        break;
    }
}

void SceneHandler::Focus(long long object) {
    PassToOwner(MsgSetMusic, musicTrack, 0);
    if (object != 0) {
        if (AsObject(object)->owner == static_cast<GameWindowBase*>(this)) {
            AsObject(object)->primarySwitchSingleParam(MsgCenterOnMe, 0, 0);
        }
        return;
    }
    PassToOwner(MsgFocus, AsParam(static_cast<GameWindowBase*>(this)), AsParam(selection));
}

void SceneHandler::PlaySoundAt(long long sound, long long object) {
    // Sounds beyond the effect list are dropped like unknown ones.
    if (sound < 1 || sound >= kSfxSlots) {
        return;
    }
    int pan = 0;
    if (object == 0) {
        pan = PseudoRng() % kUnplacedPanSpread + kUnplacedPanLow;
    } else {
        if (camera == nullptr) {
            return;
        }
        const GameWindowBase* source = AsObject(object);
        const int dx = source->cellX * kCellPixels - camera->x - kHalfPlayAreaWidth;
        const int dy = (source->cellY - kSourceRowOffset) * kCellPixels - camera->y;
        if (std::abs(dx) > kHearingReachX || std::abs(dy) > kHearingReachY) {
            return;
        }
        pan = dx * kPanPerPlayAreaWidth / kPlayAreaWidth + kCentrePan;
    }
    // The pan is drawn from the random generator even without a sound device, so that the game's random
    // sequence does not depend on whether sound could be played.
    if (PtrSfxObject != nullptr) {
        PtrSfxObject->RunPlay(ListOfSfxBuffers[sound], 255, pan);
    }
}

void SceneHandler::Unregister(GameWindowBase* object) {
    buckets.Unlink(object);
    objects.Forget(object);
    if (owner != nullptr) {
        RemoveFromSelection(object);
    }
    if (inputObject == object) {
        inputObject = nullptr;
    }
    if (camera == object) {
        camera = nullptr;
    }
}

void SceneHandler::RemoveFromSelection(const GameWindowBase* object) {
    int write = 0;
    for (int read = 0; read < kSelectionEntries && selection[read] != nullptr; ++read) {
        if (selection[read] != object) {
            selection[write++] = selection[read];
        }
    }
    std::fill(selection + write, selection + kSelectionEntries, nullptr);
}

void SceneHandler::UnloadIfEmpty() {
    primarySwitchSingleParam(MsgSelect, 0, 0);
    for (CharacterRecord* record : TeamCharacterList) {
        if (record != nullptr && record->object != nullptr &&
            record->object->owner == static_cast<GameWindowBase*>(this)) {
            return;
        }
    }
    PassToOwner(MsgDeleteObject, AsParam(static_cast<GameWindowBase*>(this)), 0);
}

void SceneHandler::Tick(long long paused) {
    ProcessEventStack();
    for (int i = 0; i < objects.Count(); ++i) {
        if (GameWindowBase* object = objects.At(i)) {
            object->primarySwitchSingleParam(MsgTick, paused, 0);
        }
    }
}

void SceneHandler::ProcessEventStack() {
    while (QueuedCount() > 0) {
        const int code = PopQueuedElement();
        if (code == 0) {
            return; // the rest waits for the next tick
        }
        if (code == kEventDeleteObject) {
            GameWindowBase* object = objects.At(PopQueuedElement());
            if (object != nullptr) {
                objects.Forget(object);
                delete object;
            }
        } else if (code == kEventStartDialogue) {
            const long long p1 = PopQueuedEntry();
            const long long p2 = PopQueuedEntry();
            PassToOwner(MsgStartDialogue, p1, p2);
        } else if (code == kEventPartyEnters) {
            MovePartyIn();
        }
    }
}

void SceneHandler::MovePartyIn() {
    if (state != kStatePartyEnters) {
        return;
    }
    for (CharacterRecord* record : TeamCharacterList) {
        if (record == nullptr || record->object == nullptr) {
            continue;
        }
        GameWindowBase* character = record->object;
        GameWindowBase* previousScene = character->owner;
        character->primarySwitchSingleParam(MsgDetach, 0, 0);
        if (previousScene != nullptr && previousScene != static_cast<GameWindowBase*>(this)) {
            previousScene->primarySwitchSingleParam(MsgUnloadIfEmpty, 0, 0);
        }
    }
}

void SceneHandler::Draw() {
    if (camera == nullptr) {
        return;
    }
    DrawLinked(buckets.AlwaysDrawnHead());
    if (camera == nullptr) {
        return;
    }
    constexpr int kBucketSide = 1 << SpatialBuckets::kBucketShift;
    // The scan reaches past the view so that an object whose picture reaches into the view from a
    // neighbouring bucket is still drawn.
    const int y0 = std::max(0, camera->y - kDrawMarginBefore);
    const int x0 = std::max(0, camera->x - kDrawMarginBefore);
    for (int y = y0; camera != nullptr && y <= camera->y + kDrawScanDown; y += kBucketSide) {
        for (int x = x0; camera != nullptr && x <= camera->x + kDrawScanRight; x += kBucketSide) {
            DrawLinked(
                buckets.BucketHead(x >> SpatialBuckets::kBucketShift, y >> SpatialBuckets::kBucketShift));
        }
    }
}

void SceneHandler::DrawLinked(GameWindowBase* head) {
    // The successor is read before the call: an object that moves while drawing is re-linked elsewhere.
    for (GameWindowBase* object = head; object != nullptr;) {
        GameWindowBase* next = object->nextLinked;
        object->primarySwitchSingleParam(MsgDraw, 0, 0);
        object = next;
    }
}
