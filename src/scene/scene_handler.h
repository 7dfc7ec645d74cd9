// SceneHandler: the container of one loaded scene. It owns the scene's objects (a table of 512), its grid
// maps, its spatial buckets and always-drawn list, its selection list and its event stack, and turns one
// MsgTick and one MsgDraw from its owner into ticks and draws of its objects. Scenes are built by their
// loader and then handed to the session, which is itself a SceneHandler and uses the same table, stack and
// storing code for its windows and loaders.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "scene/event_handler.h"
#include "scene/game_window_base.h"
#include "scene/grid_handler.h"
#include "scene/scene_object_table.h"
#include "scene/spatial_buckets.h"

class SceneClassCameraBase;

class SceneHandler : public EventHandler, public GridHandler, public GameWindowBase {
public:
    static constexpr int kSelectionEntries = 32; // at most 31 selected, then a null
    static constexpr int kNameLength = 24;

    // An empty scene with the given name (cut to 23 characters). Pushes the start event, so the first
    // MsgTick moves the party in when the scene's state is 2.
    explicit SceneHandler(const char* name = "");
    // Deletes every object of the table, index 0 upward.
    ~SceneHandler() override;

    // Stores the object in the lowest free table entry (or at the end) and sends it MsgAttach (this scene,
    // state). Returns the index, or -1 with a diagnostic when all 512 entries are taken: the caller then
    // still owns the object. Called by loaders, the session and objects that create objects.
    int StoreAndInitializeObject(GameWindowBase* object);

    // The messages of a scene: MsgTick and MsgDraw from the owner each frame, the registration, deletion,
    // focus, selection, role, sound and inventory messages from its objects; others are ignored.
    void primarySwitchSingleParam(int code, long long p1, long long p2) override;

    SpatialBuckets* DrawingBuckets() override { return &buckets; }

    // Adds an object to the selection list if it is not in it and the list has room (31). Called by a
    // character that accepts MsgSelect from this scene. Returns whether the object is selected now.
    bool AddToSelection(GameWindowBase* object);
    // The selection list: packed from the front, ended by null. The session points it at the focused
    // scene's list (BorrowSelectionList); a scene's own list lives as long as the scene.
    GameWindowBase** SelectionList() const { return selection; }
    void BorrowSelectionList(GameWindowBase** list) {
        selection = list != nullptr ? list : ownSelection.get();
    }

    SceneClassCameraBase* Camera() const { return camera; }
    GameWindowBase* InputObject() const { return inputObject; }
    const char* Name() const { return name.data(); }
    const SceneObjectTable& Objects() const { return objects; }

    int32_t mapPixelWidth = 0;  // (map columns + 2) x 16, set by the map; the camera clamps to it
    int32_t mapPixelHeight = 0; // (map rows + 2) x 16
    int32_t fogFlag = 1;        // nonzero: what the party does not see stays hidden ("viewport")
    int32_t magicFlag = 1;      // nonzero: spells may be cast here ("magic")
    int32_t state = 0;          // scene kind, sent with MsgAttach; 2 = the party enters on load ("type")
    int32_t musicTrack = -1;    // sent with MsgSetMusic when the scene is focused

private:
    void Tick(long long paused);
    void ProcessEventStack();
    void MovePartyIn();
    void Draw();
    void DrawLinked(GameWindowBase* head);
    void Focus(long long object);
    void PlaySoundAt(long long sound, long long object);
    void Unregister(GameWindowBase* object);
    void RemoveFromSelection(const GameWindowBase* object);
    void UnloadIfEmpty();
    void PassToOwner(int code, long long p1, long long p2);

    SceneClassCameraBase* camera = nullptr;
    SpatialBuckets buckets;
    std::unique_ptr<GameWindowBase*[]> ownSelection;
    GameWindowBase** selection = nullptr;
    std::array<char, kNameLength> name{};
    SceneObjectTable objects;
    GameWindowBase* inputObject = nullptr;
};
