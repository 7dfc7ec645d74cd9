// Moving tiles, clouds, noises, trigger areas, the boss and animated backgrounds on a small scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/pseudo_rng.h"
#include "graphics/core_act.h"
#include "scene/game_flags.h"
#include "scene/messages.h"
#include "scene/object_list.h"
#include "scene/scene_class_animated_background.h"
#include "scene/scene_class_boss.h"
#include "scene/scene_class_cloud.h"
#include "scene/scene_class_move_tile.h"
#include "scene/scene_class_noise.h"
#include "scene/scene_class_rect.h"
#include "world_fixture.h"

namespace {

// The game's generator, written out again so the tests predict its numbers independently.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state(seed) {}
    // Steps first, then returns bits 16 to 30 of the new state, so a result lies in 0 to 32767.
    // The unsigned type lets the product wrap at 32 bits. A prediction holds only while the test
    // draws as often as the game does from the same seed.
    int Next() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }

private:
    uint32_t state;
};

class SceneryTest : public WorldTest {
protected:
    // Makes the 2 x 2 block at (x, y) water: a wall that blocks sight.
    void Water(int x, int y) {
        // Counts the block row by row. Sight is kept at half the grid's resolution, so the block
        // at (13, 10) sets the sight cells (6, 5) and (7, 5), which also cover columns 12 and 15.
        for (int cell = 0; cell < 4; ++cell) {
            f.scene->SetCellAttribute(x + cell % 2, y + cell / 2, 5);
            f.scene->SetSightAt((x + cell % 2) >> 1, (y + cell / 2) >> 1, 1);
        }
    }
    // Returns 0 if the tile is already in the state, and limit if it does not get there, so a
    // stuck tile fails the comparison instead of hanging the test.
    int TicksUntilState(SceneClassMoveTile* tile, int state, int limit = 1000) {
        int ticks = 0;
        while (tile->state != state && ticks < limit) {
            Tick(tile);
            ++ticks;
        }
        return ticks;
    }
};

TEST_F(SceneryTest, MoveTileTravelsOnePixelATickAndFreesTheDestinationOnArrival) {
    Water(13, 10);
    // Three cells of 16 pixels make a way of 48, from x 160 to 208. Both flags must be set for the
    // trip; the final 0 stands for no third flag.
    auto* tile = Put(new SceneClassMoveTile("ttile.act", 10, 10, 13, 10, 20, 21, 0));
    Tick(tile, 5);
    EXPECT_EQ(tile->state, SceneClassMoveTile::kAtStart);
    GameFlags[20] = 1;
    GameFlags[21] = 1;
    // This tick notices the flags, changes the state and plays the sound, but does not move the
    // tile yet, so the loop below still counts the full 48 ticks.
    Tick(tile);
    ASSERT_EQ(tile->state, SceneClassMoveTile::kTravellingOut);
    EXPECT_EQ(SoundsPlayed(*f.scene), (std::vector<long long>{48}));
    int ticks = 0;
    while (tile->state == SceneClassMoveTile::kTravellingOut && ticks < 100) {
        EXPECT_EQ(f.scene->GetCollisionMapValueAtCoordindate(13, 10), kCollisionWall) << "tick " << ticks;
        Tick(tile);
        ++ticks;
        EXPECT_EQ(tile->pixelX, 160 + ticks);
        EXPECT_EQ(tile->cellX, (160 + ticks) >> 4) << "it moves on the grid while it travels";
    }
    EXPECT_EQ(ticks, 48);
    EXPECT_EQ(tile->state, SceneClassMoveTile::kAtDestination);
    for (int cell = 0; cell < 4; ++cell) {
        const int x = 13 + cell % 2;
        const int y = 10 + cell / 2;
        EXPECT_EQ(f.scene->GetCollisionMapValueAtCoordindate(x, y), kCollisionFree);
        EXPECT_EQ(f.scene->AttributeAt(x, y), 0);
        EXPECT_EQ(f.scene->SightAt(x >> 1, y >> 1), 0);
    }
    EXPECT_EQ(f.scene->Of(MsgCollisionChanged).size(), 1u);

    camera.calls.clear();
    tile->primarySwitchSingleParam(MsgDraw, 0, 0);
    // The position is the middle of the 2 x 2 block, (224, 176). The second call has the same
    // depth negated, -176, and so sorts apart from the first.
    ASSERT_EQ(camera.calls.size(), 2u);
    EXPECT_EQ(camera.calls[0].x, 13 * 16 + 16);
    EXPECT_EQ(camera.calls[0].y, 10 * 16 + 16);
    EXPECT_EQ(camera.calls[0].depth, 10 * 16 + 16);
    EXPECT_EQ(camera.calls[1].depth, -(10 * 16 + 16));
    EXPECT_EQ(SolidImageIndex(*tile->sprite, camera.calls[0].sprite), tile->counter % 2);

    // Somebody on the tile keeps it there after the flags are cleared.
    GameFlags[21] = 0;
    // An occupant in the block's last cell, (14, 11), shows that the tile looks further than its
    // own corner cell before it leaves.
    f.scene->SetCollisionValueInRectangularRegion(14, 11, 1, 1, 7);
    Tick(tile, 20);
    EXPECT_EQ(tile->state, SceneClassMoveTile::kAtDestination);
    f.scene->SetCollisionValueInRectangularRegion(14, 11, 1, 1, kCollisionFree);
    Tick(tile);
    EXPECT_EQ(tile->state, SceneClassMoveTile::kTravellingBack);
    EXPECT_EQ(SoundsPlayed(*f.scene), (std::vector<long long>{48, 49}));
    // The block turns back into a wall when the return begins, not when it ends, so nobody can
    // step onto the place the tile is leaving.
    for (int cell = 0; cell < 4; ++cell) {
        const int x = 13 + cell % 2;
        const int y = 10 + cell / 2;
        EXPECT_EQ(f.scene->GetCollisionMapValueAtCoordindate(x, y), kCollisionWall);
        EXPECT_EQ(f.scene->AttributeAt(x, y), 5);
        EXPECT_EQ(f.scene->SightAt(x >> 1, y >> 1), 1);
    }
    EXPECT_EQ(TicksUntilState(tile, SceneClassMoveTile::kAtStart), 48);
    // After the return pixelX and cellX disagree, since pixel 160 lies in cell 10, so neither can
    // be derived from the other.
    EXPECT_EQ(tile->pixelX, 160);
    EXPECT_EQ(tile->cellX, 13) << "on its way back it keeps the destination's cell";
    EXPECT_EQ(f.scene->GetCollisionMapValueAtCoordindate(10, 10), kCollisionFree)
        << "start cells never change";
}

TEST_F(SceneryTest, MoveTileFollowsItsThreeFlags) {
    struct Case {
        int f3;
        int v1, v2, v3; // flags while it travels out
        bool goesOut;
        int w1, w2, w3; // flags afterwards
        bool staysThere;
    };
    // The tile is out while f1 and f2 are both set or f3 is set. An f3 of 0 has to mean no third
    // flag: read as flag 0, which is 1, it would hold the tile out for good.
    const Case cases[] = {
        // f3 = 0: flag 0 is 1, so only f1 and f2 count.
        {0, 1, 1, 0, true, 1, 1, 0, true},
        {0, 1, 1, 0, true, 1, 0, 0, false},
        {0, 1, 0, 0, false, 1, 0, 0, false},
        // f3 set: it goes out for f3 alone and returns only when f3 is 0 as well.
        {22, 0, 0, 1, true, 0, 0, 1, true},
        {22, 1, 1, 0, true, 0, 1, 1, true},
        {22, 1, 1, 0, true, 0, 1, 0, false},
        {22, 0, 1, 0, false, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("f3 " + std::to_string(c.f3) + " flags " + std::to_string(c.v1) + std::to_string(c.v2) +
                     std::to_string(c.v3) + " then " + std::to_string(c.w1) + std::to_string(c.w2) +
                     std::to_string(c.w3));
        auto* tile = Put(new SceneClassMoveTile("ttile.act", 4, 4, 4, 6, 20, 21, c.f3));
        GameFlags[20] = c.v1;
        GameFlags[21] = c.v2;
        GameFlags[22] = c.v3;
        Tick(tile, 40);
        EXPECT_EQ(tile->state, c.goesOut ? SceneClassMoveTile::kAtDestination : SceneClassMoveTile::kAtStart);
        if (!c.goesOut) {
            continue;
        }
        GameFlags[20] = c.w1;
        GameFlags[21] = c.w2;
        GameFlags[22] = c.w3;
        Tick(tile);
        EXPECT_EQ(tile->state,
                  c.staysThere ? SceneClassMoveTile::kAtDestination : SceneClassMoveTile::kTravellingBack);
    }
}

TEST_F(SceneryTest, CloudDriftsByItsPeriodAndStartsOver) {
    auto* cloud = Put(new SceneClassCloud("tcloud.act", "drift", 2, 3, 12, 8, 100));
    EXPECT_EQ(cloud->drawList, GameWindowBase::DrawList::AlwaysDrawn);
    // The way divided by the period: 10 cells are 160 pixels, 1.6 a tick over 100 ticks; 5 cells
    // are 80 pixels, 0.8 a tick.
    EXPECT_FLOAT_EQ(cloud->velocityX, 1.6f);
    EXPECT_FLOAT_EQ(cloud->velocityY, 0.8f);
    Tick(cloud, 100);
    EXPECT_NEAR(cloud->positionX, 32 + 160, 0.01);
    EXPECT_NEAR(cloud->positionY, 48 + 80, 0.01);
    Tick(cloud);
    EXPECT_NEAR(cloud->positionX, 32 + 1.6, 0.01) << "the 101st tick brings it back near its start";
    EXPECT_NEAR(cloud->positionY, 48 + 0.8, 0.01);
    EXPECT_EQ(cloud->counter, 0);
    Tick(cloud, 2);
    camera.calls.clear();
    cloud->primarySwitchSingleParam(MsgDraw, 0, 0);
    ASSERT_EQ(camera.calls.size(), 1u) << "a cloud has no shadow";
    EXPECT_EQ(camera.calls[0].x, static_cast<int>(cloud->positionX));
    // Three steps from the start y is 48 + 2.4 = 50.4, cut to 50, and the depth uses the cut value
    // too. The counter is 2 by now and picks the third image.
    EXPECT_EQ(camera.calls[0].y, 50);
    EXPECT_EQ(camera.calls[0].depth, -960 - 50);
    EXPECT_EQ(SolidImageIndex(*cloud->sprite, camera.calls[0].sprite), 4) << "frame 2 of drift 2 3 4";

    // A period of 0 or below does not move it.
    for (int period : {0, -5}) {
        auto* still = Put(new SceneClassCloud("tcloud.act", "drift", 2, 3, 12, 8, period));
        Tick(still, 300);
        EXPECT_EQ(still->positionX, 32.0f) << period;
        EXPECT_EQ(still->positionY, 48.0f) << period;
    }
    // A missing action draws nothing.
    auto* blank = Put(new SceneClassCloud("tcloud.act", "nothing", 2, 3, 12, 8, 10));
    camera.calls.clear();
    blank->primarySwitchSingleParam(MsgDraw, 0, 0);
    EXPECT_TRUE(camera.calls.empty());
}

TEST_F(SceneryTest, NoiseTriesEvery162TicksAndPlaysAThirdOfTheTime) {
    for (uint32_t seed : {1u, 77u, 4242u}) {
        // Seeding has to come before the noise is made, because its start counter is the first
        // number drawn.
        SetRngSeed(static_cast<int>(seed));
        Lcg rng(seed);
        auto* noise = Put(new SceneClassNoise(61));
        const int start = rng.Next() % 100;
        EXPECT_EQ(noise->counter, start);
        f.scene->received.clear();
        int expectedPlays = 0;
        int tries = 0;
        int counter = start;
        std::vector<int> playTicks;
        std::vector<int> expectedTicks;
        // The first try comes at tick 162 - start, for example 122 for a start of 40, and the next
        // ones follow 162 ticks apart. As start is below 100, exactly 60 tries fit into 162 * 60
        // ticks.
        for (int tick = 1; tick <= 162 * 60; ++tick) {
            const size_t before = f.scene->Of(MsgPlaySound).size();
            noise->primarySwitchSingleParam(MsgTick, 0, 0);
            if (f.scene->Of(MsgPlaySound).size() != before) {
                playTicks.push_back(tick);
            }
            if (counter++ >= 161) {
                ++tries;
                // Noise and scene draw from one generator, so the order counts: one number for the
                // try, then a second if it plays. Without that second draw the prediction would
                // run one number behind after the first sound.
                if (rng.Next() % 3 == 0) {
                    ++expectedPlays;
                    expectedTicks.push_back(tick);
                    rng.Next(); // the scene draws the sound's pan
                }
                counter = 0;
            }
        }
        EXPECT_EQ(playTicks, expectedTicks) << "seed " << seed;
        EXPECT_EQ(tries, 60);
        EXPECT_GT(expectedPlays, 8);
        EXPECT_LT(expectedPlays, 32);
        for (const Message& m : f.scene->Of(MsgPlaySound)) {
            EXPECT_EQ(m.p1, 61);
            EXPECT_EQ(m.p2, 0) << "panned at random by the scene";
        }
    }
}

TEST_F(SceneryTest, TriggerAreaStartsItsDialogueOnceForTheFirstPartyMemberInRowOrder) {
    auto* area = Put(new SceneClassRect(10, 10, 14, 12, 77, 30));
    FakeMember hostile(1);
    FakeMember first(2);
    // 0x82 contains the bit of value 2, so a party member is recognised by that bit and not by an
    // equal value.
    FakeMember second(0x82);
    f.scene->SetCollisionValueInRectangularRegion(13, 10, 1, 1, static_cast<short>(hostile.id));
    Tick(area, 3);
    EXPECT_TRUE(f.scene->Of(MsgStartDialogue).empty()) << "only party members trigger it";

    first.UpdateObjectOnGrid(11 * 16, 11 * 16);
    second.UpdateObjectOnGrid(14 * 16, 10 * 16);
    f.scene->SetCollisionValueInRectangularRegion(11, 11, 1, 1, static_cast<short>(first.id));
    f.scene->SetCollisionValueInRectangularRegion(14, 10, 1, 1, static_cast<short>(second.id));
    f.scene->SetCollisionValueInRectangularRegion(15, 10, 1, 1, static_cast<short>(second.id)); // outside
    GameFlags[30] = 1;
    Tick(area, 3);
    EXPECT_TRUE(f.scene->Of(MsgStartDialogue).empty()) << "its flag is set";
    GameFlags[30] = 0;
    // The ticks spent under the set flag did not use up the trigger, and the five ticks here give
    // one message although both members stay inside.
    Tick(area, 5);
    ASSERT_EQ(f.scene->Of(MsgStartDialogue).size(), 1u);
    EXPECT_EQ(f.scene->Of(MsgStartDialogue)[0].p1, 77);
    EXPECT_EQ(f.scene->Of(MsgStartDialogue)[0].p2, reinterpret_cast<long long>(&second))
        << "row 10 is scanned before row 11";
    EXPECT_EQ(area->triggerCount, 1);
}

TEST_F(SceneryTest, TriggerAreaCentresARealCamera) {
    SceneFixture real(60, 60);
    auto* area = new SceneClassRect(20, 20, 30, 30, 5, 31);
    real.scene->StoreAndInitializeObject(area);
    FakeMember member(2);
    member.UpdateObjectOnGrid(25 * 16, 26 * 16);
    real.Occupy(25, 26, member.id);
    area->primarySwitchSingleParam(MsgTick, 0, 0);
    // The target is the top left corner of the view, so half of its 495 x 480 pixels is taken off
    // the member's position: 400 - 247 = 153 and 416 - 240 = 176.
    EXPECT_EQ(real.camera->targetX, 25 * 16 - 247);
    EXPECT_EQ(real.camera->targetY, 26 * 16 - 240);
}

TEST_F(SceneryTest, BossShowsItsPhaseAttacksAndChanges) {
    auto* boss = Put(new SceneClassBoss("tboss.act", 20, 5, 40, 41));
    EXPECT_EQ(boss->pixelX, 21 * 16);
    EXPECT_EQ(boss->pixelY, 6 * 16);
    EXPECT_EQ(boss->ActionOfEntry(4), -1);
    EXPECT_EQ(boss->ActionOfEntry(8), -1);
    // Captures by reference, so a call reads the image of the latest tick. It is used where an
    // image is expected; a missing one is compared with nullptr directly.
    const auto image = [&] { return SolidImageIndex(*boss->sprite, boss->currentImage); };
    Tick(boss);
    EXPECT_EQ(image(), 0) << "stand1";

    GameFlags[40] = 1;
    // The flag works as a request: the boss takes it by setting it back to 0, so one request gives
    // one attack.
    Tick(boss);
    EXPECT_EQ(GameFlags[40], 0) << "the boss clears its attack flag";
    EXPECT_EQ(boss->state, SceneClassBoss::kAttacking);
    std::vector<int> attack;
    while (boss->state == SceneClassBoss::kAttacking && attack.size() < 10) {
        Tick(boss);
        attack.push_back(image());
    }
    // The stand tick that starts the attack counts as its first frame.
    EXPECT_EQ(attack, (std::vector<int>{5, 6})) << "attack1";

    GameFlags[41] = 1;
    Tick(boss);
    EXPECT_EQ(boss->phase, 1);
    std::vector<int> change;
    while (boss->state == SceneClassBoss::kChanging && change.size() < 10) {
        Tick(boss);
        change.push_back(image());
    }
    EXPECT_EQ(change, (std::vector<int>{8, 10})) << "change1 every second frame";
    Tick(boss);
    EXPECT_EQ(image(), 1) << "stand2";

    // Attack and change in the same tick: the change plays.
    GameFlags[40] = 1;
    GameFlags[41] = 2;
    Tick(boss);
    EXPECT_EQ(boss->state, SceneClassBoss::kChanging);
    EXPECT_EQ(boss->phase, 2);
    // The second attack was overridden on screen but still played its sound, so 80 and 81 appear
    // as a pair both times.
    EXPECT_EQ(SoundsPlayed(*f.scene), (std::vector<long long>{80, 81, 80, 81}));

    // Phases without an action of their own show nothing, however far the flag goes.
    for (int phase : {3, 4, 9, -1, 1 << 30}) {
        GameFlags[41] = phase;
        Tick(boss, 12);
        EXPECT_EQ(boss->phase, phase);
        EXPECT_EQ(boss->state, SceneClassBoss::kStanding) << phase;
        // Phase 3 has a standing image but no attack, so a missing action has to blank the boss
        // for that state alone. The other values have neither, and with -1 and 1 << 30 among them
        // the phase must be checked at both ends before it picks an action.
        if (phase == 3) {
            EXPECT_EQ(image(), 3) << "stand4";
            GameFlags[40] = 1;
            Tick(boss, 2);
            EXPECT_EQ(boss->currentImage, nullptr) << "no attack of phase 3";
            Tick(boss, 2);
        } else {
            EXPECT_EQ(boss->currentImage, nullptr) << phase;
        }
    }
    camera.calls.clear();
    boss->primarySwitchSingleParam(MsgDraw, 0, 0);
    EXPECT_TRUE(camera.calls.empty());
}

TEST_F(SceneryTest, BossWithFlagZeroNeverAttacks) {
    // Flag 0 is 1, so taken as a real flag it would start an attack at once and then be cleared.
    // As an attack flag, 0 has to mean none: the boss stands and flag 0 keeps its 1.
    auto* boss = Put(new SceneClassBoss("tboss.act", 20, 5, 0, 41));
    Tick(boss, 5);
    EXPECT_EQ(boss->state, SceneClassBoss::kStanding);
    EXPECT_EQ(GameFlags[0], 1);
    camera.calls.clear();
    boss->primarySwitchSingleParam(MsgDraw, 0, 0);
    ASSERT_EQ(camera.calls.size(), 1u);
    EXPECT_EQ(camera.calls[0].depth, 6 * 16 + 960);
}

TEST_F(SceneryTest, AnimatedBackgroundLoopsFromARandomFrameInItsLayer) {
    struct Case {
        int layer;
        int depth;
    };
    // Row 7 gives a depth of 112; layer 1 adds 480 and layer 2 adds 960. Layer -3 gets the same
    // depth as 2, so a value below the range is not taken for layer 0.
    const Case cases[] = {{0, 7 * 16}, {1, 37 * 16}, {2, 67 * 16}, {-3, 67 * 16}};
    for (const Case& c : cases) {
        SetRngSeed(c.layer + 10);
        Lcg rng(static_cast<uint32_t>(c.layer + 10));
        auto* anim = Put(new SceneClassAnimatedBackground("tanim.act", "loop", 9, 7, c.layer));
        EXPECT_EQ(anim->counter, rng.Next() & 127);
        EXPECT_EQ(anim->depth, c.depth);
        EXPECT_EQ(anim->cellX, 9);
        std::vector<int> frames;
        for (int tick = 0; tick < 6; ++tick) {
            camera.calls.clear();
            anim->primarySwitchSingleParam(MsgDraw, 0, 0);
            ASSERT_EQ(camera.calls.size(), 2u);
            EXPECT_EQ(camera.calls[0].x, 9 * 16);
            EXPECT_EQ(camera.calls[0].y, 7 * 16);
            EXPECT_EQ(camera.calls[0].depth, c.depth);
            EXPECT_EQ(camera.calls[1].depth, 7 * 16);
            frames.push_back(SolidImageIndex(*anim->sprite, camera.calls[0].sprite));
            Tick(anim);
        }
        // Six ticks have gone by, so taking 6 off gives the counter at the first draw. The action
        // has four images: a first of 127 gives 3, 0, 1, 2, 3, 0.
        const int first = anim->counter - 6;
        std::vector<int> expected;
        for (int i = 0; i < 6; ++i) {
            expected.push_back((first + i) % 4);
        }
        EXPECT_EQ(frames, expected) << "layer " << c.layer;
    }
}

} // namespace
