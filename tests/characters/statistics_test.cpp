// The statistics model: the built-in table and "default.txt", starting equipment, experience tables and
// level gain, and the equipment counters.
#include <gtest/gtest.h>

#include <climits>

#include "character_fixture.h"
#include "characters/character_records.h"
#include "characters/character_stats.h"
#include "characters/equipment.h"
#include "characters/experience.h"
#include "files/memory_stream.h"
#include "scene/party_lists.h"

namespace {

// The border closes a floor of 12 by 10 cells, so positions passed to Add must lie within 1 to 10
// across and 1 to 8 down.
const std::vector<std::string> kOpenFloor = {
    "############", "#..........#", "#..........#", "#..........#", "#..........#",
    "#..........#", "#..........#", "#..........#", "#..........#", "############",
};

struct BuiltInCase {
    const char* name;
    int hp, mp, power, speed, guard, toHit, eye, combo;
    int weapon, armour, magic; // item numbers in slots 0, 1 and 40
    const char* firstSprite;
};

TEST(BuiltInTable, APlayableCharacterStartsWithItsRowAndItsEquipment) {
    const BuiltInCase cases[] = {
        {"rick", 58, 54, 4, 6, 5, 5, 30, 2, 44, 0, 244, "rick1b.act"},
        {"armi", 32, 71, 2, 7, 5, 6, 50, 0, 82, 0, 223, "armi1b.act"},
        {"enlike", 38, 66, 5, 6, 4, 7, 50, 1, 36, 0, 0, "enli1b.act"},
        {"dov", 72, 28, 8, 3, 7, 2, 30, 0, 77, 127, 248, "dov1b.act"},
        {"snaik", 74, 70, 60, 50, 50, 30, 30, 2, 53, 121, 242, "snaik1b.act"},
    };
    for (const BuiltInCase& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterWorld world(kOpenFloor);
        SceneClassUser* character = world.Add(3, 3, c.name, 0x82);
        const NumericalCharacterStats& s = character->stats;
        EXPECT_EQ(s.HitPoints, c.hp);
        EXPECT_EQ(s.MaxHitPoints, c.hp);
        EXPECT_EQ(s.MagicPoints, c.mp);
        EXPECT_EQ(s.Power, c.power);
        EXPECT_EQ(s.Speed, c.speed);
        EXPECT_EQ(s.Guard, c.guard);
        EXPECT_EQ(s.ToHit, c.toHit);
        EXPECT_EQ(s.Eye, c.eye);
        EXPECT_EQ(s.ComboLevel, c.combo);
        EXPECT_EQ(s.Level, 1);
        EXPECT_STREQ(character->spriteNames[0], c.firstSprite);
        const CharacterRecord* record = GetCharacterObject(character);
        ASSERT_NE(record, nullptr);
        // The record points at the character's own statistics instead of holding a copy, so a
        // change made through either is seen by both.
        EXPECT_EQ(record->stats, &character->stats);
        EXPECT_EQ(record->items[0].field[1], c.weapon);
        EXPECT_EQ(record->items[1].field[1], c.armour);
        EXPECT_EQ(record->items[40].field[1], c.magic);
        // Field 0 marks a slot as holding an item. Only slot 0 is checked, since every row has a
        // weapon while armour or magic may be 0.
        EXPECT_EQ(record->items[0].field[0], 1);
    }
}

// The party has room for five. The sixth character gets no party record and goes to the bench
// list, yet the scene still owns it until the next tick, which also has to free its cell on the
// map.
TEST(BuiltInTable, ASixthPlayableCharacterGoesToTheBenchAndLeavesTheScene) {
    CharacterWorld world(kOpenFloor);
    const char* names[] = {"rick", "armi", "bar", "meil", "aris"};
    for (int i = 0; i < 5; ++i) {
        world.Add(1 + 2 * i, 1, names[i], 0x82);
    }
    SceneClassUser* sixth = world.Add(2, 6, "sha", 0x82);
    EXPECT_EQ(GetCharacterObject(sixth), nullptr);
    ASSERT_NE(BenchedCharacterList[0], nullptr);
    EXPECT_EQ(BenchedCharacterList[0]->object, sixth);
    EXPECT_EQ(BenchedCharacterList[0]->type, 6);
    EXPECT_EQ(sixth->owner, world.scene.get());
    world.Tick();
    EXPECT_EQ(sixth->owner, nullptr) << "a benched character leaves right after it is placed";
    EXPECT_EQ(world.scene->GetCollisionMapValueAtCoordindate(sixth->cellX, sixth->cellY), kCollisionFree);
}

struct DefaultTxtCase {
    const char* what;
    const char* text;
    int rickHp, rickPower, rickLevel, rickStage;
    int armiHp;
};

// In the first record the fifth number, 12, becomes Power, and the last two, 7 and 1, become Level
// and Stage. Names are matched as whole words: "ricky" begins with "rick" but still ends the
// reading, so the rick record after it is not applied and the built-in 58 stays.
TEST(DefaultTxt, RecordsReplaceTheTableUntilAWordThatNamesNoCharacter) {
    const DefaultTxtCase cases[] = {
        {"a good record", "rick 90 91 10 11 12 13 14 15  1 2 3 4 5  40 3 30 25 25 20 100 7 1\n", 90, 12, 7, 1,
         32},
        {"a blank file", "", 58, 4, 1, 0, 32},
        {"blank lines between records",
         "\n\narmi 1 1 1 1 1 1 1 1 0 0 0 0 0 50 0 20 30 20 30 0 1 0\n\n\nrick 5 5 5 5 7 6 5 5 0 0 0 0 0 30 2 "
         "30 25 "
         "25 20 0 2 0\n",
         5, 7, 2, 0, 1},
        {"a truncated last line reads its missing values as 0", "rick 70 70 20 20 9", 70, 9, 0, 0, 32},
        {"an unknown name ends the reading",
         "ricky 1 2 3\nrick 1 1 1 1 1 1 1 1 0 0 0 0 0 0 0 0 0 0 0 0 9 0\n", 58, 4, 1, 0, 32},
    };
    for (const DefaultTxtCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is global and a case may overwrite its rows. Without this the blank file would
        // show the 90 hit points left by the case before.
        RestoreDefaultCharacterStats();
        UnpackedFileMemory stream(
            std::vector<uint8_t>(c.text, c.text + std::char_traits<char>::length(c.text)));
        ReadDefaultCharacterStats(&stream);
        const NumericalCharacterStats& rick = ListOfDefaultCharacterStats[0].stats;
        EXPECT_EQ(rick.HitPoints, c.rickHp);
        EXPECT_EQ(rick.Power, c.rickPower);
        EXPECT_EQ(rick.Level, c.rickLevel);
        EXPECT_EQ(rick.Stage, c.rickStage);
        EXPECT_EQ(ListOfDefaultCharacterStats[1].stats.HitPoints, c.armiHp);
        EXPECT_EQ(ListOfDefaultCharacterStats[2].stats.HitPoints, 71) << "bar is in no record";
    }
    RestoreDefaultCharacterStats();
}

// The second file differs from the first only in its hit points, so a second rick with 99 instead
// of 11 shows that later constructions use the table already read.
TEST(DefaultTxt, TheFileIsReadOnceAtTheFirstConstruction) {
    CharacterWorld world(kOpenFloor);
    world.WriteFile("default.txt", "rick 99 99 1 1 1 1 1 1 0 0 0 0 0 30 0 0 0 0 0 0 1 0\n");
    SceneClassUser* first = world.Add(2, 2, "rick", 0x82);
    EXPECT_EQ(first->stats.HitPoints, 99);
    world.WriteFile("default.txt", "rick 11 11 1 1 1 1 1 1 0 0 0 0 0 30 0 0 0 0 0 0 1 0\n");
    SceneClassUser* second = world.Add(6, 6, "rick", 0x82);
    EXPECT_EQ(second->stats.HitPoints, 99);
}

// Stages count from 0 but file names from 1, so stage 9 is limited to the fourth file and stage -3
// to the first. Character 42 falls back to snaik, and the last argument picks the "b" or the "t"
// file.
TEST(DefaultTxt, AStageOutsideTheTableStillNamesAFileOfTheTable) {
    EXPECT_STREQ(DefaultSpriteName(0, 9, 0), "rick4b.act");
    EXPECT_STREQ(DefaultSpriteName(0, -3, 1), "rick1t.act");
    EXPECT_STREQ(DefaultSpriteName(42, 0, 0), "snaik1b.act");
}

TEST(ExperienceTables, TheFirstGainFillsTheSeriesInSinglePrecision) {
    ResetExperienceTables();
    EXPECT_EQ(ExperienceTable_Leveling[4], kTableUnfilledMark);
    NumericalCharacterStats stats{};
    stats.Level = 1;
    // Without experience the answer is false; the call is made because it fills both tables.
    EXPECT_FALSE(ReadyForNextLevel(stats));
    // From entry 4 on, each value is 1.2 times the one before, with the fraction dropped only in
    // the stored number. 6912 * 1.2 = 8294.4 is stored as 8294, and the next entry is 9953 from
    // 9953.28; going on from 8294 would give 9952.
    const int expected[] = {1000, 2200, 3000, 4000, 4800, 5760, 6912, 8294, 9953, 11943, 14332, 17199};
    for (int level = 0; level < 12; ++level) {
        EXPECT_EQ(ExperienceTable_Leveling[level], expected[level]) << level;
        EXPECT_EQ(ExperienceTable_CharacterWindow[level], level == 0 ? 0 : expected[level]) << level;
    }
    EXPECT_EQ(ExperienceTable_Leveling[71], 969138560);
}

// One message climbs as many levels as the experience allows, and an entry must be exceeded, not
// just reached. Rick's Power grows by 30 / 5 = 6 a level and his Speed by 25 / 5 = 5, so level 9
// gives 4 + 8 * 6 = 52 and 6 + 8 * 5 = 46. Hit points gain 4 in each of the first two levels but
// 44 over all eight, so that gain rises along the way.
TEST(LevelGain, ExperienceRaisesSeveralLevelsAndGrowsTheStatistics) {
    struct Case {
        int experience;
        int level, power, speed, maxHp, maxMp;
    };
    // rick: growth 30/25/25/20, 58 HP, 54 MP. 2200 is not above entry 1; 10000 passes entries 1 .. 8.
    const Case cases[] = {
        {2200, 1, 4, 6, 58, 54},
        {2201, 2, 10, 11, 62, 58},
        {3001, 3, 16, 16, 66, 62},
        {10000, 9, 52, 46, 102, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.experience);
        CharacterWorld world(kOpenFloor);
        SceneClassUser* rick = world.Add(3, 3, "rick", 0x82);
        rick->primarySwitchSingleParam(MsgGainExperience, c.experience, 0);
        EXPECT_EQ(rick->stats.Experience, c.experience);
        EXPECT_EQ(rick->stats.Level, c.level);
        EXPECT_EQ(rick->stats.Power, c.power);
        EXPECT_EQ(rick->stats.Speed, c.speed);
        EXPECT_EQ(rick->stats.MaxHitPoints, c.maxHp);
        EXPECT_EQ(rick->stats.HitPoints, c.maxHp);
        EXPECT_EQ(rick->stats.MaxMagicPoints, c.maxMp);
        EXPECT_EQ(world.scene->CountOf(MsgPlaySound), c.level - 1) << "one level-up sound per level";
    }
}

TEST(LevelGain, LevelsTwentyAndFortyMoveToTheNextStageAndItsSprites) {
    CharacterWorld world(kOpenFloor);
    SceneClassUser* rick = world.Add(3, 3, "rick", 0x82);
    // Starting one level short lets a single gain cross the threshold, because 80000 lies between
    // the two entries below.
    rick->stats.Level = 19;
    // Entry 19 is 73953 and entry 20 is 88744.
    rick->primarySwitchSingleParam(MsgGainExperience, 80000, 0);
    EXPECT_EQ(rick->stats.Level, 20);
    EXPECT_EQ(rick->stats.Stage, 1);
    EXPECT_EQ(rick->stats.Eye, 50);
    EXPECT_STREQ(rick->spriteNames[0], "rick2b.act");
    EXPECT_STREQ(rick->spriteNames[1], "rick2t.act");
    rick->stats.Level = 39;
    // Entry 39 is about 2.84 million and entry 40 about 3.40 million, so this gain also stops
    // after one level.
    rick->primarySwitchSingleParam(MsgGainExperience, 3000000, 0);
    EXPECT_EQ(rick->stats.Level, 40);
    EXPECT_EQ(rick->stats.Stage, 2);
    EXPECT_EQ(rick->stats.Eye, 70);
    EXPECT_STREQ(rick->spriteNames[0], "rick3b.act");
}

// Signed overflow is undefined in C++, so RaiseOneLevel has to stop at INT_MAX. Power is already
// there, and a growth of 500 would add another 100.
TEST(LevelGain, HugeStatisticsAndLevelsOutsideTheTableDoNotOverflow) {
    NumericalCharacterStats stats{};
    stats.MaxHitPoints = INT_MAX - 5;
    stats.Power = INT_MAX;
    stats.PowerGrowth = 500;
    RaiseOneLevel(stats);
    EXPECT_EQ(stats.MaxHitPoints, INT_MAX);
    EXPECT_EQ(stats.Power, INT_MAX);
    // Level 72 lies just past entry 71, the table's last. Experience is at its maximum, so only
    // the level can make the answer false.
    stats.Level = 72;
    stats.Experience = INT_MAX;
    EXPECT_FALSE(ReadyForNextLevel(stats));
    stats.Level = -4;
    EXPECT_FALSE(ReadyForNextLevel(stats));
}

// GrowCounter adds one to the given field, limits it by the field after it and returns the whole
// hundreds: 299 becomes 300 and gives 3, while 98 becomes 99 and gives 0. A counter above its cap,
// 900 over 700, is pulled down to the cap. With 0 or -1 in field 0 the result is 0 and the counter
// stays as it was.
TEST(Equipment, CountersGrowToTheirCapAndGiveHundredths) {
    struct Case {
        int held, counter, cap;
        int bonus, counterAfter;
    };
    const Case cases[] = {
        {1, 299, 700, 3, 300}, {1, 700, 700, 7, 700},  {1, 900, 700, 7, 700},
        {0, 0, 0, 0, 0},       {-1, 500, 900, 0, 500}, {1, 98, 99, 0, 99},
    };
    for (const Case& c : cases) {
        InventoryItem slot{};
        slot.field[0] = c.held;
        slot.field[5] = c.counter;
        slot.field[6] = c.cap;
        EXPECT_EQ(GrowCounter(slot, 5), c.bonus) << c.counter << "/" << c.cap;
        EXPECT_EQ(slot.field[5], c.counterAfter);
    }
}

// A field's meaning depends on its slot: field 5 is a Power counter in slot 0 but a hit point
// reserve in slot 4. Counters such as 499 and 299 sit one below a full hundred, so the bonuses
// come out right only if each grows before it is divided. Slots 3 and 5 carry values without
// holding an item and must add nothing.
TEST(Equipment, BlowBonusesAndResistancesReadTheirSlots) {
    CharacterRecord record{};
    record.items[0].field[0] = 1;
    record.items[0].field[5] = 499; // Power 5/6
    record.items[0].field[6] = 1000;
    record.items[0].field[7] = 199; // Speed 7/8
    record.items[0].field[8] = 1000;
    record.items[0].field[9] = 11; // fire
    record.items[4].field[0] = 1;
    record.items[4].field[12] = 299; // Power 12/13
    record.items[4].field[13] = 300;
    record.items[4].field[14] = 100; // damage reduction 14/15
    record.items[4].field[15] = 100;
    record.items[4].field[5] = 7; // reserve
    record.items[4].field[7] = 3; // la
    record.items[5].field[0] = 0;
    record.items[5].field[5] = 50; // no item: no reserve
    record.items[3].field[0] = 0;
    record.items[3].field[6] = 40; // fire, but the slot holds nothing
    EXPECT_EQ(BlowPowerBonus(record), 5 + 3);
    EXPECT_EQ(BlowSpeedBonus(record), 2);
    EXPECT_EQ(BlowReduction(record), 1);
    EXPECT_EQ(HitPointReserve(record), 7);
    NumericalCharacterStats stats{};
    stats.ResF = 10;
    stats.ResLa = 1;
    const SpellResistances r = PartyResistances(record, stats);
    EXPECT_EQ(r.fire, 21);
    EXPECT_EQ(r.la, 4);
    EXPECT_EQ(r.ice, 0);
}

} // namespace
