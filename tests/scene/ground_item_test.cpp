/*
 * Follows an item on the ground through its life: it lands near the cell asked for, falls, lies,
 * blinks and is deleted, or is picked up on the way. An item takes a free 2 x 2 block of the
 * collision map under its object id and gives it back as soon as it starts to vanish. Deletion is
 * carried out by the scene, so the tests that check it tick the scene and not just the item. The
 * landing place is random, which is why positions are read from the item rather than assumed.
 */
#include "scene/scene_class_item.h"

#include <gtest/gtest.h>

#include "core/item_table.h"
#include "core/pseudo_rng.h"
#include "files/memory_stream.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene_fixture.h"

namespace {

class GroundItemTest : public testing::Test {
protected:
    // A fixed seed makes the landing places the same in each run.
    GroundItemTest() : f(40, 40) { SetRngSeed(5); }

    // The scene takes the item over and deletes it after it has vanished, so the pointer must not
    // be followed past that.
    SceneClassItem* Drop(int x, int y, unsigned short lifetime) {
        auto* item = new SceneClassItem(x, y, 7, lifetime);
        f.scene->StoreAndInitializeObject(item);
        return item;
    }
    int IdOf(const SceneClassItem* item) const {
        return f.scene->GetCollisionMapValueAtCoordindate(item->cellX, item->cellY);
    }
    // Ticks the item until its state changes; returns the ticks taken.
    static int TicksInState(SceneClassItem* item) {
        const int state = item->state;
        int ticks = 0;
        // The limit lies above 65535, the longest lifetime, so it stops only an item that is
        // stuck.
        while (item->state == state && ticks < 70000) {
            item->primarySwitchSingleParam(MsgTick, 0, 0);
            ++ticks;
        }
        return ticks;
    }

    SceneFixture f;
};

TEST_F(GroundItemTest, LandsOnAFreeBlockNearItsCell) {
    // Items from earlier seeds are never ticked and keep their cells, so the free space shrinks
    // with each round.
    for (int seed = 0; seed < 50; ++seed) {
        SetRngSeed(seed);
        SceneClassItem* item = Drop(20, 20, 100);
        const int id = IdOf(item);
        ASSERT_GE(id, 0);
        EXPECT_EQ(ObjectList[id].object, item);
        EXPECT_EQ(ObjectList[id].flags, 0x30u);
        for (int cell = 0; cell < 4; ++cell) {
            EXPECT_EQ(
                f.scene->GetCollisionMapValueAtCoordindate(item->cellX + cell % 2, item->cellY + cell / 2),
                id);
        }
        // The first pass spreads over at most 16 cells each way.
        EXPECT_LE(std::abs(item->cellX - 20), 16);
        EXPECT_LE(std::abs(item->cellY - 20), 16);
    }
}

TEST_F(GroundItemTest, NeverLandsOnAnotherItem) {
    std::vector<SceneClassItem*> items;
    for (int i = 0; i < 30; ++i) {
        items.push_back(Drop(10, 10, 100));
    }
    // The check waits until all 30 are down, because a later item that took an earlier one's cells
    // would have overwritten its id.
    for (SceneClassItem* item : items) {
        ASSERT_EQ(ObjectList[IdOf(item)].object, item) << "each item still holds its own four cells";
        EXPECT_EQ(f.scene->GetCollisionMapValueAtCoordindate(item->cellX + 1, item->cellY + 1), IdOf(item));
    }
}

TEST_F(GroundItemTest, NoFreePlaceDeletesTheItem) {
    // The item needs 2 x 2 free cells, and a 3 x 3 map has a single cell inside its border.
    SceneFixture walls(3, 3); // a border only
    auto* item = new SceneClassItem(1, 1, 7, 100);
    const int index = walls.scene->StoreAndInitializeObject(item);
    walls.scene->primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(walls.scene->Objects().At(index), nullptr);
}

TEST_F(GroundItemTest, FallsLiesForItsLifetimeAndBlinksAway) {
    for (unsigned short lifetime : {1, 100, 10000, 65535}) {
        SceneClassItem* item = Drop(20, 20, lifetime);
        const int x = item->cellX;
        const int y = item->cellY;
        EXPECT_EQ(TicksInState(item), 17);
        EXPECT_EQ(item->state, SceneClassItem::kLying);
        EXPECT_EQ(TicksInState(item), lifetime);
        EXPECT_EQ(item->state, SceneClassItem::kVanishing);
        EXPECT_EQ(f.scene->GetCollisionMapValueAtCoordindate(x, y), kCollisionFree);
        EXPECT_EQ(f.scene->GetCollisionMapValueAtCoordindate(x + 1, y + 1), kCollisionFree);
        for (int tick = 0; tick < 16; ++tick) {
            item->primarySwitchSingleParam(MsgTick, 0, 0);
        }
        // The position in the list is looked up while the item still exists. After these 16 ticks
        // the 17th only asks for the deletion, and the scene removes the item in its following
        // tick.
        const int index = [&] {
            for (int i = 0; i < f.scene->Objects().Count(); ++i) {
                if (f.scene->Objects().At(i) == item) {
                    return i;
                }
            }
            return -1;
        }();
        f.scene->primarySwitchSingleParam(MsgTick, 0, 0); // the 17th tick asks for the deletion
        EXPECT_EQ(f.scene->Objects().At(index), item);
        f.scene->primarySwitchSingleParam(MsgTick, 0, 0);
        EXPECT_EQ(f.scene->Objects().At(index), nullptr) << "lifetime " << lifetime;
    }
}

TEST_F(GroundItemTest, PickedUpByAnActor) {
    SceneClassItem* item = Drop(20, 20, 100);
    FakeCharacter actor(0x80);
    const int x = item->cellX;
    const int y = item->cellY;
    // No tick has run, so this also shows that a falling item can be taken and goes straight to
    // kVanishing.
    item->primarySwitchSingleParam(MsgInteract, actor.id, 0);
    ASSERT_EQ(actor.received.size(), 1u);
    EXPECT_EQ(actor.received[0].code, MsgGiveItem);
    EXPECT_EQ(actor.received[0].p1, 7);
    EXPECT_EQ(item->state, SceneClassItem::kVanishing);
    EXPECT_EQ(f.scene->GetCollisionMapValueAtCoordindate(x, y), kCollisionFree)
        << "its cells are free at once";
    item->primarySwitchSingleParam(MsgInteract, actor.id, 0);
    EXPECT_EQ(actor.received.size(), 1u) << "a vanishing item cannot be taken twice";
}

TEST_F(GroundItemTest, InteractWithoutAnActorDoesNothing) {
    SceneClassItem* item = Drop(20, 20, 100);
    for (long long id : {-1LL, 40000LL, 12345LL}) {
        item->primarySwitchSingleParam(MsgInteract, id, 0);
        EXPECT_EQ(item->state, SceneClassItem::kFalling);
    }
}

TEST_F(GroundItemTest, DrawsFallingThenBlinkingTranslucent) {
    SceneClassItem* item = Drop(20, 20, 100);
    FakeCharacter actor(0x80);
    int marker = 0;
    item->image = reinterpret_cast<ImageVectorWithHeader*>(&marker);
    // Camera at (16, 16): window pixel = map pixel - 16.
    const int left = (item->cellX + 1) * 16 - 16;
    const int top = item->cellY * 16 - 16;
    const int depth = item->cellY * 16 + 496;
    struct Expected {
        int ticksBefore;
        bool pickUp;
        bool drawn;
        int y;
        int depth;
    };
    // ticksBefore adds up over the rows: 5 and 15 ticks bring the counter to 20. Picking up sets
    // it back to 16, and two steps of 8 give 24 and 32. The image is 5 pixels lower at counter 5
    // and rests 16 lower.
    const Expected frames[] = {
        {0, false, true, top, depth},       // counter 0
        {5, false, true, top + 5, depth},   // counter 5: falling
        {15, false, true, top + 16, depth}, // counter 20: lying
        {0, true, true, top + 16, -depth},  // picked up: counter 16, translucent
        {8, false, false, 0, 0},            // counter 24: the blink is off
        {8, false, true, top + 16, -depth}, // counter 32: on again
    };
    for (const Expected& e : frames) {
        for (int i = 0; i < e.ticksBefore; ++i) {
            item->primarySwitchSingleParam(MsgTick, 0, 0);
        }
        if (e.pickUp) {
            item->primarySwitchSingleParam(MsgInteract, actor.id, 0);
        }
        f.window.calls.clear();
        item->primarySwitchSingleParam(MsgDraw, 0, 0);
        ASSERT_EQ(f.window.calls.size(), e.drawn ? 1u : 0u) << "counter " << item->counter;
        if (e.drawn) {
            EXPECT_EQ(f.window.calls[0].x, left);
            EXPECT_EQ(f.window.calls[0].y, e.y) << "counter " << item->counter;
            EXPECT_EQ(f.window.calls[0].depth, e.depth);
            EXPECT_EQ(f.window.calls[0].source, &marker);
        }
    }
}

TEST_F(GroundItemTest, PointingShowsTheNameInTheSidebar) {
    const std::string list = "7 0000000000000000000 1 \"Rope\" \"\" \"\" 999\n";
    UnpackedFileMemory stream(std::vector<uint8_t>(list.begin(), list.end()));
    ReadItemList(&stream, "item00.txt");
    BuildItemTable(nullptr);
    SceneClassItem* item = Drop(20, 20, 3);
    item->primarySwitchSingleParam(MsgPointerOver, 0, 0);
    ASSERT_EQ(f.owner.Of(MsgRefreshWindow).size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(f.owner.Of(MsgRefreshWindow)[0].p1), "Rope");
    EXPECT_EQ(f.owner.Of(MsgRefreshWindow)[0].p2, 1);
    // The table is global, so it is emptied for the tests that follow.
    ItemStruct12k.reset();
}

TEST_F(GroundItemTest, LandingPlaysItsSoundInItsScene) {
    // A RecordingOwner serves as the scene so that the messages the item sends to its scene can be
    // read. Its interior has to be made floor by hand, since a new grid is all wall and the item
    // would find no place.
    RecordingOwner scene;
    scene.InitializeGridMaps(20, 20);
    for (int y = 1; y < 19; ++y) {
        for (int x = 1; x < 19; ++x) {
            scene.SetCellAttribute(x, y, 0);
        }
    }
    scene.mapPixelWidth = 320;
    scene.mapPixelHeight = 320;
    auto* item = new SceneClassItem(8, 8, 7, 3);
    scene.StoreAndInitializeObject(item);
    // The sound and the registration for drawing come with the storing itself; no tick has run
    // yet.
    ASSERT_EQ(scene.Of(MsgPlaySound).size(), 1u);
    EXPECT_EQ(scene.Of(MsgPlaySound)[0].p1, 60);
    EXPECT_EQ(scene.Of(MsgPlaySound)[0].p2, reinterpret_cast<long long>(item));
    ASSERT_EQ(scene.Of(MsgRegisterDrawable).size(), 1u);
    EXPECT_EQ(scene.Of(MsgRegisterDrawable)[0].p2, 0) << "drawn from its bucket";
}

} // namespace
