/*
 * Drives CoreGameClass, the running session, from its start scene to its end. The fixture builds a
 * session on a fake clock, served scene text and a FakeMusic; tests then step it with
 * CallsLoadSceneEtc or runTick and send it messages. A window stored in the session answers
 * MsgAttach by claiming a slot with a rectangle, and by these the session shares out the mouse and
 * dropped items. Deletion is asked for by message and done at a later update. Cursor, buttons,
 * flags, inventory and party lists are globals, so tests set and read them directly.
 */
#include "game/core_game_class.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "audio/music.h"
#include "core/session_globals.h"
#include "core/tick_input.h"
#include "dialogue/game_window_dialogue.h"
#include "dialogue/script_file.h"
#include "files/memory_stream.h"
#include "game/scene_instance.h"
#include "recording_owner.h"
#include "scene/game_flags.h"
#include "scene/messages.h"
#include "scene/party_inventory.h"
#include "scene/party_lists.h"
#include "scene/scene_class_camera.h"
#include "scene/window_slot_record.h"
#include "scene_text_fixture.h"
#include "winshim/window_shim.h"

namespace {

// A clock that runs 100 ms per read (so pacing never waits), a cursor and a set of keys held down.
struct Devices {
    uint32_t now = 0;
    int x = 0;
    int y = 0;
    std::set<int> keys;
};
Devices devices;

const TickInputSource kFakeSource = {
    [] { return devices.now += 100; },
    [](uint32_t) {},
    [](int* x, int* y) {
        *x = devices.x;
        *y = devices.y;
    },
    [](int key) { return devices.keys.count(key) != 0; },
};

class FakeMusic : public MusicObjectBase {
public:
    void LoadAndPlayNewTrack(unsigned track) override { started.push_back(static_cast<int>(track)); }
    void ReleaseMusicBuffer() override { ++released; }
    void UpdateSoundBuffer() override {}
    // The session takes the result as seconds: 30 gives a timer of (30 + 20) * 1000 = 50000 ms.
    int CalculateTotalSamples(int) override { return seconds; }
    int seconds = 30;
    std::vector<int> started;
    int released = 0;
};

// An interface window stand-in: claims a slot with a rectangle and records what it receives.
class FakeWindow : public GameWindowBase {
public:
    FakeWindow(int slot, int left, int top, int right, int bottom)
        : slot(slot), rect{left, top, right, bottom, this} {}
    void primarySwitchSingleParam(int code, long long p1, long long p2) override {
        if (code == MsgAttach) {
            // The owner is set first because the claim goes to it. As this runs within the store,
            // the slot is filled by the time StoreAndInitializeObject returns.
            owner = reinterpret_cast<GameWindowBase*>(p1);
            owner->primarySwitchSingleParam(MsgSetWindowSlot, slot, reinterpret_cast<long long>(&rect));
        }
        received.push_back({code, p1, p2});
    }
    std::vector<long long> InputsReceived() const {
        std::vector<long long> values;
        for (const Message& m : received) {
            if (m.code == MsgInput) {
                values.push_back(m.p1);
            }
        }
        return values;
    }
    int slot;
    WindowSlotRecord rect;
    std::vector<Message> received;
};

class SessionTest : public testing::Test {
protected:
    // The session looks up the start scene in the text while it is being built, so it is made in
    // the body, once the text, the clock and the globals are ready.
    SessionTest() : text("village\r\n#village\r\ncamera 0\r\ncommand 0\r\nmusic 3\r\n#cave\r\nmusic 5\r\n") {
        devices = Devices{};
        SetTickInputSource(&kFakeSource);
        ResetSessionGlobals();
        MouseButtonClick = 0;
        FlagCursorRelated = -1;
        session = std::make_unique<CoreGameClass>();
        session->UseMusicObject(&music);
    }
    ~SessionTest() override {
        // The session goes first, while the text, the music object and the tick source it uses are
        // still there.
        session.reset();
        SetTickInputSource(nullptr);
    }
    // Runs the per-tick update n times with the cursor and buttons given.
    void Update(int n = 1) {
        for (int i = 0; i < n; ++i) {
            session->CallsLoadSceneEtc();
        }
    }
    void Store(GameWindowBase* object) { session->StoreAndInitializeObject(object); }

    SceneTextFixture text;
    FakeMusic music;
    std::unique_ptr<CoreGameClass> session;
};

int CountOf(int item) {
    int count = 0;
    for (const InventoryItem& entry : ItemInventory) {
        if (entry.field[kEntryItem] == item) {
            count += entry.field[kEntryCount];
        }
    }
    return count;
}

TEST_F(SessionTest, NewGameStartsInTheFirstSceneWithTheStartingInventory) {
    EXPECT_STREQ(CurrentSceneName, "village");
    EXPECT_EQ(GoldAmount, 500);
    EXPECT_EQ(GameFlags[0], 1);
    EXPECT_EQ(GameFlags[1], 0);
    EXPECT_EQ(ItemInventory[19].field[kEntryCount], 1);
    EXPECT_EQ(ItemInventory[19].field[kEntryItem], 15);
    EXPECT_STREQ(session->Registry(0).name.data(), "village");
    EXPECT_NE(dynamic_cast<SceneInstance*>(session->Registry(0).scene), nullptr)
        << "the loader while it works";
    EXPECT_EQ(session->FocusedScene(), nullptr);
    // Three lines take three updates and the hand-over a fourth; six leave room for the scene to
    // get the focus.
    Update(6);
    SceneHandler* scene = session->FocusedScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_STREQ(scene->Name(), "village");
    EXPECT_EQ(session->Registry(0).scene, static_cast<GameWindowBase*>(scene));
    EXPECT_EQ(CountOf(7), 2);
    EXPECT_EQ(CountOf(11), 5);
    EXPECT_EQ(CountOf(17), 1);
    EXPECT_EQ(CountOf(15), 1);
    EXPECT_EQ(session->MusicTrack(), 3) << "the focused scene asks for its track";
    EXPECT_EQ(session->LoadingProgress(), 0);
}

TEST_F(SessionTest, LongStartSceneNameIsCutWithADiagnostic) {
    // Ended first, because assigning to session would build the new one before deleting the old,
    // and both work on the same globals.
    session.reset();
    // This fixture replaces the text served so far. Its section bears the cut name, so it is found
    // only if the lookup uses that name. Its end takes the text source away, so the session is
    // ended by hand before that.
    SceneTextFixture longer("a-start-scene-of-26-chars\r\n#a-start-scene-o\r\nmusic 2\r\n");
    testing::internal::CaptureStderr();
    session = std::make_unique<CoreGameClass>();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("longer than 15 characters; cut"), std::string::npos) << err;
    EXPECT_STREQ(CurrentSceneName, "a-start-scene-o");
    session->UseMusicObject(&music);
    Update(6);
    ASSERT_NE(session->FocusedScene(), nullptr);
    EXPECT_STREQ(session->FocusedScene()->Name(), "a-start-scene-o");
    EXPECT_EQ(session->MusicTrack(), 2);
    session.reset();
}

TEST_F(SessionTest, EndingWhileTheSceneLoadsLeavesNoLoaderReading) {
    // The player may quit at any tick: before, during and after the hand-over of the start scene.
    for (int ticks = 0; ticks < 8; ++ticks) {
        session.reset();
        ResetSessionGlobals();
        session = std::make_unique<CoreGameClass>();
        session->UseMusicObject(&music);
        Update(ticks);
        session.reset();
        EXPECT_EQ(GlobalSceneInstanceIndex, 0) << ticks;
        EXPECT_EQ(UnpackedSceneTxtContent, nullptr) << ticks << ": the file is closed";
    }
}

TEST_F(SessionTest, LoadingBarFollowsTheLoader) {
    std::vector<int> progress;
    for (int i = 0; i < 5; ++i) {
        Update();
        progress.push_back(session->LoadingProgress());
    }
    // This is 10 - 10 * n / 3 in whole numbers: 10 - 3 = 7, 10 - 6 = 4, 10 - 10 = 0. It stays at 0
    // after the hand-over.
    EXPECT_EQ(progress, (std::vector<int>{7, 4, 0, 0, 0}));
}

TEST_F(SessionTest, SceneMusicStartsOnceAndRestartsTwentySecondsAfterItsEnd) {
    int ticks = 0;
    while (music.started.empty() && ticks < 20) {
        Update();
        ++ticks;
    }
    ASSERT_EQ(music.started, (std::vector<int>{4})) << "track 3 of the scene file is played as 3 + 1";
    EXPECT_FLOAT_EQ(session->MusicTimer(), 50000.0f) << "30 s of track and 20 s of silence";
    session->primarySwitchSingleParam(MsgSetMusic, 3, 0);
    EXPECT_FLOAT_EQ(session->MusicTimer(), 50000.0f) << "the same track again changes nothing";
    ticks = 0;
    // 50000 / 22 is 2272.7, so the timer runs out at update 2273; 22 is 1000 / 45 cut to a whole
    // number. The limit of 3000 lies above that and ends the loop if the track never restarts.
    while (music.started.size() == 1 && ticks < 3000) {
        Update();
        ++ticks;
    }
    EXPECT_EQ(ticks, 2273) << "22 ms per tick at 45 ticks per second";
    EXPECT_EQ(music.started, (std::vector<int>{4, 4}));
    // Track 0 releases the buffer at the next update and puts 600000 ms, ten minutes, on the
    // timer. The buffer may have been released before, so the difference is checked.
    session->primarySwitchSingleParam(MsgSetMusic, 0, 0);
    const int releasedBefore = music.released;
    Update();
    EXPECT_EQ(music.released, releasedBefore + 1);
    EXPECT_FLOAT_EQ(session->MusicTimer(), 600000.0f);
}

TEST_F(SessionTest, TrackOfAnyLengthGivesAPositiveTimer) {
    // The length is read from the track file: the largest one must not wrap the timer round.
    music.seconds = INT32_MAX;
    for (int ticks = 0; music.started.empty() && ticks < 20; ++ticks) {
        Update();
    }
    ASSERT_EQ(music.started.size(), 1u);
    // In 32-bit integers this sum would overflow. In float the 20 is lost, as neighbouring values
    // near 2^31 lie at least 128 apart; the expected value is built by the same steps so that it
    // rounds alike.
    EXPECT_FLOAT_EQ(session->MusicTimer(), (static_cast<float>(INT32_MAX) + 20.0f) * 1000.0f);
}

TEST_F(SessionTest, TrackNumbersAtTheEdgesOfTheirField) {
    // Scene files may ask for any number: the last one that fits plays file 2^31, larger ones are no track.
    Update(6);
    ASSERT_EQ(music.started, (std::vector<int>{4}));
    // Narrowed to 32 bits this would be 0, which is a request of its own, so the range has to be
    // checked on the full value.
    session->primarySwitchSingleParam(MsgSetMusic, 1LL << 32, 0);
    EXPECT_EQ(session->MusicTrack(), 3) << "ignored";
    session->primarySwitchSingleParam(MsgSetMusic, INT32_MAX, 0);
    EXPECT_EQ(session->MusicTrack(), INT32_MAX);
    Update();
    ASSERT_EQ(music.started.size(), 2u);
    // INT32_MAX + 1 does not fit an int, so the file number is unsigned; FakeMusic recorded it as
    // an int, and the cast turns it back.
    EXPECT_EQ(static_cast<unsigned>(music.started[1]), 2147483648u);
}

TEST_F(SessionTest, MouseGoesToTheHighestSlotUnderTheCursor) {
    auto* character = new FakeWindow(2, 145, 0, 400, 300);
    auto* sidebar = new FakeWindow(1, 0, 0, 145, 480);
    Store(character);
    Store(sidebar);
    Update(6);
    // 150 lies right of the sidebar's edge at 145 and within the character window's 145 to 400, so
    // slot 2 gets the input 1. The sidebar is told as well, with 0.
    CursorXCoord = 150;
    CursorYCoord = 100;
    character->received.clear();
    sidebar->received.clear();
    Update();
    EXPECT_EQ(character->InputsReceived(), (std::vector<long long>{1}));
    EXPECT_EQ(sidebar->InputsReceived(), (std::vector<long long>{0}));
    EXPECT_EQ(FlagCursorRelated, 2);
}

TEST_F(SessionTest, PressKeepsTheMouseWhereItBegan) {
    auto* sidebar = new FakeWindow(1, 0, 0, 145, 480);
    auto* scene = new FakeWindow(9, 145, 0, 640, 480);
    Store(sidebar);
    Store(scene);
    struct Step {
        int x;
        int buttons;
        long long sidebarInput;
    };
    // 0x01 is the present sample and 0x10 the one before. While either is set, the slot where the
    // press began keeps the mouse although the cursor is at x 300; a step with both clear frees
    // it.
    const Step steps[] = {
        {50, 0x01, 1},  // pressed over the sidebar
        {300, 0x11, 1}, // dragged over the other slot, still held
        {300, 0x10, 1}, // released: the sample before still shows it down
        {300, 0x00, 0}, // up for two samples: the mouse follows the cursor again
    };
    for (const Step& s : steps) {
        CursorXCoord = s.x;
        CursorYCoord = 100;
        MouseButtonClick = s.buttons;
        sidebar->received.clear();
        scene->received.clear();
        Update();
        EXPECT_EQ(sidebar->InputsReceived(), (std::vector<long long>{s.sidebarInput})) << s.buttons;
        EXPECT_EQ(scene->InputsReceived(), (std::vector<long long>{1 - s.sidebarInput})) << s.buttons;
    }
}

TEST_F(SessionTest, RegistryOverwritesItsLastEntryWhenFull) {
    std::vector<std::unique_ptr<SceneHandler>> scenes;
    // With entry 0 taken, scene i goes to entry i + 1: scene3 to 4, scene9 to 10. The name string
    // dies with each turn, so the registry has to keep its own copy.
    for (int i = 0; i < 12; ++i) {
        scenes.push_back(std::make_unique<SceneHandler>());
        const std::string name = "scene" + std::to_string(i);
        session->primarySwitchSingleParam(MsgSceneLoaded, reinterpret_cast<long long>(scenes.back().get()),
                                          reinterpret_cast<long long>(name.c_str()));
    }
    // Entry 0 holds the start scene's loader, so scene10 took entry 11 and scene11 overwrote it.
    EXPECT_STREQ(session->Registry(11).name.data(), "scene11");
    EXPECT_STREQ(session->Registry(10).name.data(), "scene9");
    session->primarySwitchSingleParam(MsgSceneLoaded, reinterpret_cast<long long>(scenes[3].get()),
                                      reinterpret_cast<long long>("scene3"));
    EXPECT_STREQ(session->Registry(4).name.data(), "scene3") << "a name is registered once";
    for (int i = 0; i < 12; ++i) {
        if (i != 4) {
            EXPECT_STRNE(session->Registry(i).name.data(), "scene3") << i;
        }
    }
    // The vector owns these scenes. They are taken out of the registry before it frees them, or
    // the session would be left with dangling pointers.
    for (const auto& scene : scenes) {
        session->primarySwitchSingleParam(MsgDeleteObject, reinterpret_cast<long long>(scene.get()), 0);
    }
}

TEST_F(SessionTest, OpenSceneFindsARegisteredSceneOrMakesOneLoader) {
    GameWindowBase* first = nullptr;
    GameWindowBase* again = nullptr;
    // The second parameter is the address the session writes the scene or its loader to. No update
    // runs between the two calls, so the loader is still at work at the second.
    session->primarySwitchSingleParam(MsgOpenScene, reinterpret_cast<long long>("cave"),
                                      reinterpret_cast<long long>(&first));
    session->primarySwitchSingleParam(MsgOpenScene, reinterpret_cast<long long>("cave"),
                                      reinterpret_cast<long long>(&again));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again) << "the loader registers itself under the name while it works";
}

TEST_F(SessionTest, DeletingTheFocusedSceneEmptiesSlotZeroAndTheRegistry) {
    Update(6);
    SceneHandler* scene = session->FocusedScene();
    ASSERT_NE(scene, nullptr);
    // Kept for comparing addresses: the list goes with the scene at the next update, and neither
    // pointer may be followed after that.
    GameWindowBase** sceneSelection = scene->SelectionList();
    EXPECT_EQ(session->SelectionList(), sceneSelection) << "the session uses the focused scene's selection";
    session->primarySwitchSingleParam(MsgDeleteObject,
                                      reinterpret_cast<long long>(static_cast<GameWindowBase*>(scene)), 0);
    // The registry lets go of the scene at the request, the slot at the update that deletes it.
    EXPECT_EQ(session->Registry(0).scene, nullptr);
    Update();
    EXPECT_EQ(session->FocusedScene(), nullptr);
    EXPECT_EQ(session->SlotAt(0).index, -1);
    EXPECT_NE(session->SelectionList(), sceneSelection) << "not the deleted scene's list";
}

TEST_F(SessionTest, DeletedWindowLeavesItsSlotAndItsEntryToNobody) {
    int deaths = 0;
    struct CountedWindow : FakeWindow {
        explicit CountedWindow(int* deaths) : FakeWindow(9, 0, 0, 640, 480), deaths(deaths) {}
        ~CountedWindow() override { ++*deaths; }
        int* deaths;
    };
    auto* window = new CountedWindow(&deaths);
    Store(window);
    Update();
    ASSERT_EQ(session->SlotObject(9), window);
    const auto asked = reinterpret_cast<long long>(static_cast<GameWindowBase*>(window));
    session->primarySwitchSingleParam(MsgDeleteObject, asked, 0);
    // Two requests for one object may come before the same update; deleting once for each would
    // free it twice.
    session->primarySwitchSingleParam(MsgDeleteObject, asked, 0);
    EXPECT_EQ(deaths, 0) << "deleted at the next tick";
    Update();
    EXPECT_EQ(deaths, 1) << "asked twice, deleted once";
    EXPECT_EQ(session->SlotAt(9).index, -1);
    // An object stored later, perhaps in the freed entry, is not taken for the slot's window.
    auto* later = new FakeWindow(19, 0, 0, 0, 0);
    Store(later);
    later->received.clear();
    Update(2);
    EXPECT_EQ(session->SlotObject(9), nullptr);
    EXPECT_TRUE(later->InputsReceived().empty()) << "an empty rectangle in slot 19 only";
}

TEST_F(SessionTest, LoadingProgressStaysWithinTheBar) {
    // The bar runs from 0 to 10. The low 32 bits of 1 << 40 are zero, so cutting it to an int
    // before applying the limits would give 0 instead of 10.
    const long long cases[][2] = {{-5, 0}, {0, 0}, {7, 7}, {10, 10}, {11, 10}, {1LL << 40, 10}};
    for (const auto& c : cases) {
        session->primarySwitchSingleParam(MsgLoadProgress, c[0], 0);
        EXPECT_EQ(session->LoadingProgress(), c[1]) << c[0];
    }
}

TEST_F(SessionTest, CameraCentreWrapsIntoTheMap) {
    Update(6);
    SceneHandler* scene = session->FocusedScene();
    ASSERT_NE(scene, nullptr);
    auto* camera = dynamic_cast<SceneClassCamera*>(scene->Camera());
    ASSERT_NE(camera, nullptr);
    session->primarySwitchSingleParam(MsgCameraCenter, 900, 500); // no map yet: nothing to centre on
    EXPECT_FALSE(camera->positioned);
    scene->mapPixelWidth = 1000;
    scene->mapPixelHeight = 800;
    session->primarySwitchSingleParam(MsgCameraCenter, 900, 500);
    // For y, 500 + 16 - 240 = 276. The same kind of sum for x, 900 + 16 - 247 = 669, lies past
    // 489, the farthest the camera goes on this map.
    EXPECT_EQ(camera->targetX, 489);
    EXPECT_EQ(camera->targetY, 276);
    // 1468 wraps round by 968, the map's 1000 less 32, to 500, which gives 516 - 247 = 269. The y
    // of -10 comes out too low and is held at 16.
    session->primarySwitchSingleParam(MsgCameraCenter, 968 + 500, -10);
    EXPECT_EQ(camera->targetX, 516 - 247);
    EXPECT_EQ(camera->targetY, 16);
}

TEST_F(SessionTest, UnknownCodeShowsWrongCommandOncePerMessage) {
    testing::internal::CaptureStderr();
    session->primarySwitchSingleParam(MsgAttack, 0, 0);
    session->primarySwitchSingleParam(MsgAttack, 0, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    size_t count = 0;
    for (size_t at = err.find("Error in cFRAME: Wrong Command"); at != std::string::npos;
         at = err.find("Error in cFRAME: Wrong Command", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 2u) << err;
}

TEST_F(SessionTest, LeaveSessionEndsTheSessionWithItsCode) {
    // A result of 0 lets the session go on. Leaving with 1 comes back as 2, not as the number
    // sent.
    EXPECT_EQ(session->runTick(), 0);
    session->primarySwitchSingleParam(MsgLeaveSession, 1, 0);
    EXPECT_EQ(session->runTick(), 2);
}

std::string servedScript;

UnpackedFileBase* ServeScript() {
    return new UnpackedFileMemory(std::vector<uint8_t>(servedScript.begin(), servedScript.end()));
}

TEST_F(SessionTest, StartDialogueOpensOneDialogueWindowThatRunsItsScriptAndCloses) {
    servedScript = "#7 say \"hi\" visual 2\n#8 say \"other\"\n";
    SetScriptTextSource(ServeScript);
    session->primarySwitchSingleParam(MsgStartDialogue, 7, 0);
    auto* dialogue = dynamic_cast<GameWindowDialogue*>(session->SlotObject(CoreGameClass::kSlotDialogue));
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->ScriptNumber(), 7);
    // A second dialogue while one runs would take the slot from it: it is not started.
    testing::internal::CaptureStderr();
    session->primarySwitchSingleParam(MsgStartDialogue, 8, 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("script 8 asked for while a dialogue runs"),
              std::string::npos);
    EXPECT_EQ(session->SlotObject(CoreGameClass::kSlotDialogue), dialogue);
    Update();
    EXPECT_EQ(dialogue->LastText(), "hi");
    // The text stands for kTextTicks updates; the two more let the script end and the window go.
    // The window is freed by then, so its slot is looked at instead. Result 3 is one more than the
    // script's "visual 2".
    Update(GameWindowDialogue::kTextTicks + 2);
    EXPECT_EQ(session->SlotObject(CoreGameClass::kSlotDialogue), nullptr);
    EXPECT_EQ(session->Result(), 3);
    SetScriptTextSource(nullptr);
}

TEST_F(SessionTest, HotkeysFocusTheMemberOfTheirRow) {
    struct Case {
        bool firstRowFallen;
        int key;
        int focused; // index of the member told, -1 none
    };
    // With nobody fallen, keys 0 and 1 reach members 0 and 1. A fallen character in slot 0 takes
    // the first row and moves the others down by one: key 1 reaches member 0, key 2 member 1, and
    // key 0 nobody.
    const Case cases[] = {{false, 0, 0}, {false, 1, 1}, {false, 2, -1},
                          {true, 0, -1}, {true, 1, 0},  {true, 2, 1}};
    for (const Case& c : cases) {
        RecordingOwner members[2];
        for (int i = 0; i < 2; ++i) {
            TeamCharacterList[i] = new CharacterRecord{};
            TeamCharacterList[i]->object = &members[i];
        }
        CharacterRecord fallen{};
        ActiveTeamCharacterSlots[0] = c.firstRowFallen ? &fallen : nullptr;
        session->primarySwitchSingleParam(MsgHotkey, c.key, 0);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(members[i].Of(MsgFocus).size(), i == c.focused ? 1u : 0u)
                << "key " << c.key << " fallen " << c.firstRowFallen << " member " << i;
        }
        // The lists are globals while fallen and members are locals, so both are taken out again
        // before this turn of the loop ends.
        ActiveTeamCharacterSlots[0] = nullptr;
        for (RecordingOwner& member : members) {
            RemovePartyRecordOf(TeamCharacterList, &member);
        }
    }
}

TEST_F(SessionTest, DroppedItemGoesToTheFirstWindowUnderTheCursor) {
    auto* inventory = new FakeWindow(4, 200, 100, 300, 200);
    auto* character = new FakeWindow(2, 145, 0, 400, 300);
    Store(inventory);
    Store(character);
    struct Case {
        int x;
        int y;
        FakeWindow* receiver;
    };
    // The inventory lies wholly inside the character window. At 250, 150 both are hit and the
    // inventory alone gets the item; 300, 200 is its far corner, which still counts; at x 301 the
    // character window is left, and 420 is outside both.
    const Case cases[] = {
        {250, 150, inventory}, {300, 200, inventory}, {301, 200, character}, {420, 200, nullptr}};
    for (const Case& c : cases) {
        inventory->received.clear();
        character->received.clear();
        CursorXCoord = c.x;
        CursorYCoord = c.y;
        session->primarySwitchSingleParam(MsgDropItem, 44, 0);
        for (FakeWindow* window : {inventory, character}) {
            const bool got = !window->received.empty() && window->received.back().code == MsgDropItem;
            EXPECT_EQ(got, window == c.receiver) << c.x << "," << c.y << " slot " << window->slot;
        }
    }
}

TEST_F(SessionTest, ScreenshotTakesTheNextFreeName) {
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "morvik-session-shots";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Screenshot names are looked for in the working directory, so the test moves into an empty
    // one of its own. Empty files are enough to make the first two names taken.
    std::filesystem::current_path(dir);
    for (const char* name : {"morvik#0.bmp", "morvik#1.bmp"}) {
        std::FILE* file = std::fopen(name, "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    ScreenshotCounter = 0;
    devices.keys.insert(VK_F11);
    // The fake keys are sampled in runTick, so Update would not do here. The counter ends one past
    // the number used, at 3; a second shot from the held key would make it 4.
    session->runTick();
    session->runTick();
    EXPECT_STREQ(ScreenshotFilename, "morvik#2.bmp");
    EXPECT_EQ(ScreenshotCounter, 3) << "a held key takes one screenshot";
    // Windows does not remove a directory that is still the current one, so the test leaves it
    // first.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}

} // namespace
