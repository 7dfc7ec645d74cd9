// Doors, switches, boxes and buttons on a small scene: their states, the cells they hold, the flags they
// write, the sounds they play and what they drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/pseudo_rng.h"
#include "graphics/core_act.h"
#include "scene/game_flags.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/party_inventory.h"
#include "scene/scene_class_box.h"
#include "scene/scene_class_button.h"
#include "scene/scene_class_door.h"
#include "scene/scene_class_item.h"
#include "scene/scene_class_switch.h"
#include "world_fixture.h"

namespace {

constexpr int kFlag = 12;

class FixtureTest : public WorldTest {
protected:
    int Cell(int x, int y) const { return f.scene->GetCollisionMapValueAtCoordindate(x, y); }
    // The value all four cells of the block at (x, y) hold, or -100 when they differ.
    int Block(int x, int y) const {
        const int v = Cell(x, y);
        // The fallback is negative like the wall value, so ASSERT_GE(id, 0) on the result proves
        // at once that an object holds the block and that it holds all four cells.
        return Cell(x + 1, y) == v && Cell(x, y + 1) == v && Cell(x + 1, y + 1) == v ? v : -100;
    }
    std::vector<SceneClassItem*> Items() const {
        std::vector<SceneClassItem*> items;
        for (int i = 0; i < f.scene->Objects().Count(); ++i) {
            if (auto* item = dynamic_cast<SceneClassItem*>(f.scene->Objects().At(i))) {
                items.push_back(item);
            }
        }
        return items;
    }
    const char* ActionName(const CoreActClass& sprite, int action) const {
        return action >= 0 ? sprite.Actions()[action].name.c_str() : "(none)";
    }
};

// Each row builds its own scene, sets the flag, creates the box, uses it once and lets it finish
// opening. The result is then read from four places: the box's state and action, the flags, the
// recorded sounds and the MsgStoreObject messages the scene received.
TEST_F(FixtureTest, BoxOpensOnceDropsAnItemAndKeepsItsFlag) {
    struct Case {
        const char* sprite;
        int flag;
        int flagBefore;
        bool actorExists;
        int facing;
        // expected
        int state;
        const char* action;
        int flagAfter;
        std::vector<long long> sounds;
        bool drops;
    };
    const Case cases[] = {
        // 60 is the dropped item landing, before the box's own sound.
        {"tbox.act", kFlag, 0, true, 0, 2, "fopened", 1, {60, 41}, true},
        {"tbox.act", kFlag, 1, true, 0, 2, "fopened", 1, {}, false},      // opened before: no second drop
        {"tbox.act", kFlag, 0, false, 0, 0, "fstand", 0, {}, false},      // a gone actor opens nothing
        {"tbox.act", 0, 0, true, 1, 2, "bopened", 0, {60, 41}, true},     // "box": flag 0 is never written
        {"tbox.act", kFlag, 0, true, 5, 2, "bopened", 1, {60, 41}, true}, // facing 5 is taken as 1
        {"tplain.act", kFlag, 0, true, 0, 2, "fopened", 1, {0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sprite) + " flag " + std::to_string(c.flag) + " before " +
                     std::to_string(c.flagBefore) + " facing " + std::to_string(c.facing));
        SceneFixture fresh(40, 40);
        // Flag 0 is set for all rows: a box built with flag 0 that read it like another flag would
        // start opened and drop nothing, and the fourth row would fail.
        GameFlags[0] = 1;
        // This has to come before the box is created, because the box starts out opened or shut
        // according to its flag.
        GameFlags[kFlag] = c.flagBefore;
        auto* box = new SceneClassBox(10, 12, c.flag, c.facing, c.sprite);
        fresh.scene->StoreAndInitializeObject(box);
        EXPECT_EQ(box->cellX, 10);
        EXPECT_EQ(box->cellY, 12);
        // Cell (11, 13) is the corner opposite (10, 12), so it also shows that the box covers two
        // cells each way. The map is read anew at each call: the box's id while shut, a wall once
        // opened.
        const auto cells = [&] { return fresh.scene->GetCollisionMapValueAtCoordindate(11, 13); };
        if (c.flagBefore != 0) {
            EXPECT_EQ(cells(), kCollisionWall) << "an opened box is a wall";
        } else {
            ASSERT_GE(cells(), 0);
            EXPECT_EQ(ObjectList[cells()].object, box);
            EXPECT_EQ(ObjectList[cells()].flags, 0x30u);
        }
        FakeMember actor(2);
        box->primarySwitchSingleParam(MsgInteract, c.actorExists ? actor.id : 9999, 0);
        // Opening takes four ticks with "tbox.act"; ten leave a margin and also show that an
        // opened box neither drops nor sounds again.
        for (int tick = 0; tick < 10; ++tick) {
            box->primarySwitchSingleParam(MsgTick, 0, 0);
        }
        EXPECT_EQ(box->state, c.state);
        EXPECT_STREQ(ActionName(*box->sprite, box->actionIndex), c.action);
        EXPECT_EQ(GameFlags[kFlag], c.flagAfter);
        EXPECT_EQ(GameFlags[0], 1);
        EXPECT_EQ(SoundsPlayed(*fresh.scene), c.sounds);
        int drops = 0;
        for (const Message& m : fresh.scene->Of(MsgStoreObject)) {
            // p1 is a GameWindowBase pointer stored as an integer, so it has to be cast back to
            // exactly that type before dynamic_cast can narrow it to the item.
            auto* item = dynamic_cast<SceneClassItem*>(reinterpret_cast<GameWindowBase*>(m.p1));
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(item->itemNumber == 7 || item->itemNumber == 11 || item->itemNumber == 17)
                << item->itemNumber;
            EXPECT_EQ(item->lifetime, 9600);
            EXPECT_EQ(item->owner, static_cast<GameWindowBase*>(fresh.scene));
            ++drops;
        }
        EXPECT_EQ(drops, c.drops ? 1 : 0);
        if (c.state == 2) {
            EXPECT_EQ(cells(), kCollisionWall);
        }
    }
}

TEST_F(FixtureTest, BoxOpeningTakesItsActionsFramesAndDrawsAboveItsShadow) {
    auto* box = Put(new SceneClassBox(4, 6, kFlag, 0, "tbox.act"));
    FakeMember actor(2);
    box->primarySwitchSingleParam(MsgInteract, actor.id, 0);
    int ticks = 0;
    // The limit of 20 ends the loop for a box that never leaves kOpening; the tick count below
    // then fails instead of the test hanging.
    while (box->state == SceneClassBox::kOpening && ticks < 20) {
        Tick(box);
        ++ticks;
    }
    EXPECT_EQ(ticks, 4) << "fopen has four frames";
    camera.calls.clear();
    box->primarySwitchSingleParam(MsgDraw, 0, 0);
    ASSERT_EQ(camera.calls.size(), 2u);
    // The drawing point is the middle of the 2 x 2 block: the box at cell (4, 6) is drawn at pixel
    // (5 * 16, 7 * 16) = (80, 112). The box itself gets depth 112 + 480 = 592 and its shadow 112.
    EXPECT_EQ(camera.calls[0].x, 5 * 16);
    EXPECT_EQ(camera.calls[0].y, 7 * 16);
    EXPECT_EQ(camera.calls[0].depth, 7 * 16 + 480);
    EXPECT_EQ(SolidImageIndex(*box->sprite, camera.calls[0].sprite), 5);
    EXPECT_EQ(ShadowImageIndex(*box->sprite, camera.calls[1].sprite), 5);
    EXPECT_EQ(camera.calls[1].depth, 7 * 16);
}

TEST_F(FixtureTest, BoxDropFollowsTheRandomGenerator) {
    // The item is entry (PseudoRng() mod 3) of "@item": every entry is reached from some seed.
    std::vector<int> seen;
    for (int seed = 0; seed < 12; ++seed) {
        SceneFixture fresh(40, 40);
        auto* box = new SceneClassBox(10, 10, 0, 0, "tbox.act");
        fresh.scene->StoreAndInitializeObject(box);
        FakeMember actor(2);
        box->primarySwitchSingleParam(MsgInteract, actor.id, 0);
        // Three ticks stop one short of the four that opening takes, so the drop is made by the
        // single tick after the seed is set.
        for (int tick = 0; tick < 3; ++tick) {
            box->primarySwitchSingleParam(MsgTick, 0, 0);
        }
        // Seeding twice with the same number lets the test draw the value first and the box draw
        // it again. This works only while the item choice is the first use of PseudoRng in that
        // tick; a draw added before it would break the prediction.
        SetRngSeed(seed);
        int expected = PseudoRng() % 3;
        SetRngSeed(seed);
        box->primarySwitchSingleParam(MsgTick, 0, 0);
        ASSERT_EQ(fresh.scene->Of(MsgStoreObject).size(), 1u);
        const auto* item = reinterpret_cast<SceneClassItem*>(fresh.scene->Of(MsgStoreObject)[0].p1);
        EXPECT_EQ(item->itemNumber, (std::vector<int>{7, 11, 17})[static_cast<size_t>(expected)]);
        seen.push_back(item->itemNumber);
    }
    // unique removes only neighbouring duplicates, so the twelve numbers must be sorted first;
    // three left over mean that all entries came up.
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(FixtureTest, ButtonStaysDownUntilEverybodyHasLeft) {
    auto* button = Put(new SceneClassButton(10, 10, 0, kFlag, "tbutton.act"));
    EXPECT_EQ(Block(10, 10), kCollisionFree) << "a button takes no cells";
    Tick(button, 3);
    EXPECT_EQ(button->state, SceneClassButton::kUp);

    // a fills the top row, cells (10, 10) and (11, 10), and b only cell (11, 11); (10, 11) stays
    // empty. When a leaves, one occupied corner must be enough to hold the button down, so the
    // button has to look beyond its first cell.
    FakeMember a(2);
    FakeMember b(2);
    f.scene->SetCollisionValueInRectangularRegion(10, 10, 2, 1, static_cast<short>(a.id)); // the top row
    f.scene->SetCollisionValueInRectangularRegion(11, 11, 1, 1, static_cast<short>(b.id));
    // The first tick with somebody on the button writes the flag and plays 46, before the plate
    // has reached the bottom; two bodies still give one sound.
    Tick(button);
    EXPECT_EQ(button->state, SceneClassButton::kGoingDown);
    EXPECT_EQ(GameFlags[kFlag], 1);
    EXPECT_EQ(SoundsPlayed(*f.scene), (std::vector<long long>{46}));
    Tick(button, 3);
    EXPECT_EQ(button->state, SceneClassButton::kDown) << "fopen has three frames";

    f.scene->SetCollisionValueInRectangularRegion(10, 10, 2, 1, kCollisionFree); // a leaves, b stays
    Tick(button, 5);
    EXPECT_EQ(button->state, SceneClassButton::kDown);
    EXPECT_EQ(GameFlags[kFlag], 1);

    f.scene->SetCollisionValueInRectangularRegion(11, 11, 1, 1, kCollisionWall); // negative: nobody
    Tick(button);
    EXPECT_EQ(button->state, SceneClassButton::kComingUp);
    EXPECT_EQ(button->counter, 2) << "the open action runs backwards from its last frame";
    EXPECT_EQ(GameFlags[kFlag], 0);
    EXPECT_EQ(SoundsPlayed(*f.scene), (std::vector<long long>{46, 47}));
    // The counter starts at 2, the last of three frames, so coming up takes two ticks where going
    // down took three.
    Tick(button, 2);
    EXPECT_EQ(button->state, SceneClassButton::kUp);
    EXPECT_STREQ(button->sprite->Actions()[button->actionIndex].name.c_str(), "fstand");

    camera.calls.clear();
    button->primarySwitchSingleParam(MsgDraw, 0, 0);
    ASSERT_EQ(camera.calls.size(), 2u);
    EXPECT_EQ(camera.calls[0].depth, 11 * 16) << "a plate lies under the characters";
    EXPECT_EQ(camera.calls[1].depth, -11 * 16);
}

// A sprite that lacks a sound shows up as a 0 in the list, not as a shorter list: "tdoor1.act" has
// one for the press only, "tplain.act" none.
TEST_F(FixtureTest, SoundsMissingFromAShortSfxActionPlayNothing) {
    struct Case {
        const char* sprite;
        std::vector<long long> sounds; // pressed, then released
    };
    const Case cases[] = {{"tbutton.act", {46, 47}}, {"tdoor1.act", {43, 0}}, {"tplain.act", {0, 0}}};
    for (const Case& c : cases) {
        SceneFixture fresh(40, 40);
        auto* button = new SceneClassButton(10, 10, 0, 0, c.sprite);
        fresh.scene->StoreAndInitializeObject(button);
        fresh.Occupy(10, 10, 5);
        for (int tick = 0; tick < 5; ++tick) {
            button->primarySwitchSingleParam(MsgTick, 0, 0);
        }
        fresh.scene->SetCollisionValueInRectangularRegion(10, 10, 2, 2, kCollisionFree);
        button->primarySwitchSingleParam(MsgTick, 0, 0);
        EXPECT_EQ(SoundsPlayed(*fresh.scene), c.sounds) << c.sprite;
    }
}

TEST_F(FixtureTest, DoorOpensByItsLock) {
    struct Case {
        const char* what;
        int lockKind;
        int keys;       // count of item 30 in store entry 3 (entry 1 holds item 31)
        int memberKind; // the actor's record kind; -1: not in the party
        int magicPoints;
        // expected
        bool opens;
        int keysLeft;
        int magicLeft;
        std::vector<long long> sounds;
    };
    // Lock kind 0 takes one key, kind 1 takes ten magic points from a member of kind 4, and kind 2
    // asks for nothing. The rows with 15, 10 and 9 points mark the limit: 15 leaves 5, 10 leaves
    // 0, and 9 is refused and stays 9. Kind 7 neither opens nor sounds.
    const Case cases[] = {
        {"unlocked", 2, 0, 0, 0, true, 0, 0, {43}},
        {"key", 0, 2, 0, 0, true, 1, 0, {43, 44}},
        {"no key", 0, 0, 0, 0, false, 0, 0, {44}},
        {"seal, kind 4 with 15", 1, 0, 4, 15, true, 0, 5, {43, 44}},
        {"seal, kind 4 with 10", 1, 0, 4, 10, true, 0, 0, {43, 44}},
        {"seal, kind 4 with 9", 1, 0, 4, 9, false, 0, 9, {44}},
        {"seal, kind 3", 1, 0, 3, 50, false, 0, 50, {44}},
        {"seal, not a member", 1, 0, -1, 50, false, 0, 50, {44}},
        {"lock kind 7", 7, 1, 4, 50, false, 1, 50, {}},
    };
    static int32_t stats[24];
    // The door reaches a member's magic points through this hook. It returns the address of the
    // third 32-bit number, so stats[2] is what the door reads and lowers, and a plain array is
    // enough for the test.
    MagicPointsOfStats = [](NumericalCharacterStats* s) { return reinterpret_cast<int32_t*>(s) + 2; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneFixture fresh(40, 40);
        GameFlags[0] = 1;
        // ItemInventory is global, so entries left by the previous row would change which one is
        // found first.
        for (InventoryItem& entry : ItemInventory) {
            entry = InventoryItem{};
        }
        // Entry 1 comes first but holds another item, and entry 5 holds a second stack of item 30
        // when there are keys. A door that took from the first filled entry, or from the last
        // matching one, would change a count it must leave alone.
        ItemInventory[1].field[kEntryCount] = 4;
        ItemInventory[1].field[kEntryItem] = 31;
        ItemInventory[3].field[kEntryCount] = c.keys;
        ItemInventory[3].field[kEntryItem] = 30;
        ItemInventory[5].field[kEntryCount] = c.keys > 0 ? 1 : 0;
        ItemInventory[5].field[kEntryItem] = 30;
        auto* door = new SceneClassDoor(20, 20, c.lockKind, kFlag, "tdoor.act");
        fresh.scene->StoreAndInitializeObject(door);
        const int id = fresh.scene->GetCollisionMapValueAtCoordindate(20, 20);
        ASSERT_GE(id, 0);
        EXPECT_EQ(ObjectList[id].flags, 0x40u);
        auto* actor = new FakeMember(2);
        fresh.scene->StoreAndInitializeObject(actor);
        actor->UpdateObjectOnGrid(26 * 16, 26 * 16); // right of the door and below it
        stats[2] = c.magicPoints;
        if (c.memberKind >= 0) {
            CharacterRecord* record = AddToParty(actor, c.memberKind);
            record->stats = reinterpret_cast<NumericalCharacterStats*>(stats);
        }
        door->primarySwitchSingleParam(MsgInteract, actor->id, 0);
        for (int tick = 0; tick < 5; ++tick) {
            door->primarySwitchSingleParam(MsgTick, 0, 0);
        }
        EXPECT_EQ(door->state, c.opens ? SceneClassDoor::kOpen : SceneClassDoor::kShut);
        EXPECT_EQ(GameFlags[kFlag], c.opens ? 1 : 0);
        const int cells = fresh.scene->GetCollisionMapValueAtCoordindate(21, 21);
        EXPECT_EQ(cells, c.opens ? kCollisionFree : id);
        EXPECT_EQ(ItemInventory[3].field[kEntryCount], c.keysLeft) << "keys are taken from the first entry";
        EXPECT_EQ(ItemInventory[5].field[kEntryCount], c.keys > 0 ? 1 : 0);
        EXPECT_EQ(ItemInventory[1].field[kEntryCount], 4);
        EXPECT_EQ(stats[2], c.magicLeft);
        EXPECT_EQ(SoundsPlayed(*fresh.scene), c.sounds);
        EXPECT_EQ(fresh.scene->Of(MsgCollisionChanged).size(), c.opens ? 1u : 0u);
        const bool faced = c.opens && c.lockKind == 1;
        EXPECT_EQ(actor->Count(MsgFace), faced ? 1 : 0);
        for (const Message& m : actor->received) {
            if (m.code == MsgFace) {
                EXPECT_EQ(m.p1, 3) << "toward (-1, -1): the door lies left of and above it";
            }
        }
        // Using it again takes nothing more.
        door->primarySwitchSingleParam(MsgInteract, actor->id, 0);
        EXPECT_EQ(ItemInventory[3].field[kEntryCount], c.keysLeft);
        EXPECT_EQ(stats[2], c.magicLeft);
        // The reference lets the loop clear the slot itself, so the next row starts with an empty
        // party and no record is deleted twice.
        for (CharacterRecord*& record : TeamCharacterList) {
            delete record;
            record = nullptr;
        }
    }
    // The hook is global; later tests must not go on reading through this one's function.
    MagicPointsOfStats = nullptr;
}

TEST_F(FixtureTest, OpenedDoorComesBackOpenAndLetsSightThrough) {
    // The loop marks blocks (10, 10), (11, 10), (10, 11) and (11, 11) as stopping sight. A sight
    // block is two cells wide, so the door's cells 20 and 21 fall in block 20 / 2 = 10, and only
    // (10, 10) may be opened.
    for (int sight = 0; sight < 4; ++sight) {
        f.scene->SetSightAt(20 / 2 + sight % 2, 20 / 2 + sight / 2, 1);
    }
    GameFlags[kFlag] = 1;
    auto* door = Put(new SceneClassDoor(20, 20, 2, kFlag, "tdoor.act"));
    EXPECT_EQ(door->state, SceneClassDoor::kOpen);
    EXPECT_STREQ(door->sprite->Actions()[door->actionIndex].name.c_str(), "fopened");
    EXPECT_EQ(Block(20, 20), kCollisionFree);
    EXPECT_EQ(f.scene->SightAt(10, 10), 0);
    EXPECT_EQ(f.scene->SightAt(11, 11), 1) << "only the blocks of its own cells";

    // Flag 0 (1 throughout the game) is no flag: the door starts shut.
    auto* plain = Put(new SceneClassDoor(30, 30, 2, 0, "tdoor.act"));
    EXPECT_EQ(plain->state, SceneClassDoor::kShut);
}

TEST_F(FixtureTest, SwitchTogglesOrResetsAfterItsTime) {
    auto* lever = Put(new SceneClassSwitch(8, 8, 0, kFlag, "tswitch.act", 0));
    const int id = Block(8, 8);
    ASSERT_GE(id, 0);
    EXPECT_EQ(ObjectList[id].flags, 0x30u);
    lever->primarySwitchSingleParam(MsgInteract, 0, 0);
    EXPECT_EQ(lever->state, SceneClassSwitch::kTurningOn);
    // The flag changes as soon as the lever is used, not when it has finished turning.
    EXPECT_EQ(GameFlags[kFlag], 1);
    Tick(lever, 3);
    EXPECT_EQ(lever->state, SceneClassSwitch::kOn);
    Tick(lever, 500);
    EXPECT_EQ(lever->state, SceneClassSwitch::kOn) << "without a reset time it stays on";
    lever->primarySwitchSingleParam(MsgInteract, 0, 0);
    EXPECT_EQ(lever->state, SceneClassSwitch::kTurningOff);
    EXPECT_EQ(lever->counter, 2);
    EXPECT_EQ(GameFlags[kFlag], 0);
    Tick(lever, 2);
    EXPECT_EQ(lever->state, SceneClassSwitch::kOff);
    EXPECT_EQ(SoundsPlayed(*f.scene), (std::vector<long long>{45, 45}));
    EXPECT_EQ(Block(8, 8), id) << "a lever always blocks";

    GameFlags[kFlag + 1] = 0;
    auto* timed = Put(new SceneClassSwitch(12, 8, 0, kFlag + 1, "tswitch.act", 100));
    timed->primarySwitchSingleParam(MsgInteract, 0, 0);
    Tick(timed, 3);
    ASSERT_EQ(timed->state, SceneClassSwitch::kOn);
    const int action = timed->actionIndex;
    timed->primarySwitchSingleParam(MsgInteract, 0, 0);
    EXPECT_EQ(timed->state, SceneClassSwitch::kOn) << "using it while on only plays its sound";
    EXPECT_EQ(timed->actionIndex, action);
    EXPECT_EQ(GameFlags[kFlag + 1], 1);
    // The lever is still on after 100 ticks in the on state and starts turning off with the 101st,
    // so the count has to exceed the reset time, not just reach it.
    Tick(timed, 100);
    EXPECT_EQ(timed->state, SceneClassSwitch::kOn);
    Tick(timed);
    EXPECT_EQ(timed->state, SceneClassSwitch::kTurningOff) << "100 frames after it finished turning on";
    EXPECT_EQ(GameFlags[kFlag + 1], 0);
    EXPECT_EQ(timed->counter, 2) << "the opened action has two frames and runs backwards";
    Tick(timed, 2);
    EXPECT_EQ(timed->state, SceneClassSwitch::kOff);

    GameFlags[kFlag + 2] = 1;
    auto* on = Put(new SceneClassSwitch(16, 8, 0, kFlag + 2, "tswitch.act", 0));
    EXPECT_EQ(on->state, SceneClassSwitch::kOn) << "a set flag builds the lever on";
    EXPECT_STREQ(on->sprite->Actions()[on->actionIndex].name.c_str(), "fopened");
}

} // namespace
