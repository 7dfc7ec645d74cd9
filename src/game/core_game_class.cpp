/*
 * Runs one game session from the first scene to the result that ends it. The constructor resets
 * the globals and loads tables and sprites before it opens the start scene; after that runTick
 * drives everything: it samples input, handles the queued events, routes the mouse, ticks the
 * slots and, on drawn ticks, draws them. The slots hold indices into the object table instead of
 * pointers, so their objects are fetched through SlotObject, which may give null. Scenes and
 * windows are reached by messages, and the session ends through result, which runTick returns.
 */
#include "game/core_game_class.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "audio/music.h"
#include "core/item_table.h"
#include "core/message_box.h"
#include "core/session_globals.h"
#include "core/tick_input.h"
#include "files/printable_text.h"
#include "files/text_records.h"
#include "files/unpacked_file.h"
#include "game/data_folders.h"
#include "game/scene_instance.h"
#include "graphics/core_act.h"
#include "graphics/game_window.h"
#include "graphics/play_area_window.h"
#include "graphics/screen_fade.h"
#include "graphics/screenshot.h"
#include "scene/game_flags.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/party_inventory.h"
#include "scene/party_lists.h"
#include "scene/scene_class_command.h"
#include "scene/scene_events.h"

namespace {

constexpr float kMusicIdleMs = 600000.0f; // ten minutes
constexpr int kMusicPauseSeconds = 20;    // silence between two plays of a scene's track
constexpr int kCursorLayer = 0xFFFD;
constexpr int kLoadingBarLayer = 0xFFFC;
// The right window's 495 pixels make up the rest of the 640, and the cursor's x for it is the
// screen position less this width: a cursor at 150 is drawn there at 5.
constexpr int kSidebarWidth = 145;
constexpr int kStartingGold = 500;
constexpr int kStartingItems[] = {7, 7, 11, 11, 11, 11, 11, 17};
constexpr int kStartingStoreItem = 15;
// Only the interface slots 0 to 9 are drawn and get the mouse, the highest first; the slots above 9 are
// ticked only.
constexpr int kTopDrawnSlot = 9;
constexpr int kLoadingStepPixels = 13; // the loading bar grows 13 pixels per step
// Both buttons (bits 0 and 1) at the latest sample and the one before (bits 4 and 5) of MouseButtonClick.
constexpr int kButtonsNowAndBefore = 0x33;

// Indexed by cursor kind, so the order has to follow the kinds' numbers: LoadSprites puts the
// action of name i into cursorActions[i].
constexpr const char* kCursorActionNames[kCursorKinds] = {"normal", "go",    "dongo",      "select", "attack",
                                                          "ctrl",   "board", "outofsight", "magic",  "talk",
                                                          "get",    "open",  "warp"};

} // namespace

CoreGameClass::CoreGameClass() : music(PtrMusicObject) {
    for (CharacterRecord*& row : ActiveTeamCharacterSlots) {
        row = nullptr;
    }
    // The order matters from here on: StartNewGame opens CurrentSceneName and looks up the item
    // table, so the name, the table and the reset have to come before it; a later reset would wipe
    // the slots and the inventory it fills.
    ReadStartSceneName();
    InitializeNewGameConstants();
    LoadItemTxtAndAct();
    rightWindow = std::make_unique<GameWindow>(kSidebarWidth, 0, 495, 480);
    leftWindow = std::make_unique<GameWindow>(0, 0, kSidebarWidth, 480);
    GameWindowRightSide = rightWindow.get();
    GameWindowLeftSidebar = leftWindow.get();
    musicTimer = kMusicIdleMs;
    result = kResultSessionRuns;
    musicTrackToPlay = 0;
    LoadSprites();
    registry = {};
    // The sidebar window (slot 1) is stored here once it is part of the engine; until then the left strip
    // stays blank.
    StartNewGame();
    ResetRngAndAsyncKeys();
}

CoreGameClass::~CoreGameClass() {
    if (music != nullptr) {
        music->ReleaseMusicBuffer();
    }
    loadingBarSprites.reset();
    cursorSprites.reset();
    GameWindowRightSide = nullptr;
    GameWindowLeftSidebar = nullptr;
    rightWindow.reset();
    leftWindow.reset();
    PixelCalculations_DirectDrawSurface(16, 0);
}

void CoreGameClass::ReadStartSceneName() {
    std::unique_ptr<UnpackedFileBase> file(OpenSceneText());
    char word[256] = {};
    ReadInterpolatableString(file.get(), "%255s", word);
    if (std::strlen(word) >= kCurrentSceneNameSize) {
        std::fprintf(stderr,
                     "scene: scene.txt: the start scene's name \"%s\" is longer than %d characters; cut\n",
                     word, kCurrentSceneNameSize - 1);
    }
    std::snprintf(CurrentSceneName, kCurrentSceneNameSize, "%s", word);
}

void CoreGameClass::LoadSprites() {
    cursorSprites = std::make_unique<CoreActClass>("cursor.act");
    loadingBarSprites = std::make_unique<CoreActClass>("win8.act");
    for (int kind = 0; kind < kCursorKinds; ++kind) {
        cursorActions[kind] = cursorSprites->GetActionIndexByName(kCursorActionNames[kind]);
    }
    loadingBarAction = loadingBarSprites->GetActionIndexByName("step");
    cursorImage = cursorSprites->GetSolidSpriteForAction(cursorActions[kCursorBoard], 0, 0);
}

// The scene's address comes back through start, whose own address goes along as the answer
// parameter, so the message has to be handled before the call returns. With no scene nothing is
// put into the inventory, and CheckStartScene later tells the player.
void CoreGameClass::StartNewGame() {
    GameWindowBase* start = nullptr;
    primarySwitchSingleParam(MsgOpenScene, AsParam(CurrentSceneName), AsParam(&start));
    if (start == nullptr) {
        return;
    }
    start->primarySwitchSingleParam(MsgFocus, 0, 0);
    for (int item : kStartingItems) {
        start->primarySwitchSingleParam(MsgPutItem, item, 0);
    }
    InventoryItem& store = ItemInventory[kInventoryDiscardEntry];
    store = InventoryItem{};
    store.field[kEntryCount] = 1;
    store.field[kEntryItem] = kStartingStoreItem;
    if (const ItemTableEntry* entry = ItemEntry(kStartingStoreItem)) {
        store.field[kEntryFlags] = entry->flags;
        store.field[kEntryIcon] = entry->icon;
    }
}

// Called on each tick until it has come to a verdict. A focused scene with a camera passes, a
// focused one without a camera fails, and with no focus it waits as long as events are queued or a
// SceneInstance is in the object table.
void CoreGameClass::CheckStartScene() {
    if (startSceneChecked || result != kResultSessionRuns) {
        return;
    }
    const SceneHandler* scene = FocusedScene();
    if (scene == nullptr) {
        // Still loading while a loader exists or the session's events (the loader's end, the scene's
        // focus) wait for the next tick.
        if (QueuedCount() > 0) {
            return;
        }
        for (int i = 0; i < Objects().Count(); ++i) {
            if (dynamic_cast<const SceneInstance*>(Objects().At(i)) != nullptr) {
                return;
            }
        }
    }
    startSceneChecked = true;
    if (scene != nullptr && scene->Camera() != nullptr) {
        return;
    }
    // Without a camera nothing of the scene is ever drawn: a new game would wait before a black screen for
    // ever. Whatever scene.txt holds or lacks, the player is told and goes back to the start menu.
    const std::string text = "The start scene \"" + PrintableText(CurrentSceneName) +
                             "\" cannot be shown: \"scene.txt\" is missing, has no section of that name, or "
                             "its section sets no camera.";
    WrapperMessageBoxA(text.c_str(), "scene.txt");
    result = kResultSessionToStartMenu;
}

void CoreGameClass::InitializeNewGameConstants() {
    if (GameFlags == nullptr) {
        GameFlags = std::make_unique<int32_t[]>(kGameFlagCount);
    }
    std::fill(GameFlags.get(), GameFlags.get() + kGameFlagCount, 0);
    GameFlags[0] = 1;
    for (InventoryItem& entry : ItemInventory) {
        entry = InventoryItem{};
    }
    loadingProgress = 0;
    GoldAmount = kStartingGold;
    ResetObjectList();
    windowIndex.fill(-1);
    // record is a reference into the list, so the assignment empties the entry itself. Both loops
    // delete what they find, so a character may stand only once and in only one of the two lists.
    for (CharacterRecord*& record : BenchedCharacterList) {
        delete record;
        record = nullptr;
    }
    for (CharacterRecord*& record : TeamCharacterList) {
        delete record;
        record = nullptr;
    }
    for (InterfaceSlot& slot : slots) {
        slot = InterfaceSlot{0, 0, 0, 0, -1};
    }
    slots[kSlotScene] = InterfaceSlot{kSidebarWidth, 0, 640, 480, -1};
}

void CoreGameClass::LoadItemTxtAndAct() {
    LoadItemTable();
}

GameWindowBase* CoreGameClass::SlotObject(int slot) const {
    if (slot < 0 || slot >= kInterfaceSlots || slots[slot].index < 0) {
        return nullptr;
    }
    return Objects().At(static_cast<int>(slots[slot].index));
}

SceneHandler* CoreGameClass::FocusedScene() const {
    return dynamic_cast<SceneHandler*>(SlotObject(kSlotScene));
}

int CoreGameClass::runTick() {
    const int draw = GetTickCountsAndAsyncStates(&CursorXCoord, &CursorYCoord, &MouseButtonClick);
    if (music != nullptr) {
        music->UpdateSoundBuffer();
    }
    CallsLoadSceneEtc();
    // Comes after the events and ticks of CallsLoadSceneEtc, which may just have set the focus.
    // Both run even on ticks where draw is 0.
    CheckStartScene();
    if (draw != 0) {
        Draw();
    }
    if (KeyJustPressed(kSlotF11)) {
        TakeScreenshot();
    }
    return result;
}

void CoreGameClass::Draw() {
    rightWindow->PrepareRenderArrays();
    leftWindow->PrepareRenderArrays();
    for (int slot = kTopDrawnSlot; slot >= 0; --slot) {
        SendToSlot(slot, MsgDraw, 0, 0);
    }
    // Drawn into both windows, each clipping its own part, so a cursor across the border at x =
    // 145 is shown whole.
    leftWindow->RenderClippedSprite(CursorXCoord, CursorYCoord, cursorImage, kCursorLayer);
    rightWindow->RenderClippedSprite(CursorXCoord - kSidebarWidth, CursorYCoord, cursorImage, kCursorLayer);
    const ImageVectorWithHeader* step = loadingBarSprites->GetSolidSpriteForAction(loadingBarAction, 0, 0);
    for (int i = 0; i < loadingProgress; ++i) {
        rightWindow->RenderClippedSprite(-kSidebarWidth - kLoadingStepPixels * i, 0, step, kLoadingBarLayer);
    }
    rightWindow->RenderWithDirectDrawSurface();
    leftWindow->RenderWithDirectDrawSurface();
}

void CoreGameClass::TakeScreenshot() {
    // The next free number: names of screenshots kept from earlier runs are skipped.
    for (;;) {
        // The counter moves on for taken names too: at 0, with numbers 0 and 1 already in the save
        // folder, the shot becomes number 2 and the counter 3.
        std::snprintf(ScreenshotFilename, kScreenshotFilenameSize, "morvik#%d.bmp",
                      static_cast<int>(ScreenshotCounter));
        ++ScreenshotCounter;
        // Looked up without opening: a FIFO of that name would make an open wait for a writer.
        struct stat existing {};
        if (stat(SaveFolderPath(ScreenshotFilename).c_str(), &existing) != 0) {
            break;
        }
    }
    SaveScreenshot(SaveFolderPath(ScreenshotFilename).c_str());
}

void CoreGameClass::CallsLoadSceneEtc() {
    UpdateMusic();
    ++cursorCounter;
    // The slot that got the mouse keeps it until both buttons are up in both samples. On the tick
    // of a release the older sample still holds the button (0x10 & 0x33 is 0x10), so the release
    // reaches the slot where the press began; the next tick frees the mouse.
    if ((MouseButtonClick & kButtonsNowAndBefore) == 0) {
        FlagCursorRelated = -1;
    }
    ProcessSessionEvents();
    // Taken before the mouse and the windows are served, so a dialogue or spell cast opened by
    // them this tick stops the scene only from the next tick.
    const bool running = SlotObject(kSlotSpellCast) == nullptr && SlotObject(kSlotScene) != nullptr &&
                         SlotObject(kSlotDialogue) == nullptr;
    primarySwitchSingleParam(MsgRefreshWindow, 0, 1);
    primarySwitchSingleParam(MsgRefreshWindow, 0, 2);
    RouteMouse();
    if (SlotObject(kSlotSidebar) == nullptr) {
        SidebarKeys();
    }
    for (int slot = 1; slot < kInterfaceSlots; ++slot) {
        SendToSlot(slot, MsgTick, 0, 0);
    }
    // The scene is ticked last and looked up afresh, since the windows' ticks may have emptied its
    // slot. It is ticked even when not running, with p1 = 1.
    if (GameWindowBase* scene = SlotObject(kSlotScene)) {
        scene->primarySwitchSingleParam(MsgTick, running ? 0 : 1, 0);
    }
}

void CoreGameClass::UpdateMusic() {
    // The milliseconds of one tick, in whole numbers: 22 at a rate of 45, 66 at 15.
    musicTimer -= static_cast<float>(1000 / TimeResolution_45or15);
    if (musicTimer > 0.0f) {
        return;
    }
    // When the time is up the track starts over: 100 seconds of music set the timer to 120000.
    // With no music object seconds is 0 and the next attempt comes after 20 seconds.
    if (musicTrackToPlay != 0) {
        // Track t is the file t + 1, counted without overflow for any number a scene file gives.
        const unsigned file = static_cast<unsigned>(musicTrackToPlay) + 1u;
        const int seconds = music != nullptr ? (music->LoadAndPlayNewTrack(file),
                                                music->CalculateTotalSamples(static_cast<int>(file)))
                                             : 0;
        // The length comes from the track file: figured in float, a huge one cannot overflow.
        musicTimer = (static_cast<float>(seconds) + kMusicPauseSeconds) * 1000.0f;
    } else {
        if (music != nullptr) {
            music->ReleaseMusicBuffer();
        }
        musicTimer = kMusicIdleMs;
    }
}

// Each event is popped as its code and then, for the two known codes, an object index. A 0 code
// ends the work for this tick and leaves the rest queued; an unknown code is dropped. Events added
// by the handlers are taken in the same loop.
void CoreGameClass::ProcessSessionEvents() {
    while (QueuedCount() > 0) {
        const int code = PopQueuedElement();
        if (code == 0) {
            return;
        }
        if (code == kEventDeleteObject) {
            const int index = PopQueuedElement();
            if (GameWindowBase* object = Objects().At(index)) {
                Unregister(AsParam(object)); // clears its slots, the focus among them
                delete object;
            }
            if (slots[kSlotScene].index == index) {
                slots[kSlotScene].index = -1;
            }
        } else if (code == kEventFocus) {
            const int index = PopQueuedElement();
            GameWindowBase* scene = Objects().At(index);
            if (scene == nullptr) {
                continue;
            }
            // Fetched before the slot is overwritten, since the scene losing the focus gets the
            // chance to unload. Focusing the same scene again skips that.
            GameWindowBase* previous = SlotObject(kSlotScene);
            if (previous != nullptr && previous != scene) {
                previous->primarySwitchSingleParam(MsgUnloadIfEmpty, 0, 0);
            }
            slots[kSlotScene].index = index;
            SendToSlot(kSlotSidebar, MsgFocus, AsParam(dynamic_cast<SceneHandler*>(scene)), 0);
        }
    }
}

// Each occupied drawn slot gets MsgInput, and at most one of them with 1. Without a holder that is
// the highest slot whose rectangle contains the cursor, and it becomes the holder; with one, the
// rectangles do not count, so a drag beyond the window's edge stays with it.
void CoreGameClass::RouteMouse() {
    int holder = FlagCursorRelated;
    for (int slot = kTopDrawnSlot; slot >= 0; --slot) {
        GameWindowBase* object = SlotObject(slot);
        if (object == nullptr) {
            continue;
        }
        bool hasMouse = false;
        if (holder != -1) {
            hasMouse = holder == slot;
        } else {
            const InterfaceSlot& r = slots[slot];
            if (r.left <= CursorXCoord && CursorXCoord < r.right && r.top <= CursorYCoord &&
                CursorYCoord < r.bottom) {
                hasMouse = true;
                holder = slot;
                FlagCursorRelated = slot;
            }
        }
        object->primarySwitchSingleParam(MsgInput, hasMouse ? 1 : 0, 0);
    }
}

void CoreGameClass::SidebarKeys() {
    constexpr int kSceneOfOneCreature = 2; // the party travels as one creature: no one to pick
    // The sidebar turns the party keys into hotkeys; until it is part of the engine the session reads
    // them itself by the sidebar's rule, so party members can be picked and cast their spells.
    const SceneHandler* scene = FocusedScene();
    if (scene == nullptr || scene->state == kSceneOfOneCreature) {
        return;
    }
    const int digits[] = {kSlotDigit1, kSlotDigit2, kSlotDigit3, kSlotDigit4, kSlotDigit5};
    // Digits 1 to 5 send hotkeys 0 to 4 on each tick their bit is set; F1 to F4 send 5 to 8 only
    // when just pressed, so F3 sends 7.
    for (int key = 0; key < 5; ++key) {
        if ((InputStates128[digits[key]] & 1) != 0) {
            primarySwitchSingleParam(MsgHotkey, key, 0);
        }
    }
    const int functionKeys[] = {kSlotF1, kSlotF2, kSlotF3, kSlotF4};
    for (int key = 0; key < 4; ++key) {
        if (KeyJustPressed(functionKeys[key])) {
            primarySwitchSingleParam(MsgHotkey, 5 + key, 0);
        }
    }
}

void CoreGameClass::SendToSlot(int slot, int code, long long p1, long long p2) {
    if (GameWindowBase* object = SlotObject(slot)) {
        object->primarySwitchSingleParam(code, p1, p2);
    }
}

int CoreGameClass::IndexOf(const GameWindowBase* object) const {
    // A free table entry could compare equal to null, so null is answered first. The -1 for not
    // found is also the slots' mark for empty.
    if (object == nullptr) {
        return -1;
    }
    for (int i = 0; i < Objects().Count(); ++i) {
        if (Objects().At(i) == object) {
            return i;
        }
    }
    return -1;
}
