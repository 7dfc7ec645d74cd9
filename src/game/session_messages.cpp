// The session's message handler: what scenes, loaders and windows ask of the running game.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "audio/sound_effects.h"
#include "core/item_table.h"
#include "core/message_box.h"
#include "core/session_globals.h"
#include "core/tick_input.h"
#include "dialogue/game_window_dialogue.h"
#include "game/core_game_class.h"
#include "game/scene_instance.h"
#include "graphics/core_act.h"
#include "scene/camera_base.h"
#include "scene/messages.h"
#include "scene/party_lists.h"
#include "scene/scene_class_command.h"
#include "scene/scene_events.h"
#include "scene/window_slot_record.h"

namespace {

constexpr int kWindowSound = 29;
constexpr int kCentrePlayer = 128;

} // namespace

// p1 and p2 carry numbers or pointers turned into integers, depending on the code, so a sender
// must match what the case casts them to. Work that changes the object list is partly queued as
// events: deletion and focus do not happen within the call.
void CoreGameClass::primarySwitchSingleParam(int code, long long p1, long long p2) {
    switch (code) {
    case MsgHotkey:
        Hotkey(static_cast<int>(p1));
        break;
    case MsgFocus:
        Focus(p1, p2);
        break;
    case MsgOpenScene:
        OpenScene(reinterpret_cast<const char*>(p1), p2);
        break;
    case MsgPlaySound:
        // The range test must come before the array access. An empty sound slot or a missing sound
        // object makes the request silent.
        if (p1 >= 0 && p1 < kSfxSlots && ListOfSfxBuffers[p1] != nullptr && PtrSfxObject != nullptr) {
            PtrSfxObject->RunPlay(ListOfSfxBuffers[p1], 255, kCentrePlayer);
        }
        break;
    // Asking for the track already chosen changes nothing, so its timer is not set back. Negative
    // numbers are ignored.
    case MsgSetMusic:
        // A number beyond the track field is no track, rather than another one cut from it.
        if (p1 >= 0 && p1 <= INT32_MAX && p1 != musicTrackToPlay) {
            musicTrackToPlay = static_cast<int32_t>(p1);
            musicTimer = 0.0f;
        }
        break;
    case MsgDeleteObject:
        DeleteObject(p1);
        break;
    case MsgUnregister:
        Unregister(p1);
        break;
    case MsgToggleWindow:
        ToggleWindow(static_cast<int>(p1), static_cast<int>(p2));
        break;
    case MsgSetWindowSlot:
        SetWindowSlot(p1, p2);
        break;
    case MsgSetCursor:
        SetCursor(p1, p2);
        break;
    case MsgStartDialogue:
        StartDialogue(static_cast<int>(p1), AsObject(p2));
        break;
    case MsgGameOver:
        // The game-over window is created here once it is part of the engine; the party windows close for it
        // already.
        CloseCharacterWindows();
        break;
    // The result is p1 + 1: 1 gives 2, kResultSessionFirstMovie, and 4 gives 5,
    // kResultSessionLastMovie.
    case MsgLeaveSession:
        // p1 0 leads back to the start menu, 1 to 4 through the story movies 0 to 3.
        result = static_cast<int32_t>(p1) + kResultSessionToStartMenu;
        break;
    case MsgCameraCenter:
        CameraCenter(p1, p2);
        break;
    case MsgResetInput:
        ResetRngAndAsyncKeys();
        break;
    case MsgStoreObject:
        StoreAndInitializeObject(AsObject(p1));
        break;
    case MsgSceneLoaded:
        SceneLoaded(p1, p2);
        break;
    case MsgAddToInventory:
        // The qualified call reaches the base class; a plain one would come back to this case
        // without end.
        SceneHandler::primarySwitchSingleParam(code, p1, p2);
        break;
    case MsgDropItem:
        DropItem(p1);
        break;
    case MsgLoadProgress:
        // Limited while still a long long, so that narrowing cannot turn a huge value into one
        // within the range.
        loadingProgress = static_cast<int32_t>(p1 < 0 ? 0 : p1 > kLoadingSteps ? kLoadingSteps : p1);
        break;
    case MsgRefreshWindow:
        RefreshWindow(p1, p2);
        break;
    case MsgFillSlot:
        if (p2 != 0) {
            FillItemSlot(static_cast<int>(p1), *reinterpret_cast<InventoryItem*>(p2));
        }
        break;
    default:
        WrapperMessageBoxA("Wrong Command", "Error in cFRAME");
        break;
    }
}

// Keys 0 to 4 choose a sidebar row and give its member the focus; keys from 5 up use a skill slot,
// so key 7 means slot 2.
void CoreGameClass::Hotkey(int key) {
    if (SlotObject(kSlotDialogue) != nullptr || SlotObject(kSlotSpellCast) != nullptr ||
        SlotObject(kSlotGameMenu) != nullptr) {
        return;
    }
    if (key >= 5) {
        GameWindowBase** selection = SelectionList();
        // A skill needs exactly one selected object: a first entry and an empty second one. With
        // several selected, the key does nothing.
        if (selection[0] != nullptr && selection[1] == nullptr) {
            selection[0]->primarySwitchSingleParam(MsgUseSkillSlot, key - 5, 0);
        }
        return;
    }
    if (key < 0 || ActiveTeamCharacterSlots[key] != nullptr) {
        return;
    }
    // Living members fill the sidebar rows that no fallen member keeps, in list order.
    int member = 0;
    // With row 1 kept by a fallen member and key 2, row 0 counts for member 0, row 1 is passed
    // over and row 2 gets member 1. Indexing the party list with the key itself would pick member
    // 2.
    for (int row = 0; row < kActiveTeamRows; ++row) {
        if (ActiveTeamCharacterSlots[row] != nullptr) {
            continue;
        }
        CharacterRecord* record = member < kPartyListSize ? TeamCharacterList[member] : nullptr;
        ++member;
        if (record == nullptr) {
            return;
        }
        if (row == key) {
            if (record->object != nullptr) {
                record->object->primarySwitchSingleParam(MsgFocus, 0, 0);
            }
            return;
        }
    }
}

// The object must already be stored in the session, because the event carries its index in the
// object list. The selection list is only borrowed: Unregister lets go of it when the scene in
// kSlotScene is removed.
void CoreGameClass::Focus(long long object, long long selectionList) {
    const int index = IndexOf(AsObject(object));
    if (index < 0) {
        return;
    }
    QueueTwoEvents(kEventFocus, index);
    BorrowSelectionList(reinterpret_cast<GameWindowBase**>(selectionList));
}

// The name may find a finished scene or a loader still at work, as both are registered under it.
// If neither exists, a new loader is made, and answer, when not 0, is the address that receives
// the pointer.
void CoreGameClass::OpenScene(const char* name, long long answer) {
    if (name == nullptr) {
        return;
    }
    GameWindowBase* found = nullptr;
    for (const RegistryEntry& entry : registry) {
        // Registered names are cut to kNameLength - 1 characters, so only that many are compared.
        // Comparing in full would miss a longer name and load its scene again.
        if (entry.scene != nullptr && std::strncmp(entry.name.data(), name, kNameLength - 1) == 0) {
            found = entry.scene;
            break;
        }
    }
    if (found == nullptr) {
        auto* loader = new SceneInstance(name);
        if (StoreAndInitializeObject(loader) < 0) {
            // A negative result means the session did not take the loader, so it is deleted here
            // and the caller gets null.
            delete loader;
        } else {
            found = loader;
        }
    }
    if (answer != 0) {
        *reinterpret_cast<GameWindowBase**>(answer) = found;
    }
}

// The object lives on until the queued event is handled, but its registry entry is cleared at
// once. An OpenScene in between therefore does not return an object that is about to go.
void CoreGameClass::DeleteObject(long long object) {
    const int index = IndexOf(AsObject(object));
    if (index >= 0) {
        QueueTwoEvents(kEventDeleteObject, index);
    }
    for (RegistryEntry& entry : registry) {
        if (entry.scene != nullptr && entry.scene == AsObject(object)) {
            entry.scene = nullptr;
        }
    }
}

void CoreGameClass::Unregister(long long object) {
    // The index is looked up before the base class handles the message, since afterwards the
    // object may no longer be in the list to be found.
    const int index = IndexOf(AsObject(object));
    SceneHandler::primarySwitchSingleParam(MsgUnregister, object, 0);
    if (index < 0) {
        return;
    }
    // The focused scene's selection list goes with the scene.
    if (slots[kSlotScene].index == index) {
        BorrowSelectionList(nullptr);
    }
    // A slot or window index left pointing at a freed entry would reach whatever is stored there next.
    for (InterfaceSlot& slot : slots) {
        if (slot.index == index) {
            slot.index = -1;
        }
    }
    for (int32_t& window : windowIndex) {
        if (window == index) {
            window = -1;
        }
    }
    // DeleteObject has already cleared the entry when the deletion came by message; this covers an
    // object that goes any other way.
    for (RegistryEntry& entry : registry) {
        if (entry.scene == AsObject(object)) {
            entry.scene = nullptr;
        }
    }
}

void CoreGameClass::StartDialogue(int scriptNumber, GameWindowBase* talker) {
    // Two dialogues would share one interface slot, and the first to close would take it from the other.
    if (SlotObject(kSlotDialogue) != nullptr) {
        std::fprintf(stderr, "session: script %d asked for while a dialogue runs; not started\n",
                     scriptNumber);
        return;
    }
    // The windows of kinds 1 to 3 are asked to close before the dialogue is created and stored.
    CloseCharacterWindows();
    auto* dialogue = new GameWindowDialogue(scriptNumber, talker);
    if (StoreAndInitializeObject(dialogue) < 0) {
        delete dialogue;
    }
}

// A negative index means no window of that kind. The deletion is only queued, and windowIndex is
// set back to -1 later, in Unregister.
void CoreGameClass::CloseCharacterWindows() {
    for (int kind = 1; kind <= 3; ++kind) {
        if (windowIndex[kind] >= 0) {
            if (GameWindowBase* window = Objects().At(windowIndex[kind])) {
                primarySwitchSingleParam(MsgDeleteObject, AsParam(window), 0);
            }
        }
    }
}

// Kind 0 is a report that the window closedKind has closed, which only clears its index. Other
// kinds are requests: an open window is asked to close itself, kind 4 closes the character
// windows, and kind 6 closes the game menu or, when none is open, the character windows.
void CoreGameClass::ToggleWindow(int kind, int closedKind) {
    if (kind == 0) {
        if (closedKind >= 0 && closedKind < kWindowKinds) {
            windowIndex[closedKind] = -1;
        }
        return;
    }
    const bool modalOpen = SlotObject(kSlotDialogue) != nullptr || SlotObject(kSlotSpellCast) != nullptr ||
                           SlotObject(kSlotGameMenu) != nullptr;
    if (kind > 0 && kind < kWindowKinds && windowIndex[kind] >= 0) {
        // While a dialogue, spell cast or game menu is up, the open window stays as it is, and
        // returning here also leaves out the sound.
        if (modalOpen) {
            return;
        }
        if (GameWindowBase* window = Objects().At(windowIndex[kind])) {
            window->primarySwitchSingleParam(MsgToggleClose, 0, 0);
        }
    } else if (kind == 4) {
        CloseCharacterWindows();
    } else if (kind == 6 && SlotObject(kSlotGameMenu) != nullptr) {
        primarySwitchSingleParam(MsgDeleteObject, AsParam(SlotObject(kSlotGameMenu)), 0);
    } else if (kind == 6) {
        CloseCharacterWindows();
    }
    // The character, weapon and inventory windows and the game menu are created here once they are part
    // of the engine; until then a request only sounds.
    primarySwitchSingleParam(MsgPlaySound, kWindowSound, 0);
}

void CoreGameClass::SetWindowSlot(long long slot, long long record) {
    if (slot < 0 || slot >= kInterfaceSlots) {
        return;
    }
    InterfaceSlot& target = slots[slot];
    // The slot is emptied first, so a record of 0 frees it. The old rectangle stays behind, which
    // is harmless to DropItem because it also asks for an object in the slot.
    target.index = -1;
    if (record == 0) {
        return;
    }
    const auto* claim = reinterpret_cast<const WindowSlotRecord*>(record);
    target.left = claim->left;
    target.top = claim->top;
    target.right = claim->right;
    target.bottom = claim->bottom;
    // An index is kept in place of a pointer, so the object must be in the session's list already;
    // for any other object the slot has no valid index.
    target.index = IndexOf(claim->object);
}

void CoreGameClass::SetCursor(long long kind, long long holdAnimation) {
    // The range of kind is tested before it indexes cursorActions. A negative action means that
    // this kind has no image, and the present cursor stays.
    if (kind < 0 || kind >= kCursorKinds || cursorActions[kind] < 0 || cursorSprites == nullptr) {
        return;
    }
    if (holdAnimation != 0) {
        --cursorCounter;
    }
    cursorImage = cursorSprites->GetSolidSpriteForAction(cursorActions[kind],
                                                         static_cast<unsigned short>(cursorCounter), 0);
}

// Wraps the point into the focused scene's map, keeping 16 pixels from the edges. On a map 640
// wide, width is 608, so x 700 becomes 700 % 608 + 16 = 108, and the largest result is 607 + 16 =
// 623.
void CoreGameClass::CameraCenter(long long x, long long y) {
    SceneHandler* scene = FocusedScene();
    if (scene == nullptr || scene->Camera() == nullptr) {
        return;
    }
    const int width = scene->mapPixelWidth - 32;
    const int height = scene->mapPixelHeight - 32;
    // Besides leaving a tiny map alone, this keeps the remainder below from dividing by zero.
    if (width <= 0 || height <= 0) {
        return; // no map yet: nothing to centre on
    }
    scene->Camera()->primarySwitchSingleParam(MsgCameraCenter, static_cast<int32_t>(x) % width + 16,
                                              static_cast<int32_t>(y) % height + 16);
}

// Called twice for a scene: on the loader's MsgAttach and again when the finished scene is handed
// over. Clearing entries of the same name first makes the scene take the loader's place, so a name
// does not lead to both.
void CoreGameClass::SceneLoaded(long long scene, long long name) {
    const char* text = reinterpret_cast<const char*>(name);
    if (text == nullptr) {
        return;
    }
    for (RegistryEntry& entry : registry) {
        if (std::strncmp(entry.name.data(), text, kNameLength - 1) == 0) {
            entry = RegistryEntry{};
        }
    }
    // The search covers all entries but the last, which is the one overwritten when the others are
    // taken.
    int free = kRegistryEntries - 1;
    for (int i = 0; i < kRegistryEntries - 1; ++i) {
        if (registry[i].scene == nullptr) {
            free = i;
            break;
        }
    }
    RegistryEntry& entry = registry[free];
    // Blanking the name first guarantees a terminating null, which strncpy does not write when the
    // text fills its limit.
    entry.name = {};
    std::strncpy(entry.name.data(), text, kNameLength - 1);
    entry.scene = AsObject(scene);
}

void CoreGameClass::DropItem(long long item) {
    // The order decides who gets the item: the windows and the sidebar are tried before the scene,
    // so a drop on a window does not also reach the scene behind it. The first slot whose
    // rectangle holds the cursor, edges included, ends the search.
    for (int slot :
         {kSlotInventoryWindow, kSlotWeaponWindow, kSlotCharacterWindow, kSlotSidebar, kSlotScene}) {
        GameWindowBase* object = SlotObject(slot);
        const InterfaceSlot& r = slots[slot];
        if (object != nullptr && r.left <= CursorXCoord && CursorXCoord <= r.right && r.top <= CursorYCoord &&
            CursorYCoord <= r.bottom) {
            object->primarySwitchSingleParam(MsgDropItem, item, 0);
            return;
        }
    }
}

// which selects the receiver: 1 is the sidebar and 2 the inventory window. Any other value is
// ignored.
void CoreGameClass::RefreshWindow(long long p1, long long which) {
    if (which == 1) {
        SendToSlot(kSlotSidebar, MsgRefreshWindow, p1, 1);
    } else if (which == 2) {
        SendToSlot(kSlotInventoryWindow, MsgRefreshWindow, p1, 2);
    }
}
