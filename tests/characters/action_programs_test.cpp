// Action programs run by the per-tick update: walking, stepping aside, waiting, thinking by behaviour kind
// and the flags that depend on what the party sees.
#include <gtest/gtest.h>

#include "character_fixture.h"
#include "scene/camera_base.h"
#include "scene/object_list.h"

namespace {

// Walks the character until its stack is empty and it stands still, at most limit ticks. Checks on every
// tick that its square never covers a wall and that it holds exactly one 2 x 2 square in the grid.
int RunUntilIdle(CharacterWorld& world, SceneClassUser* character, int limit) {
    for (int tick = 0; tick < limit; ++tick) {
        world.Tick();
        EXPECT_EQ(world.scene->HasUnoccupiedTileInRectangularRegion(character->cellX, character->cellY, 2, 2),
                  0)
            << "tick " << tick;
        // The mode tells whether a step is still running and the stack whether more is queued, so
        // both must be settled. The result is the tick reached, and limit itself means that the
        // character did not come to rest.
        if (character->mode == kModeNormal && character->QueuedCount() == 0) {
            return tick;
        }
    }
    return limit;
}

TEST(Walking, APathLeadsRoundAWallAndEndsOnTheTarget) {
    // The wall in column 7 leaves rows 1 and 2 open, just the height of a character, so crossing
    // it needs cellY 1.
    CharacterWorld world({
        "################",
        "#..............#",
        "#..............#",
        "#......#.......#",
        "#......#.......#",
        "#......#.......#",
        "#......#.......#",
        "#......#.......#",
        "#......#.......#",
        "################",
    });
    world.WriteSprite("hero", StandardSprite());
    SceneClassUser* hero = world.Add(3, 6, "hero.act", 0x2);
    ASSERT_EQ(hero->cellX, 3);
    hero->primarySwitchSingleParam(MsgMove, 11, 6);
    bool wentAbove = false;
    for (int tick = 0; tick < 400 && !(hero->cellX == 11 && hero->cellY == 6 && hero->mode == kModeNormal);
         ++tick) {
        world.Tick();
        wentAbove = wentAbove || hero->cellY <= 2;
        ASSERT_EQ(world.scene->HasUnoccupiedTileInRectangularRegion(hero->cellX, hero->cellY, 2, 2), 0);
    }
    EXPECT_EQ(hero->cellX, 11);
    EXPECT_EQ(hero->cellY, 6);
    EXPECT_TRUE(wentAbove) << "the only way passes above the wall";
    // The grid must follow the walk: the new square carries the hero's id and the starting one is
    // free again.
    EXPECT_EQ(world.scene->GetCollisionMapValueAtCoordindate(11, 6), hero->objectId);
    EXPECT_EQ(world.scene->GetCollisionMapValueAtCoordindate(3, 6), kCollisionFree);
    EXPECT_EQ(hero->pixelX, 176.0f);
}

// The standard sprite walks with 4 frames, so a step lasts 2 ticks of 8 pixels. The first tick
// takes the cell and leaves the picture at 2 * 16 = 32; the next two bring it to 40 and 48.
TEST(Walking, OneStepTakesHalfTheWalkFramesAndMovesSmoothly) {
    CharacterWorld world({"##########", "#........#", "#........#", "#........#", "##########"});
    world.WriteSprite("hero", StandardSprite());
    SceneClassUser* hero = world.Add(2, 1, "hero.act", 0x2);
    // Top first: 32004 is a step and 6 its direction, here east.
    SetStack(*hero, {32004, 6});
    world.Tick();
    EXPECT_EQ(hero->mode, kModeStepping);
    EXPECT_EQ(hero->cellX, 3) << "the square is taken at the start of the step";
    EXPECT_EQ(hero->pixelX, 32.0f);
    world.Tick();
    EXPECT_EQ(hero->pixelX, 40.0f) << "16 pixels over two ticks";
    world.Tick();
    EXPECT_EQ(hero->mode, kModeNormal);
    EXPECT_EQ(hero->pixelX, 48.0f);
}

TEST(Walking, AWalkToAnEnclosedSquareIsGivenUp) {
    // The room of columns 8 to 9 and rows 4 to 5 would hold the character exactly, so the target
    // is free and only the way to it is missing.
    CharacterWorld world({
        "##############",
        "#............#",
        "#............#",
        "#......####..#",
        "#......#..#..#",
        "#......#..#..#",
        "#......####..#",
        "#............#",
        "##############",
    });
    world.WriteSprite("hero", StandardSprite());
    SceneClassUser* hero = world.Add(2, 2, "hero.act", 0x2);
    hero->primarySwitchSingleParam(MsgMove, 8, 4);
    const int ticks = RunUntilIdle(world, hero, 200);
    EXPECT_LT(ticks, 200);
    EXPECT_EQ(hero->cellX, 2);
    EXPECT_EQ(hero->cellY, 2);
}

TEST(Walking, AnIdleCharacterInTheWayStepsAsideAndAHostileWalkerWaitsAndGoesRound) {
    for (const int walkerSide : {2, 1}) {
        SCOPED_TRACE(walkerSide);
        // A new world per side, so that the blocker starts at column 7 again and no queue is left
        // over.
        CharacterWorld world({
            "################",
            "#..............#",
            "#..............#",
            "#..............#",
            "#..............#",
            "#..............#",
            "#..............#",
            "#..............#",
            "#..............#",
            "################",
        });
        world.WriteSprite("hero", StandardSprite());
        SceneClassUser* walker = world.Add(1, 3, "hero.act", walkerSide);
        SceneClassUser* blocker = world.Add(7, 3, "hero.act", 0x0);
        ASSERT_EQ(blocker->cellX, 7);
        // A queued straight walk east, through the blocker's square.
        std::vector<long long> steps;
        // Eleven steps lead from column 1 to column 12, each with its direction behind it.
        for (int i = 0; i < 11; ++i) {
            steps.push_back(32004);
            steps.push_back(6);
        }
        SetStack(*walker, steps);
        bool blockerMoved = false;
        int arrived = -1;
        for (int tick = 0; tick < 200 && arrived < 0; ++tick) {
            world.Tick();
            blockerMoved = blockerMoved || blocker->cellX != 7 || blocker->cellY != 3;
            // Only the column counts, so a walker that ends on another row after a detour has
            // arrived too.
            arrived = walker->cellX == 12 ? tick : -1;
        }
        EXPECT_EQ(blockerMoved, walkerSide == 2) << "only a non-hostile walker asks for way";
        EXPECT_GE(arrived, 0) << "the walk goes on, straight on or round the blocker";
    }
}

TEST(Walking, ACharacterThatNeverMakesWayStays) {
    CharacterWorld world({"##########", "#........#", "#........#", "#........#", "##########"});
    world.WriteSprite("hero", StandardSprite());
    SceneClassUser* stubborn = world.Add(4, 1, "hero.act", kFlagNeverMakesWay);
    SetStack(*stubborn, {});
    stubborn->primarySwitchSingleParam(MsgStepAside, 4, 1);
    EXPECT_TRUE(StackOf(*stubborn).empty());
    SceneClassUser* willing = world.Add(1, 1, "hero.act", 0);
    SetStack(*willing, {});
    // The same request to a character without the flag puts a step on its stack, which shows that
    // the message itself works.
    willing->primarySwitchSingleParam(MsgStepAside, 1, 1);
    const std::vector<long long> stack = StackOf(*willing);
    ASSERT_FALSE(stack.empty());
    EXPECT_EQ(stack[0], 32004);
}

// In expectedTop, -1 stands for the hero's object id, which is known only after the hero is added.
struct ThinkCase {
    const char* what;
    int behaviourKind;
    int partyDistance; // cells east of the enemy; 0: no party member
    std::vector<long long> expectedTop;
};

// Distances 6 and 14 lie on either side of the 8 cell reach. Decisions are read from the stack,
// top first, without letting them be acted out.
TEST(Thinking, EachBehaviourKindDecidesFromWhatItSees) {
    // Eye 30: the search reaches 30 / 5 + 2 = 8 cells.
    const ThinkCase cases[] = {
        {"kind 0 attacks a party member in reach", 0, 6, {32009, 32015, -1, 32009}},
        {"kind 0 wanders when nobody is in reach", 0, 14, {32004}},
        {"kind 2 hunts", 2, 6, {32009, 32015, -1, 32009}},
        {"kind 2 waits when nobody is in reach", 2, 14, {32024, 0}},
        {"kind 6 does nothing", 6, 6, {}},
    };
    for (const ThinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterWorld world({
            "######################",
            "#....................#",
            "#....................#",
            "#....................#",
            "#....................#",
            "######################",
        });
        SpriteRecipe recipe = StandardSprite();
        recipe.keywords["@eye"] = {30};
        recipe.keywords["@hp"] = {20};
        const std::string foeName = world.WriteUniqueSprite(recipe);
        world.WriteSprite("hero", StandardSprite());
        SceneClassUser* foe =
            world.Add(2, 2, foeName.c_str(), 0x1 | kFlagThinks | (c.behaviourKind << kBehaviourShift));
        ASSERT_EQ(foe->stats.Eye, 30);
        SceneClassUser* hero = world.Add(2 + c.partyDistance, 2, "hero.act", 0x2);
        SetStack(*foe, {});
        // Idle: a hostile thinker thinks every idle tick; the thought runs on the next tick, and a
        // decision to hunt or wander on the one after.
        for (int i = 0; i < 3 && StackOf(*foe).size() < 2; ++i) {
            // Ticking the foe alone keeps the hero at its distance. The loop ends once two entries
            // are queued, before a further tick could carry out the decision.
            foe->primarySwitchSingleParam(MsgTick, 0, 0);
        }
        std::vector<long long> stack = StackOf(*foe);
        std::vector<long long> expected = c.expectedTop;
        for (long long& v : expected) {
            v = v == -1 ? hero->objectId : v;
        }
        // Comparing just the top allows for entries below it, but the size must be checked first
        // so that the range for the comparison stays inside the stack.
        ASSERT_GE(stack.size(), expected.size());
        EXPECT_EQ(std::vector<long long>(stack.begin(), stack.begin() + static_cast<long>(expected.size())),
                  expected);
        // With nothing expected, the comparison above holds for any stack, so this check does the
        // work: the stack is empty or has the pending thought 32017 or a 0 on top.
        if (expected.empty()) {
            EXPECT_TRUE(stack.empty() || stack[0] == 32017 || stack[0] == 0);
        }
    }
}

TEST(Thinking, TownspeopleWanderAfterTheirIdleTicks) {
    CharacterWorld world({
        "######################",
        "#....................#",
        "#....................#",
        "#....................#",
        "#....................#",
        "#....................#",
        "#....................#",
        "######################",
    });
    SpriteRecipe recipe = StandardSprite();
    recipe.keywords["@eye"] = {40};
    const std::string villagerName = world.WriteUniqueSprite(recipe);
    SceneClassUser* villager = world.Add(9, 3, villagerName.c_str(), kFlagThinks | (1 << kBehaviourShift));
    const int x = villager->cellX;
    const int y = villager->cellY;
    // Placing leaves the idle counter at 0 .. 63, so the first thought comes after 256 to 320 ticks.
    world.Tick(250);
    EXPECT_EQ(villager->cellX, x) << "no thought before 256 idle ticks";
    EXPECT_EQ(villager->cellY, y);
    // This makes 500 ticks in all, past the latest first thought at 320, which leaves about 180
    // for the walk to show.
    world.Tick(250);
    EXPECT_TRUE(villager->cellX != x || villager->cellY != y) << "it has wandered";
}

TEST(VisibleOnly, FlaggedCharactersAreDrawnAndThinkOnlyWhereThePartySees) {
    // Keeps only the depth of each draw call, which is enough to count the calls and tell body
    // from shadow.
    struct RecordingCamera : SceneClassCameraBase {
        void DrawSprite(int, int, ImageVectorWithHeader*, int depth) override { depths.push_back(depth); }
        std::vector<int> depths;
    };
    CharacterWorld world(
        {"##########", "#........#", "#........#", "#........#", "#........#", "##########"});
    // CharacterWorld turns fog off, so it is switched on here for visibility to matter.
    world.scene->fogFlag = 1;
    auto* camera = new RecordingCamera;
    world.scene->StoreAndInitializeObject(camera);
    // The cast comes before the conversion because the number that results no longer carries a
    // type; the receiver can rely only on the base pointer.
    world.scene->primarySwitchSingleParam(MsgSetSceneRole, 2, AsParam(static_cast<GameWindowBase*>(camera)));
    SpriteRecipe recipe = StandardSprite();
    recipe.keywords["@eye"] = {30};
    const std::string foeName = world.WriteUniqueSprite(recipe);
    SceneClassUser* foe =
        world.Add(2, 2, foeName.c_str(),
                  kFlagDrawnWhenSeen | kFlagThinks | kFlagThinksWhenSeen | (6 << kBehaviourShift));
    SetStack(*foe, {});
    foe->primarySwitchSingleParam(MsgDraw, 0, 0);
    EXPECT_TRUE(camera->depths.empty()) << "unseen";
    foe->primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_TRUE(StackOf(*foe).empty()) << "no thought while unseen";
    // Visibility entry 1, 1 is enough for the foe at cell 2, 2 to count as seen.
    world.scene->SetVisibilityAtPosition(1, 1, 1);
    foe->primarySwitchSingleParam(MsgDraw, 0, 0);
    // The body comes first and then the shadow. With 2 * 16 = 32 the depths are 528 and -512; the
    // sign sets the shadow apart.
    ASSERT_EQ(camera->depths.size(), 2u);
    EXPECT_EQ(camera->depths[0], 32 + 496);
    EXPECT_EQ(camera->depths[1], -32 - 480) << "the shadow is translucent";
    foe->primarySwitchSingleParam(MsgTick, 0, 0);
    EXPECT_EQ(StackOf(*foe), (std::vector<long long>{32017}));
}

TEST(MissingSprite, ACharacterWithoutItsSpriteFileWalksAndDrawsNothing) {
    CharacterWorld world({"##########", "#........#", "#........#", "#........#", "##########"});
    // The capture has to start before Add, since the missing file is reported while the character
    // is created and placed.
    testing::internal::CaptureStderr();
    SceneClassUser* ghost = world.Add(2, 1, "nothing.act", 0x2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("nothing.act"), std::string::npos);
    EXPECT_EQ(ghost->image, nullptr);
    EXPECT_EQ(ghost->halfWalkFrames, 0);
    SetStack(*ghost, {32004, 6, 32004, 6});
    // Four ticks are enough for two steps with halfWalkFrames at 0, whereas the standard sprite
    // needs three for a single one.
    world.Tick(4);
    EXPECT_EQ(ghost->cellX, 4) << "a step takes one tick instead of dividing by zero";
    EXPECT_EQ(ghost->pixelX, 64.0f);
}

} // namespace
