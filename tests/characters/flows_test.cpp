// Longer flows through several messages and actions: the guard stance held and released, named
// animations, quick-use magic slots, talking, placing on a crowded spot and the transport creature.
#include <gtest/gtest.h>

#include "character_fixture.h"
#include "characters/character_records.h"
#include "core/session_globals.h"
#include "scene/object_list.h"
#include "scene/party_inventory.h"

namespace {

// Free floor runs from x 1 to 12 and y 1 to 8, enough for 24 characters of two by two squares side
// by side.
const std::vector<std::string> kRoom = {
    "##############", "#............#", "#............#", "#............#", "#............#",
    "#............#", "#............#", "#............#", "#............#", "##############",
};

TEST(Flows, TheGuardStanceRisesHoldsWhileTheButtonIsDownAndLowers) {
    CharacterWorld world(kRoom);
    world.WriteSprite("hero", StandardSprite());
    SceneClassUser* hero = world.Add(4, 4, "hero.act", 0x2);
    SetStack(*hero, {});
    // Set before the message and kept through the six ticks, since the stance looks at this global
    // on its ticks and lowers when the button is up.
    MouseButtonClick = 0x22;
    hero->primarySwitchSingleParam(MsgGuard, 0, 0);
    const int guard1 = hero->actionIndex[kSlotGuard1];
    std::vector<int> modes;
    // Two ticks raise the guard and four more show that it holds without a time limit.
    for (int i = 0; i < 6; ++i) {
        hero->primarySwitchSingleParam(MsgTick, 0, 0);
        modes.push_back(hero->mode);
    }
    // Two frames of "guard1", then the stance holds on its last frame.
    EXPECT_EQ(modes,
              (std::vector<int>{kModeNormal, kModeGuard, kModeGuard, kModeGuard, kModeGuard, kModeGuard}));
    EXPECT_GE(guard1, 0);
    MouseButtonClick = 0x00; // the button is up: the stance ends by itself
    hero->primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(hero->mode, kModeNormal);
    // Leaving the stance takes effect in the tick that sees the button up, while "guard2" still
    // has to play. The last number is its next frame: 0 after this tick, 1 after the following
    // one, then the stack is empty.
    EXPECT_EQ(StackOf(*hero), (std::vector<long long>{32042, 4, 0}));
    hero->primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(StackOf(*hero), (std::vector<long long>{32042, 4, 1})) << "the second frame of guard2 follows";
    hero->primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_TRUE(StackOf(*hero).empty()) << "guard2 played to its end";
    // The stack is empty at this point, so anything found on it afterwards would come from the
    // refused order.
    world.scene->state = 1;
    hero->primarySwitchSingleParam(MsgGuard, 0, 0);
    EXPECT_TRUE(StackOf(*hero).empty()) << "no guard in a scene of kind 1";
}

TEST(Flows, ANamedAnimationPlaysFromItsLastFrameToItsFirst) {
    CharacterWorld world(kRoom);
    world.WriteSprite("hero", StandardSprite());
    SceneClassUser* hero = world.Add(4, 4, "hero.act", 0x2);
    SetStack(*hero, {});
    // The name travels as a pointer to its characters; a string literal lives long enough for
    // that.
    hero->primarySwitchSingleParam(MsgPlayAction, AsParam("catt1-2"), 0);
    std::vector<const ImageVectorWithHeader*> shown;
    for (int i = 0; i < 3; ++i) {
        hero->primarySwitchSingleParam(MsgTick, 0, 0);
        shown.push_back(hero->image);
    }
    // Frames 2, 1, 0 of "catt1-2" are images 24, 23, 22 of the block of the current direction.
    std::vector<const ImageVectorWithHeader*> expected;
    // The expected images are taken from the character itself. This works only after the playing,
    // because the played slot then still refers to "catt1-2", and only while the direction is
    // unchanged.
    for (int frame : {2, 1, 0}) {
        hero->SetSpriteFrames(kSlotPlayed, static_cast<unsigned>(frame));
        expected.push_back(hero->image);
    }
    EXPECT_EQ(shown, expected);
    // Guards against a comparison that would pass because one same image was shown throughout.
    EXPECT_NE(shown[0], shown[2]);
    hero->primarySwitchSingleParam(MsgPlayAction, AsParam("no-such-action"), 0);
    EXPECT_TRUE(StackOf(*hero).empty());
}

TEST(Flows, AQuickUseSlotUsesAStoreItemUntilNoneIsLeft) {
    CharacterWorld world(kRoom);
    SceneClassUser* rick = world.Add(4, 4, "rick", 0x82);
    CharacterRecord* record = GetCharacterObject(rick);
    ASSERT_NE(record, nullptr);
    // Quick-use slot 1 reads entry 41 of the record. field[1] holds just an item number, and the
    // stock is counted in the party store.
    record->items[41] = InventoryItem{};
    record->items[41].field[1] = 60; // a reference to the potion, not the potion itself
    ItemInventory[3].field[kEntryCount] = 1;
    ItemInventory[3].field[kEntryItem] = 60;
    rick->stats.HitPoints = 10;
    rick->primarySwitchSingleParam(MsgUseSkillSlot, 1, 0);
    EXPECT_EQ(rick->stats.HitPoints, rick->stats.MaxHitPoints);
    EXPECT_EQ(ItemInventory[3].field[kEntryCount], 0);
    // The use that empties the stock leaves the reference in place; it is the next attempt,
    // finding no potion, that clears it.
    rick->primarySwitchSingleParam(MsgUseSkillSlot, 1, 0);
    EXPECT_EQ(record->items[41].field[1], 0) << "nothing left to use: the reference is cleared";
    // Has no expectation of its own: an unknown slot just has to be survived.
    rick->primarySwitchSingleParam(MsgUseSkillSlot, 7, 0); // no such magic slot
}

TEST(Flows, ATalkRequestStartsTheAnsweringCharactersScriptOnce) {
    CharacterWorld world(kRoom);
    world.WriteSprite("hero", StandardSprite());
    SceneClassUser* hero = world.Add(4, 4, "hero.act", 0x2);
    SceneClassUser* villager = world.Add(4, 6, "hero.act", 0x20, 7);
    // The same message code has two meanings. Sent to a character it orders a walk to the object
    // p1 with talk value p2; received by the scene it starts script p1 with the talker p2.
    hero->primarySwitchSingleParam(MsgStartDialogue, villager->objectId, 5);
    // Forty ticks cover the approach, the request to the villager and the villager's answer to the
    // scene.
    world.Tick(40);
    int started = 0;
    for (const Message& m : world.scene->received) {
        if (m.code == MsgStartDialogue && m.p1 == 7) {
            ++started;
            // The dialogue's talker is the character who came to talk.
            EXPECT_EQ(AsObject(m.p2), static_cast<GameWindowBase*>(hero));
        }
    }
    EXPECT_EQ(started, 1);
    EXPECT_EQ(FrameRelated, 5);
    // The same talk value again starts nothing.
    hero->primarySwitchSingleParam(MsgStartDialogue, villager->objectId, 5);
    // FrameRelated still holds 5 from the first talk, so the equal value is refused. The record is
    // never emptied, so a total that stays at 1 means no second start.
    world.Tick(40);
    started = 0;
    for (const Message& m : world.scene->received) {
        started += m.code == MsgStartDialogue && m.p1 == 7 ? 1 : 0;
    }
    EXPECT_EQ(started, 1);
}

TEST(Flows, PlacingOnAnOccupiedSpotFindsAFreeSquareNearby) {
    CharacterWorld world(kRoom);
    world.WriteSprite("hero", StandardSprite());
    std::vector<SceneClassUser*> crowd;
    for (int i = 0; i < 6; ++i) {
        // The first one takes (6, 4) itself and the other five have to move aside.
        crowd.push_back(world.Add(6, 4, "hero.act", 0x2));
    }
    // Checked after the last one is placed, because an overlap would show as squares of an earlier
    // character that carry a later one's id.
    for (SceneClassUser* c : crowd) {
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                EXPECT_EQ(world.scene->GetCollisionMapValueAtCoordindate(c->cellX + x, c->cellY + y),
                          c->objectId);
            }
        }
        EXPECT_LE(std::abs(c->cellX - 6), 8);
        EXPECT_LE(std::abs(c->cellY - 4), 8);
    }
}

TEST(Flows, ASceneWhereThePartyTravelsAsOneMakesOneTransportCreature) {
    CharacterWorld world(kRoom);
    world.WriteSprite("hero", StandardSprite());
    // Must be set before the first character is added, since placing that character is what brings
    // in the creature.
    world.scene->state = 2;
    const int before = world.scene->Objects().Count();
    world.Add(2, 2, "hero.act", 0x2);
    const int afterFirst = world.scene->Objects().Count();
    world.Add(6, 6, "hero.act", 0x2);
    EXPECT_EQ(afterFirst, before + 2) << "the character and the creature";
    EXPECT_EQ(world.scene->Objects().Count(), afterFirst + 1) << "a second one is not made";
    int transports = 0;
    for (int id = 0; id < kObjectListSize; ++id) {
        // Flags are looked at only for entries that hold an object; the world's constructor resets
        // the list, so creatures of earlier tests do not count.
        transports +=
            ObjectList[id].object != nullptr && (ObjectList[id].flags & kFlagTransport) != 0 ? 1 : 0;
    }
    EXPECT_EQ(transports, 1);
}

} // namespace
