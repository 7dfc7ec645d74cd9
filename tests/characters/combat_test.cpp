// Combat: striking to death with the hit roll from a known seed, experience, corpses and drops, combos,
// the guard stance, the party joining a fight, and a fallen party member.
#include <gtest/gtest.h>

#include "character_fixture.h"
#include "characters/character_records.h"
#include "core/pseudo_rng.h"
#include "core/session_globals.h"
#include "graphics/core_act.h"
#include "scene/object_list.h"
#include "scene/scene_class_item.h"

namespace {

// The arena is 16 by 10 squares with a wall around it, so the free floor is x 1 to 14 and y 1 to
// 8. A character covers two by two squares counted from cellX and cellY, which leaves x 1 to 13
// and y 1 to 7 as places to stand.
const std::vector<std::string> kArena = {
    "################", "#..............#", "#..............#", "#..............#", "#..............#",
    "#..............#", "#..............#", "#..............#", "#..............#", "################",
};

// Builds on the standard sprite and sets the keywords for the foe's hit points and reward. Recipes
// with different hit points need different sprite names, so the tests pass the result to
// WriteUniqueSprite; under a shared name the cached descriptor would bring back the earlier
// points.
SpriteRecipe FoeSprite(int hp) {
    SpriteRecipe recipe = StandardSprite();
    recipe.keywords["@hp"] = {hp};
    recipe.keywords["@addexp"] = {50};
    recipe.keywords["@eye"] = {30};
    recipe.keywords["@item"] = {60, 60};
    recipe.keywords["@sfx"] = {11, 12, 13, 14};
    return recipe;
}

// Returns the first item among the scene's objects, or null if there is none, which the tests also
// use as proof that nothing was dropped.
SceneClassItem* DroppedItem(const CharacterWorld& world) {
    for (int i = 0; i < world.scene->Objects().Count(); ++i) {
        if (auto* item = dynamic_cast<SceneClassItem*>(world.scene->Objects().At(i))) {
            return item;
        }
    }
    return nullptr;
}

TEST(Combat, AnAttackOrderWalksStrikesAndKillsWithExperienceAndADrop) {
    for (const int seed : {3, 7, 11}) {
        SCOPED_TRACE(seed);
        CharacterWorld world(kArena);
        world.WriteSprite("rick1b", StandardSprite());
        const std::string foeName = world.WriteUniqueSprite(FoeSprite(10));
        SceneClassUser* rick = world.Add(2, 2, "rick", 0x82);
        SceneClassUser* foe = world.Add(10, 6, foeName.c_str(), 0x1 | kFlagDropsItem);
        ASSERT_EQ(foe->stats.HitPoints, 10);
        rick->stats.Power = 30;
        rick->stats.Speed = 150; // with the foe's ToHit 0 a blow lands when the roll is below 150
        // Seeding comes after both characters are added, so draws made during the set-up cannot
        // shift the hit rolls. Rolls run from 0 to 599, so a threshold of 150 lets about one blow
        // in four land.
        SetRngSeed(seed);
        rick->primarySwitchSingleParam(MsgAttack, foe->objectId, 0);
        int tick = 0;
        // Stops in the tick that makes the foe a corpse, because the corpse's time is counted from
        // that moment below. The bound of 600 leaves room for the walk and a run of misses.
        for (; tick < 600 && foe->mode != kModeCorpseDropping; ++tick) {
            world.Tick();
        }
        ASSERT_EQ(foe->mode, kModeCorpseDropping) << "dead within " << tick << " ticks";
        // Bodies are two squares wide, so a distance of 2 means they touch: an attacker at x 8
        // covers 8 and 9, next to a foe at x 10.
        EXPECT_LE(std::abs(rick->cellX - foe->cellX), 2);
        EXPECT_LE(std::abs(rick->cellY - foe->cellY), 2);
        // One blow of 30 or more against 10 hit points: 10 x 50 / 10 + 1.
        EXPECT_EQ(rick->stats.Experience, 51);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                EXPECT_NE(world.scene->GetCollisionMapValueAtCoordindate(foe->cellX + x, foe->cellY + y),
                          foe->objectId)
                    << "a corpse holds no cell";
            }
        }
        const SceneClassItem* item = DroppedItem(world);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->itemNumber, 60);
        EXPECT_EQ(item->lifetime, 0x8C0);
        // The count runs over the whole life of the scene, so the corpse's removal is measured as
        // a difference. After 321 further ticks it is unchanged, and within the next two it rises
        // by one. The foe is not read after that.
        const int deletesBefore = world.scene->CountOf(MsgDeleteObject);
        world.Tick(321);
        EXPECT_EQ(world.scene->CountOf(MsgDeleteObject), deletesBefore);
        world.Tick(2);
        EXPECT_EQ(world.scene->CountOf(MsgDeleteObject), deletesBefore + 1)
            << "the corpse goes after 321 ticks";
    }
}

TEST(Combat, AMissedOrBlockedBlowLeavesTheHitPoints) {
    // attackerAhead turns the hero, not the foe: the foe stays below at (6, 6), and the hero looks
    // towards it with direction 0 or away from it with 4.
    struct Case {
        const char* what;
        bool guarding;
        bool attackerAhead;
        int hpAfter;
    };
    const Case cases[] = {
        {"guard facing the attacker", true, true, 40},
        {"guard with the attacker behind", true, false, 30},
        {"no guard", false, true, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterWorld world(kArena);
        world.WriteSprite("hero", StandardSprite());
        SceneClassUser* hero = world.Add(6, 4, "hero.act", 0x2);
        SceneClassUser* foe = world.Add(6, 6, "hero.act", 0x1);
        hero->stats.HitPoints = hero->stats.MaxHitPoints = 40;
        hero->direction = c.attackerAhead ? 0 : 4;
        if (c.guarding) {
            hero->mode = kModeGuard;
            // The stance ends by itself on a tick with the button up, so the button must be down
            // for the guard to count.
            MouseButtonClick = 0x02;
        }
        // Puts the damage action on the stack directly, as amount and attacker id, so no hit roll
        // takes part and only the guard decides between 40 and 30.
        SetStack(*hero, {32021, 10, foe->objectId});
        hero->primarySwitchSingleParam(MsgTick, 0, 0);
        // The button state is global; left down, it would carry over into the next case.
        MouseButtonClick = 0;
        EXPECT_EQ(hero->stats.HitPoints, c.hpAfter);
    }
}

TEST(Combat, AComboPlaysItsHalvesFromTheLastFrameAndLandsBetweenThem) {
    CharacterWorld world(kArena);
    world.WriteSprite("rick1b", StandardSprite());
    const std::string foeName = world.WriteUniqueSprite(FoeSprite(500));
    SceneClassUser* rick = world.Add(4, 4, "rick", 0x82);
    SceneClassUser* foe = world.Add(4, 6, foeName.c_str(), 0x1);
    rick->stats.ComboLevel = 40; // above every roll of 0 .. 19
    // Ticks go to one character at a time in this test, so the foe's own actions cannot disturb
    // the stacks being compared.
    SetStack(*rick, {32010, foe->objectId});
    rick->primarySwitchSingleParam(MsgTick, 0, 0);
    // The combo step goes on top and the strike order stays beneath it, so the attack resumes when
    // the combo is over.
    ASSERT_EQ(StackOf(*rick), (std::vector<long long>{32038, 1, 20, 32010, foe->objectId}));
    rick->primarySwitchSingleParam(MsgTick, 0, 0);
    const long long first = rick->sprite->GetActionIndexByName("catt1-1");
    const long long second = rick->sprite->GetActionIndexByName("catt1-2");
    // Each 32039 takes a frame and an action index. "catt1-1" has two frames and plays 1, 0; then
    // 32013 strikes; then "catt1-2" plays 2, 1, 0, and 32038 is queued again for the next part.
    EXPECT_EQ(StackOf(*rick),
              (std::vector<long long>{32039, 1,      first,  32039, 0, first,  32013,
                                      32039, 2,      second, 32039, 1, second, 32039,
                                      0,     second, 32038,  2,     5, 32010,  foe->objectId}));
    const int hp = foe->stats.HitPoints;
    // With the foe's ToHit of 0 the threshold becomes 600, above the highest roll of 599, so the
    // blow cannot miss.
    rick->stats.Speed = 600;
    rick->primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(rick->actionIndex[kSlotPlayed], first);
    rick->primarySwitchSingleParam(MsgTick, 0, 0);
    rick->primarySwitchSingleParam(MsgTick, 0, 0); // the combo's blow lands
    // A blow only pushes damage on the target's stack; the points fall when the foe itself gets a
    // tick.
    foe->primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_LT(foe->stats.HitPoints, hp);
}

TEST(Combat, ThePartyJoinsAFightWhenOneOfItsMembersIsStruck) {
    CharacterWorld world(kArena);
    world.WriteSprite("rick1b", StandardSprite());
    world.WriteSprite("armi1b", StandardSprite());
    const std::string foeName = world.WriteUniqueSprite(FoeSprite(50));
    SceneClassUser* rick = world.Add(2, 2, "rick", 0x82);
    SceneClassUser* armi = world.Add(9, 6, "armi", 0x82);
    SceneClassUser* foe = world.Add(12, 6, foeName.c_str(), 0x1);
    SetStack(*armi, {});
    // The message carries a pointer to these stats, so the copy must live until the call returns.
    NumericalCharacterStats blow = foe->stats;
    rick->primarySwitchSingleParam(MsgAttackHit, AsParam(&blow), foe->objectId);
    // The step 32015 with the foe's id is the approach that also opens an ordinary attack order.
    EXPECT_EQ(StackOf(*armi), (std::vector<long long>{32009, 32015, foe->objectId, 32009}));
    // The only selected character is left to the player.
    SetStack(*armi, {});
    world.scene->AddToSelection(armi);
    rick->primarySwitchSingleParam(MsgAttackHit, AsParam(&blow), foe->objectId);
    EXPECT_TRUE(StackOf(*armi).empty());
}

TEST(Combat, AFallenPartyMemberKeepsItsRowGoesToTheBenchAndEndsTheGameWhenLast) {
    CharacterWorld world(kArena);
    world.WriteSprite("rick1b", StandardSprite());
    SceneClassUser* rick = world.Add(2, 2, "rick", 0x82);
    // Emptied after the character is added, so that finding the record in row 0 at the end shows
    // that the fall put it there.
    for (CharacterRecord*& row : ActiveTeamCharacterSlots) {
        row = nullptr;
    }
    CharacterRecord* record = GetCharacterObject(rick);
    rick->stats.HitPoints = 3;
    // Five points of damage against three hit points, with -1 in place of an attacker's id.
    SetStack(*rick, {32021, 5, -1});
    world.Tick();
    EXPECT_EQ(rick->mode, kModeDying);
    // One tick for each of the three frames of "dead", after which the member leaves the scene and
    // the party list.
    world.Tick(3);
    EXPECT_EQ(TeamCharacterList[0], nullptr);
    EXPECT_EQ(BenchedCharacterList[0], record);
    EXPECT_EQ(ActiveTeamCharacterSlots[0], record);
    EXPECT_EQ(rick->stats.HitPoints, 1);
    EXPECT_EQ(rick->stats.MagicPoints, 1);
    EXPECT_EQ(rick->owner, nullptr);
    EXPECT_EQ(world.scene->CountOf(MsgGameOver), 1);
    // The rows are global and would otherwise still point to this record in later tests.
    ActiveTeamCharacterSlots[0] = nullptr;
}

TEST(Combat, ADeathTriggerStartsItsScriptAndAnUndroppingCorpseStays) {
    CharacterWorld world(kArena);
    const std::string foeName = world.WriteUniqueSprite(FoeSprite(5));
    SceneClassUser* plain = world.Add(2, 2, foeName.c_str(), 0x1);
    SceneClassUser* boss = world.Add(8, 6, foeName.c_str(), 0x1, 0, 23);
    for (SceneClassUser* foe : {plain, boss}) {
        // Both foes share a sprite with an "@item" keyword but lack kFlagDropsItem, so neither may
        // leave an item; the death trigger 23 is their only difference besides position.
        SetStack(*foe, {32021, 10, -1});
    }
    world.Tick(5);
    EXPECT_EQ(plain->mode, kModeCorpse);
    EXPECT_EQ(boss->mode, kModeCorpseTriggered);
    EXPECT_EQ(DroppedItem(world), nullptr);
    bool started = false;
    for (const Message& m : world.scene->received) {
        // The parameter holds a bare address, so the pointer is cast to the base type first; the
        // address of a base part can differ from that of the whole object.
        started = started || (m.code == MsgStartDialogue && m.p1 == 23 &&
                              m.p2 == AsParam(static_cast<GameWindowBase*>(boss)));
    }
    EXPECT_TRUE(started);
}

TEST(Combat, DamageFromACharacterWithoutMaximumHitPointsEarnsTheLeastExperience) {
    CharacterWorld world(kArena);
    world.WriteSprite("hero", StandardSprite());
    SceneClassUser* hero = world.Add(2, 2, "hero.act", 0x2);
    SceneClassUser* dummy = world.Add(8, 6, "hero.act", 0x1); // no "@hp": 0 of 0 hit points
    // The experience share is divided by the victim's maximum hit points. Here that is 0, so the
    // share drops out and just the added 1 is earned. The hero stands far off, which shows that
    // the reward follows the id and not the distance.
    SetStack(*dummy, {32021, 4, hero->objectId});
    dummy->primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(hero->stats.Experience, 1);
    EXPECT_EQ(dummy->mode, kModeDying);
}

} // namespace
