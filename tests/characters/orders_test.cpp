// Orders: each message as (stack before, message) -> (stack after, fields), blow resolution from a known
// seed, spell effects, items and selection.
#include <gtest/gtest.h>

#include <climits>

#include "character_fixture.h"
#include "characters/character_records.h"
#include "core/item_table.h"
#include "core/pseudo_rng.h"
#include "core/session_globals.h"
#include "scene/object_list.h"
#include "scene/party_inventory.h"

namespace {

// Free floor runs from x 1 to 12 and y 1 to 8, and a character covers two by two squares of it.
const std::vector<std::string> kRoom = {
    "##############", "#............#", "#............#", "#............#", "#............#",
    "#............#", "#............#", "#............#", "#............#", "##############",
};

// Object ids and addresses exist only once a case has built its world, so the table holds these
// two markers and Resolve swaps them in later. They must differ from the real numbers in the
// table, because a row's value equal to a marker is replaced wherever it stands.
constexpr long long kTarget = -1000;      // stands for the other character's object id in the tables
constexpr long long kCellPointer = -1001; // stands for a pointer to the cell {3, 4}

// One row of the table. Both stacks are complete and top first, so after also tells which old
// actions an order throws away and which it keeps. targetFlags comes last with a default, so that
// just the rows needing another kind of target have to give it.
struct OrderCase {
    const char* what;
    std::vector<long long> before; // top first
    int code;
    long long p1;
    long long p2;
    std::vector<long long> after;
    int targetFlags = 0x1; // the other character's flags
};

// Turns a marker into the id or the cell's address and passes other values through unchanged.
long long Resolve(long long value, int targetId, const int32_t* cell) {
    return value == kTarget ? targetId : value == kCellPointer ? AsParam(cell) : value;
}

TEST(Orders, EachMessagePushesItsProgram) {
    // To read a row, take "walk": the old {32024, 0, 9} is gone and {32000, 5, 6} stands alone.
    // Inserting a move keeps what is there. With two steps of a walk to (9, 9) pending above an
    // attack, the new {32000, 4, 5} goes beneath that walk and above the attack, so the character
    // reaches (9, 9), then (4, 5), then strikes. On an idle character the inserted move gets a 0
    // beneath it.
    const OrderCase cases[] = {
        {"walk", {32024, 0, 9}, MsgMove, 5, 6, {32000, 5, 6}},
        {"attack", {0}, MsgAttack, kTarget, 0, {32015, kTarget, 32010, kTarget}},
        {"attack while a blow is played at the target ahead",
         {32011, 1, 2},
         MsgAttack,
         kTarget,
         0,
         {32011, 1, 2}},
        {"interact walks next to it", {}, MsgInteract, kTarget, 0, {32007, kTarget, 32008, kTarget}},
        {"interact approaches a target with 0x800",
         {},
         MsgInteract,
         kTarget,
         0,
         {32015, kTarget, 32008, kTarget},
         0x801},
        {"walk and use", {32004, 2}, MsgWalkAndUse, kCellPointer, kTarget, {32000, 3, 4, 32008, kTarget}},
        {"start a dialogue", {}, MsgStartDialogue, kTarget, 17, {32007, kTarget, 32025, kTarget, 17}},
        {"a talk request without a script is ignored", {32004, 1}, MsgTalkRequest, kTarget, 3, {32004, 1}},
        {"set position", {32004, 1}, MsgSetPosition, 7, 2, {32031, 7, 2}},
        {"clear", {32004, 1, 32004, 1}, MsgClearActions, 0, 0, {}},
        {"face", {}, MsgFace, 3, 0, {32040}},
        {"insert a move on an idle character", {}, MsgInsertMove, 8, 8, {32000, 8, 8, 0}},
        {"insert a move under the walk in progress",
         {32004, 2, 32004, 2, 32000, 9, 9, 32010, 7},
         MsgInsertMove,
         4,
         5,
         {32004, 2, 32004, 2, 32000, 9, 9, 32000, 4, 5, 32010, 7}},
        {"insert a move over another action", {32010, 7}, MsgInsertMove, 4, 5, {32000, 4, 5, 32010, 7}},
        {"guard button down", {32004, 1}, MsgGuard, 0, 0, {32042, 0}},
        {"guard button up outside the stance", {32004, 1}, MsgGuard, 1, 0, {32004, 1}},
        {"element damage spares a non-hostile", {}, MsgElementDamage, 50, 1, {}},
        {"quick cast plays the casting animation", {}, MsgQuickCast, 0, 0, {32028}},
        {"an ally attacked while busy stays busy", {32004, 3}, MsgAllyAttacked, 0, 0, {32004, 3}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterWorld world(kRoom);
        world.WriteSprite("hero", StandardSprite());
        SceneClassUser* self = world.Add(4, 4, "hero.act", 0x2);
        SceneClassUser* other = world.Add(4, 6, "hero.act", c.targetFlags);
        // Characters are placed on the nearest free square, so the rows that depend on the two
        // standing one above the other need this confirmed first.
        ASSERT_EQ(self->cellX, 4);
        ASSERT_EQ(other->cellY, 6);
        // Needed by the row whose blow is already being played: the repeated attack order is
        // dropped there for a target that is straight ahead.
        self->direction = 0; // facing the other character
        // The order reads the cell through its address, so the array has to outlive the message.
        const int32_t cell[2] = {3, 4};
        std::vector<long long> before;
        for (const long long v : c.before) {
            before.push_back(Resolve(v, other->objectId, cell));
        }
        // Replaces whatever the first action after placing left behind, so the outcome depends on
        // the row alone.
        SetStack(*self, before);
        // No tick follows, so the stack shows the program as pushed, before a step of it has run.
        self->primarySwitchSingleParam(c.code, Resolve(c.p1, other->objectId, cell),
                                       Resolve(c.p2, other->objectId, cell));
        std::vector<long long> expected;
        for (const long long v : c.after) {
            expected.push_back(Resolve(v, other->objectId, cell));
        }
        EXPECT_EQ(StackOf(*self), expected);
    }
}

TEST(Orders, FieldsSetAtOnce) {
    CharacterWorld world(kRoom);
    world.WriteSprite("hero", StandardSprite());
    SceneClassUser* self = world.Add(4, 4, "hero.act", 0x2);
    self->primarySwitchSingleParam(MsgSetPosition, 9, 2);
    EXPECT_EQ(self->cellX, 9);
    EXPECT_EQ(self->cellY, 2);
    // A square is 16 pixels wide: 9 x 16 = 144.
    EXPECT_EQ(self->pixelX, 144.0f);
    // The position message moves the body at once, so the collision squares have to move with it,
    // without waiting for a tick.
    EXPECT_EQ(world.scene->GetCollisionMapValueAtCoordindate(4, 4), kCollisionFree)
        << "the old square is freed";
    // Directions wrap at 8, so 13 becomes 5.
    self->primarySwitchSingleParam(MsgFace, 13, 0);
    EXPECT_EQ(self->direction, 5);
    self->stats.HitPoints = 1;
    self->stats.MaxHitPoints = 30;
    self->primarySwitchSingleParam(MsgFullHeal, 0, 0);
    EXPECT_EQ(self->stats.HitPoints, 30);
    self->primarySwitchSingleParam(MsgDeleteObject, 0, 0);
    EXPECT_EQ(self->owner, nullptr);
    EXPECT_EQ(self->mode, kModeCorpseDropping);
    // The character has left the scene by now and has no owner, so the test frees it, while the
    // world still exists.
    delete self;
}

TEST(Orders, TheSelectionTakesSelectableCharactersOnceAndReplacesTheLastWhenFull) {
    // The map is 32 squares wide because 32 characters of two by two squares must fit on it
    // without being pushed aside.
    CharacterWorld world({"################################", "#..............................#",
                          "#..............................#", "#..............................#",
                          "#..............................#", "#..............................#",
                          "#..............................#", "#..............................#",
                          "#..............................#", "#..............................#",
                          "#..............................#", "################################"});
    world.WriteSprite("hero", StandardSprite());
    SceneClassUser* unselectable = world.Add(2, 2, "hero.act", 0x2);
    unselectable->primarySwitchSingleParam(MsgSelect, 0, 0);
    EXPECT_EQ(world.scene->SelectionList()[0], nullptr);
    std::vector<SceneClassUser*> selectable;
    for (int i = 0; i < 32; ++i) {
        // Fourteen to a row, two squares apart: number 0 stands at (2, 4), number 13 at (28, 4),
        // number 14 at (2, 6) and number 31 at (8, 8). The flag 0x80 is what the refused character
        // above lacks.
        selectable.push_back(world.Add(2 + (i % 14) * 2, 4 + (i / 14) * 2, "hero.act", 0x82));
        selectable.back()->primarySwitchSingleParam(MsgSelect, 0, 0);
        // A second request for the same character, this time with the scene as parameter, must not
        // add another entry; duplicates would shift the order checked below.
        selectable.back()->primarySwitchSingleParam(MsgSelect, AsParam(world.scene.get()), 0);
    }
    GameWindowBase** list = world.scene->SelectionList();
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(list[i], selectable[i]) << i;
    }
    // The list holds 31 characters followed by a null. Number 30 filled the last place first, and
    // number 31 then took it over.
    EXPECT_EQ(list[30], selectable[31]) << "the 31st entry goes to the newest";
    EXPECT_EQ(list[31], nullptr);
}

// One kind of blow, tried with forty seeds. targetSide is passed on as the target's flags: 1 is
// hostile, 2 the party's side and 0 neither. expectedDamage applies to the seeds that hit.
struct BlowCase {
    const char* what;
    int targetSide;
    int toHit;
    int attackerSpeed;
    int attackerPower;
    int guard;
    int expectedDamage; // when it hits
};

TEST(BlowResolution, TheHitRollAndDamageFollowTheSides) {
    // Damage is power less guard, as in 30 - 5 = 25. If the guard is higher, a tenth of the power
    // remains in whole numbers: 25 gives 2 and 9 gives 0. The thresholds are ToHit plus the
    // attacker's Speed, for instance 250 + 100 = 350 in the second row.
    const BlowCase cases[] = {
        {"a hostile target with nothing to beat never is hit", 1, 0, 0, 30, 0, 30},
        {"a hostile target with a threshold", 1, 250, 100, 30, 5, 25},
        {"a party-side target is hit unless the roll is low", 2, 0, 0, 30, 5, 25},
        {"a guard above the power still takes a tenth", 0, 200, 100, 25, 50, 2},
        {"a power below ten against a high guard does nothing", 0, 200, 100, 9, 50, 0},
    };
    for (const BlowCase& c : cases) {
        for (int seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(std::string(c.what) + " seed " + std::to_string(seed));
            CharacterWorld world(kRoom);
            world.WriteSprite("hero", StandardSprite());
            SceneClassUser* target = world.Add(4, 4, "hero.act", c.targetSide);
            target->stats.ToHit = c.toHit;
            target->stats.Guard = c.guard;
            NumericalCharacterStats attacker{};
            attacker.Speed = c.attackerSpeed;
            attacker.Power = c.attackerPower;
            SetStack(*target, {});
            SetRngSeed(seed);
            // Draws the number the target is going to draw, then the same seed is set again. This
            // holds only as long as the hit roll is the first draw the target makes on the
            // message, and as long as nothing else draws in between.
            const int roll = PseudoRng() % 600;
            SetRngSeed(seed);
            target->primarySwitchSingleParam(MsgAttackHit, AsParam(&attacker), 77);
            const int threshold = c.toHit + c.attackerSpeed;
            // The comparison turns round with the side. A hostile target with threshold 350 is hit
            // by rolls 0 to 349, while a neutral one with threshold 300 is hit by 301 to 599. With
            // threshold 0 a hostile target can't be hit, and on the party's side just a roll of 0
            // misses.
            const bool hits = c.targetSide == 1 ? roll < threshold : roll > threshold;
            if (hits) {
                // A hit pushes the damage action even when the damage is 0, and the attacker id 77
                // comes through unchanged.
                EXPECT_EQ(StackOf(*target), (std::vector<long long>{32021, c.expectedDamage, 77}));
            } else {
                EXPECT_TRUE(StackOf(*target).empty());
            }
            if (c.targetSide == 1 && c.toHit == 0) {
                EXPECT_FALSE(hits);
            }
        }
    }
}

// Pins down that both comparisons are strict. Speed stays 0, so ToHit alone is the threshold and
// can be set one below, at or one above the known roll. For a roll of 100, a hostile target is hit
// with ToHit 101 and a neutral one with ToHit 99; at 100 both are missed.
TEST(BlowResolution, ARollAtTheThresholdMissesOnBothSides) {
    struct Case {
        int side;
        int offset; // ToHit = roll + offset
        bool hits;
    };
    const Case cases[] = {{1, 0, false}, {1, 1, true},  {1, -1, false},
                          {0, 0, false}, {0, -1, true}, {0, 1, false}};
    for (const Case& c : cases) {
        for (int seed = 5; seed < 25; ++seed) {
            SCOPED_TRACE(testing::Message()
                         << "side " << c.side << " offset " << c.offset << " seed " << seed);
            CharacterWorld world(kRoom);
            world.WriteSprite("hero", StandardSprite());
            SceneClassUser* target = world.Add(4, 4, "hero.act", c.side);
            SetRngSeed(seed);
            target->stats.ToHit = PseudoRng() % 600 + c.offset;
            // The draw above used up the first number, so the seed is set again for the target to
            // roll the same one.
            SetRngSeed(seed);
            SetStack(*target, {});
            NumericalCharacterStats attacker{};
            attacker.Power = 20;
            target->primarySwitchSingleParam(MsgAttackHit, AsParam(&attacker), -1);
            EXPECT_EQ(!StackOf(*target).empty(), c.hits);
        }
    }
}

TEST(BlowResolution, ACharacterThatHitsBackAttacksItsAttacker) {
    CharacterWorld world(kRoom);
    world.WriteSprite("hero", StandardSprite());
    SceneClassUser* target = world.Add(4, 4, "hero.act", 0x1 | kFlagHitsBack);
    NumericalCharacterStats attacker{};
    target->primarySwitchSingleParam(MsgAttackHit, AsParam(&attacker), 55);
    const std::vector<long long> stack = StackOf(*target);
    // Stops the test on a shorter stack, where stepping back four entries from the end would be
    // undefined.
    ASSERT_GE(stack.size(), 4u);
    // Compares the bottom of the stack, so damage lying on top of the counter-attack would not
    // matter. The four entries are the same program an attack order against object 55 pushes.
    EXPECT_EQ(std::vector<long long>(stack.end() - 4, stack.end()),
              (std::vector<long long>{32015, 55, 32010, 55}));
}

// What value means depends on the kind: an amount of damage or healing, a percentage when a heal
// is negative, or a setting for a status. The expected fields are those right after the message,
// before a tick.
struct SpellCase {
    const char* what;
    int value;
    int kind;
    int flags;
    int hpAfter;      // from 100 of 120
    int damagePushed; // -1: none
    int statusAfter;
};

TEST(SpellEffects, EachKindChangesPointsStatusOrPushesDamage) {
    // Fire of 50 against 20 % resistance leaves 50 - 10 = 40. A heal of 150 stops at the maximum
    // of 120. A heal of -10 takes ten per cent of the current 100 points, giving 90; ten per cent
    // of the maximum would have given 88.
    const SpellCase cases[] = {
        {"fire against 20 %", 50, 1, 0x1, 100, 40, 0},
        {"ice without resistance", 30, 3, 0x1, 100, 30, 0},
        {"freeze", 2, 2, 0x1, 100, -1, kStatusFrozen},
        {"heal to the maximum", 150, 6, 0x1, 120, -1, 0},
        {"a negative heal is a share of the points", -10, 6, 0x1, 90, -1, 0},
        {"root", 3, 7, 0x1, 100, -1, kStatusRooted},
        {"root spares the immune", 3, 7, 0x1 | kFlagStatusImmune, 100, -1, 0},
        {"frenzy", 3, 8, 0x1, 100, -1, kStatusFrenzy},
        {"halve", 0, 11, 0x1, 50, -1, 0},
    };
    for (const SpellCase& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterWorld world(kRoom);
        SpriteRecipe recipe = StandardSprite();
        // Each row gets the same fire resistance, so the ice row also shows that it does not lower
        // other damage.
        recipe.keywords["@res-f"] = {20};
        const std::string foeName = world.WriteUniqueSprite(recipe);
        SceneClassUser* foe = world.Add(4, 4, foeName.c_str(), c.flags);
        foe->stats.HitPoints = 100;
        foe->stats.MaxHitPoints = 120;
        SetStack(*foe, {});
        foe->primarySwitchSingleParam(MsgSpellEffect, c.value, c.kind);
        // Damage kinds leave the points at 100 here, because their damage is only queued, whereas
        // healing, halving and status changes take effect at once.
        EXPECT_EQ(foe->stats.HitPoints, c.hpAfter);
        EXPECT_EQ(foe->status, c.statusAfter);
        const std::vector<long long> stack = StackOf(*foe);
        // Checked before the fixed positions below are read. The third entry is the length of the
        // wait and is only bounded, not fixed.
        ASSERT_GE(stack.size(), 3u);
        EXPECT_EQ(stack[0], 32024) << "a short wait runs first";
        EXPECT_LT(stack[2], 8);
        if (c.damagePushed >= 0) {
            // The damage lies under the wait and so comes later; -1 stands where a blow would have
            // the attacker's id.
            EXPECT_EQ(std::vector<long long>(stack.begin() + 3, stack.end()),
                      (std::vector<long long>{32021, c.damagePushed, -1}));
        } else {
            // Exactly the wait and nothing beneath it, so a kind without damage can't slip in a
            // damage action unnoticed.
            EXPECT_EQ(stack.size(), 3u);
        }
    }
}

TEST(Items, UsingAnItemChangesPointsOrReportsItsList) {
    CharacterWorld world(kRoom);
    world.WriteSprite("hero", StandardSprite());
    SceneClassUser* hero = world.Add(4, 4, "hero.act", 0x2);
    hero->stats.HitPoints = 100;
    hero->stats.MaxHitPoints = 120;
    hero->primarySwitchSingleParam(MsgUseItem, 60, 0);
    EXPECT_EQ(hero->stats.HitPoints, 120);
    // The points are at the maximum of 120 from the item before, so losing half of it leaves 60.
    hero->primarySwitchSingleParam(MsgUseItem, 61, 0);
    EXPECT_EQ(hero->stats.HitPoints, 60) << "value -50 takes half the maximum";
    testing::internal::CaptureStderr();
    hero->primarySwitchSingleParam(MsgUseItem, 200, 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Item#200: 9"), std::string::npos);
    // Gold is global and may hold any amount by now, so it is compared with its earlier value.
    const int gold = GoldAmount;
    hero->primarySwitchSingleParam(MsgGiveItem, 62, 0);
    EXPECT_EQ(GoldAmount, gold);
    EXPECT_EQ(world.scene->CountOf(MsgPutItem), 1) << "a flag-1 gift goes to the party store";
}

TEST(Items, AFilledWeaponRollsItsCapAndCounterWithinTheRange) {
    CharacterWorld world(kRoom);
    world.WriteSprite("hero", StandardSprite());
    SceneClassUser* hero = world.Add(4, 4, "hero.act", 0x2);
    bool sawCounterAtCap = false;
    // Many seeds are tried so that the ranges are tested widely and the lowest cap comes up too.
    for (int seed = 1; seed < 300; ++seed) {
        SetRngSeed(seed);
        InventoryItem slot{};
        // A leftover value, there to show that filling the slot sets this field back to 0.
        slot.field[4] = 9;
        hero->primarySwitchSingleParam(MsgFillSlot, 44, AsParam(&slot));
        EXPECT_EQ(slot.field[0], 1);
        EXPECT_EQ(slot.field[1], 44);
        EXPECT_EQ(slot.field[4], 0);
        const int cap = slot.field[6];
        const int counterValue = slot.field[5];
        EXPECT_GE(cap, 300);
        EXPECT_LE(cap, 700);
        // The cap is one of 300, 400, 500, 600 and 700.
        EXPECT_EQ(cap % 100, 0);
        EXPECT_GE(counterValue, 300);
        // The counter starts at 300 and stays below the cap. For a cap of 300 that range would be
        // empty, so the counter equals the cap in that single case.
        if (cap == 300) {
            EXPECT_EQ(counterValue, 300);
            sawCounterAtCap = true;
        } else {
            EXPECT_LT(counterValue, cap);
        }
    }
    // Without this the special case could go untested unnoticed if no seed rolled the lowest cap.
    EXPECT_TRUE(sawCounterAtCap);
    InventoryItem untouched{};
    untouched.field[1] = 5;
    hero->primarySwitchSingleParam(MsgFillSlot, 777, AsParam(&untouched));
    EXPECT_EQ(untouched.field[1], 5) << "an item number outside the table leaves the slot as it was";
}

TEST(Items, PuttingAnItemIntoAFullSlotMovesTheOldOneToTheStore) {
    CharacterWorld world(kRoom);
    SceneClassUser* rick = world.Add(4, 4, "rick", 0x82);
    CharacterRecord* record = GetCharacterObject(rick);
    ASSERT_NE(record, nullptr);
    // The first slot has to be occupied beforehand, or putting an item there would not push
    // anything out.
    ASSERT_EQ(record->items[0].field[1], 44);
    rick->primarySwitchSingleParam(MsgPutItem, 60, 0);
    EXPECT_EQ(record->items[0].field[1], 60);
    // The displaced item reaches the store by a message to the scene, so the count of that message
    // stands for the move.
    EXPECT_EQ(world.scene->CountOf(MsgAddToInventory), 1);
    testing::internal::CaptureStderr();
    rick->primarySwitchSingleParam(MsgPutItem, 60, 44);
    // A negative slot has no expectation of its own; just the report for 44 is searched for.
    rick->primarySwitchSingleParam(MsgPutItem, 60, -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("slot 44 is outside"), std::string::npos);
}

TEST(Orders, UnknownMessagesAndActionsAreReported) {
    CharacterWorld world(kRoom);
    world.WriteSprite("hero", StandardSprite());
    SceneClassUser* hero = world.Add(4, 4, "hero.act", 0x2);
    // Capturing starts before the unknown message and ends after the unknown action, so one text
    // holds both reports. It is printed on failure because capturing keeps it off the console.
    testing::internal::CaptureStderr();
    hero->primarySwitchSingleParam(MsgOpenScene, 0, 0);
    // 31999 is no known action and 32004 is. The stack does not mark where an action's arguments
    // end, so what lies under an unknown code can't be told apart, and the whole stack is dropped
    // with it.
    SetStack(*hero, {31999, 32004, 1});
    hero->primarySwitchSingleParam(MsgTick, 0, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("object"), std::string::npos) << err;
    EXPECT_NE(err.find("Miss Match"), std::string::npos) << err;
    EXPECT_TRUE(StackOf(*hero).empty());
}

} // namespace
