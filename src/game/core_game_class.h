// CoreGameClass: the running game (the session), top-level state 6 of the state machine. It owns the
// scenes (their loaders and handlers), the party's interface windows, the music and the mouse cursor. It is
// a scene handler, so it stores its windows and scenes in an object table and keeps deferred work on an
// event stack, and a RunTickClass, so the state machine ticks it: each tick it paces the frame, streams the
// music, processes its event stack, routes the mouse to the interface slot under the cursor, ticks the
// windows and the focused scene, and draws them into the play-area and sidebar windows.
//
// Made by the state machine for a new game, deleted when runTick returns non-zero (1 back to the start
// menu, 2 .. 5 the story movies 0 .. 3). Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/run_tick.h"
#include "scene/scene_handler.h"

class CoreActClass;
class GameWindow;
class MusicObjectBase;
struct ImageVectorWithHeader;

class CoreGameClass : public SceneHandler, public RunTickClass {
public:
    static constexpr int kWindowKinds = 7;
    static constexpr int kRegistryEntries = 12;
    static constexpr int kInterfaceSlots = 20;
    static constexpr int kLoadingSteps = 10;

    // Interface slots with a fixed owner.
    enum Slot : int {
        kSlotScene = 0,
        kSlotSidebar = 1,
        kSlotCharacterWindow = 2,
        kSlotWeaponWindow = 3,
        kSlotInventoryWindow = 4,
        kSlotDialogue = 5,
        kSlotSpellCast = 6,
        kSlotGameOver = 7,
        kSlotGameMenu = 8,
    };

    struct RegistryEntry {
        std::array<char, kNameLength> name;
        GameWindowBase* scene; // the loader while it works, then the scene; null = free
    };
    struct InterfaceSlot {
        int32_t left;
        int32_t top;
        int32_t right; // exclusive for the mouse routing, inclusive for dropping items
        int32_t bottom;
        int64_t index; // object-table index of the slot's object, -1 = empty
    };

    // A new game: reads the start scene's name from "scene.txt", resets the game's globals, loads the item
    // table, the cursor and loading-bar sprites, creates the two screen windows and opens the start scene
    // with the starting inventory.
    CoreGameClass();
    // Releases the music, the sprites and the windows, fades the screen out, then deletes every object.
    ~CoreGameClass() override;

    // One tick: input and pacing, music, CallsLoadSceneEtc, drawing on drawn ticks, the screenshot key.
    // Returns 0 while the game runs, then MsgLeaveSession's p1 + 1.
    int runTick() override;
    // The per-tick update without input sampling and drawing.
    void CallsLoadSceneEtc();
    // The new-game reset of the story flags, the party store, the gold, ObjectList, the party lists and
    // the interface slots.
    void InitializeNewGameConstants();
    // Loads the item table once per run.
    void LoadItemTxtAndAct();

    // The session's messages; any other code shows "Wrong Command" / "Error in cFRAME".
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    // The music object the session drives: the program's one, unless a test installs another.
    void UseMusicObject(MusicObjectBase* object) { music = object; }

    // What the tests and the party windows look at.
    const InterfaceSlot& SlotAt(int slot) const { return slots[slot]; }
    GameWindowBase* SlotObject(int slot) const;
    SceneHandler* FocusedScene() const;
    const RegistryEntry& Registry(int entry) const { return registry[entry]; }
    int Result() const { return result; }
    int LoadingProgress() const { return loadingProgress; }
    int MusicTrack() const { return musicTrackToPlay; }
    float MusicTimer() const { return musicTimer; }
    const ImageVectorWithHeader* CursorImage() const { return cursorImage; }
    int CursorCounter() const { return cursorCounter; }

private:
    void ReadStartSceneName();
    void LoadSprites();
    void StartNewGame();
    void CheckStartScene();
    void UpdateMusic();
    void ProcessSessionEvents();
    void RouteMouse();
    void SidebarKeys();
    void Draw();
    void TakeScreenshot();

    // Messages (session_messages.cpp).
    void Hotkey(int key);
    void Focus(long long object, long long selectionList);
    void OpenScene(const char* name, long long answer);
    void DeleteObject(long long object);
    void Unregister(long long object);
    void ToggleWindow(int kind, int closedKind);
    void SetWindowSlot(long long slot, long long record);
    void SetCursor(long long kind, long long holdAnimation);
    void CameraCenter(long long x, long long y);
    void SceneLoaded(long long scene, long long name);
    void DropItem(long long item);
    void RefreshWindow(long long p1, long long which);
    void StartDialogue(int scriptNumber, GameWindowBase* talker);
    void CloseCharacterWindows();
    void SendToSlot(int slot, int code, long long p1, long long p2);
    int IndexOf(const GameWindowBase* object) const;

    std::array<int32_t, kWindowKinds> windowIndex{};
    std::array<int32_t, 13> cursorActions{};
    int32_t loadingBarAction = -1;
    int32_t musicTrackToPlay = 0;
    int32_t cursorCounter = 0;
    int32_t result = 0;
    int32_t loadingProgress = 0;
    bool startSceneChecked = false; // the start scene has been found showable, or the session left
    std::unique_ptr<CoreActClass> cursorSprites;
    std::unique_ptr<CoreActClass> loadingBarSprites;
    const ImageVectorWithHeader* cursorImage = nullptr;
    float musicTimer = 600000.0f;
    std::array<RegistryEntry, kRegistryEntries> registry{};
    std::array<InterfaceSlot, kInterfaceSlots> slots{};
    std::unique_ptr<GameWindow> rightWindow;
    std::unique_ptr<GameWindow> leftWindow;
    MusicObjectBase* music = nullptr;
};
