// The demo's characters on the real program, headless (see characters.rpl): a party member selected by a
// click and walked across the village's first view, the party walked to the stair, a fight with the goblin
// there, its potion dropped and picked up, then the party down the stair into the dungeon, where a slime
// of the first room falls, drops its draught and the draught is picked up. Besides the golden trace, the
// shots are checked by the colours of the sprites as the content tool renders them from the same archive.
// After an intended change of the demo's village, its characters or their rules, write the trace anew with
//   MORVIK_UPDATE_GOLDEN=1 ctest --test-dir build -R CharactersReplay
// and look at the shots it leaves in build/tests/e2e/characters/run/<test name>/ before committing it.
#include "../golden_trace.h"
#include "../shot_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = MORVIK_CHARACTERS_E2E_SOURCE_DIR;
const fs::path kRunRoot = MORVIK_CHARACTERS_E2E_WORK_DIR;
constexpr long kQuitTick = 1770;

fs::path Work() {
    return kRunRoot / ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

int RunInWork(const std::string& command) {
    const int status = std::system(("cd '" + Work().string() + "' && " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The strong colour covering most of one sprite image, as the game draws it: rendered by the content tool
// from the descriptor and sprite file extracted from the demo's archive. Greys (the outlines every sprite
// shares) do not count.
uint16_t MainColourOf(const std::string& descriptor, const std::string& action) {
    const std::string png = descriptor + "-" + action + ".png";
    if (RunInWork(std::string("'") + MORVIK_CHARACTERS_E2E_DATA_TOOL + "' act render sprites/" + descriptor +
                  " '" + action + "' 0 0 -o '" + png + "' >/dev/null") != 0) {
        return 0;
    }
    const Image image = ReadImageIn(Work(), png);
    std::map<uint16_t, int> counts;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            const int strength = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
            if (p[3] == 255 && strength > 40) {
                ++counts[To565(p)];
            }
        }
    }
    uint16_t best = 0;
    int most = 0;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            best = colour;
            most = count;
        }
    }
    return best;
}

struct Region {
    int x0, y0, x1, y1;
};

int CountColour(const Image& shot, uint16_t colour, Region r) {
    int count = 0;
    for (int y = r.y0; y < r.y1 && y < shot.height; ++y) {
        for (int x = r.x0; x < r.x1 && x < shot.width; ++x) {
            count += To565(shot.At(x, y)) == colour ? 1 : 0;
        }
    }
    return count;
}

class CharactersReplay : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(Work());
        fs::create_directories(Work() / "sprites");
        LinkDemoArchives(MORVIK_CHARACTERS_E2E_DEMO_DIR, Work());
        fs::copy_file(kSource / "characters.rpl", Work() / "characters.rpl");
        exitCode =
            RunInWork(std::string("timeout 120 '") + MORVIK_CHARACTERS_E2E_BINARY +
                      "' --window --headless --replay characters.rpl --trace trace.txt >out.txt 2>err.txt");
        RunInWork(std::string("'") + MORVIK_CHARACTERS_E2E_DATA_TOOL +
                  "' pak extract visual.pak -C sprites armi1b.act armi1.spr bar1b.act bar1.spr dov1b.act "
                  "dov1.spr meil1b.act meil1.spr rick1b.act rick1.spr goblin.act goblin.spr slime.act "
                  "slime.spr item00.act item00.spr >/dev/null");
    }

    int exitCode = -1;
};

TEST_F(CharactersReplay, RunsWithoutComplaintToTheQuitTick) {
    const std::string errors = ReadFile(Work() / "err.txt");
    ASSERT_EQ(exitCode, 0) << errors;
    ExpectOnlyPlatformLines(errors);
    const std::string trace = ReadFile(Work() / "trace.txt");
    EXPECT_NE(trace.find("\n" + std::to_string(kQuitTick) + " "), std::string::npos);
}

TEST_F(CharactersReplay, TheClickedMemberIsMarkedAndWalksAcrossTheView) {
    const uint16_t robe = MainColourOf("armi1b.act", "stand");
    ASSERT_NE(robe, 0) << "armi's sprite renders";
    const Image start = ReadImageIn(Work(), "start.bmp");
    const Image selected = ReadImageIn(Work(), "selected.bmp");
    const Image walking = ReadImageIn(Work(), "walking.bmp");
    const Image arrived = ReadImageIn(Work(), "arrived.bmp");
    ASSERT_EQ(start.width, 640);
    ASSERT_EQ(arrived.width, 640);
    const Region startPlace{300, 400, 380, 480};
    const Region cornerPlace{560, 400, 640, 480};
    EXPECT_GT(CountColour(start, robe, startPlace), 20) << "armi stands where the scene file puts it";
    EXPECT_EQ(CountColour(start, robe, cornerPlace), 0);
    // The marker is drawn at the feet of the selected member only.
    int markerPixels = 0;
    for (int y = 440; y < 480; ++y) {
        for (int x = 300; x < 380; ++x) {
            markerPixels += To565(start.At(x, y)) != To565(selected.At(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(markerPixels, 30);
    EXPECT_GT(DifferingPixels(start, walking), 0);
    EXPECT_EQ(CountColour(arrived, robe, startPlace), 0) << "armi has left";
    EXPECT_GT(CountColour(arrived, robe, cornerPlace), 20) << "armi stands in the corner it was sent to";
}

// A goblin drops one of its two items, whichever the random generator picks by the time it falls.
TEST_F(CharactersReplay, TheGoblinFallsAndItsDropIsPickedUp) {
    const uint16_t goblin = MainColourOf("goblin.act", "stand");
    const uint16_t potion = MainColourOf("item00.act", "@7");
    const uint16_t other = MainColourOf("item00.act", "@11");
    ASSERT_NE(goblin, 0);
    ASSERT_NE(potion, 0);
    ASSERT_NE(other, 0);
    const Image road = ReadImageIn(Work(), "road.bmp");
    const Image fight = ReadImageIn(Work(), "fight.bmp");
    const Image dropped = ReadImageIn(Work(), "dropped.bmp");
    const Image picked = ReadImageIn(Work(), "picked.bmp");
    ASSERT_EQ(fight.width, 640);
    ASSERT_EQ(picked.width, 640);
    const Region playArea{145, 0, 640, 480};
    const Region potionPlace{265, 325, 305, 365};
    EXPECT_GT(CountColour(fight, goblin, playArea), 20) << "the goblin stands and fights";
    EXPECT_EQ(CountColour(dropped, goblin, playArea), 0) << "the fallen goblin is drawn translucent";
    const auto drop = [&](const Image& image) {
        return CountColour(image, potion, potionPlace) + CountColour(image, other, potionPlace);
    };
    EXPECT_EQ(drop(fight), 0);
    EXPECT_GT(drop(dropped), 20) << "its drop lies on the road";
    EXPECT_EQ(drop(picked), 0) << "and is picked up";
    EXPECT_GT(DifferingPixels(road, fight), 640 * 480 / 4) << "the camera moved on to the stair";
}

// The whole party goes down the stair: every member's own colour shows in the dungeon's first room, none
// is left behind or lost on the way. A slime drops its draught or nothing, whichever the random generator
// picks; the replay is fixed, so the first slime to fall by the pillar drops its "@item" icon there.
TEST_F(CharactersReplay, ThePartyGoesDownTheStairAndASlimesDropIsPickedUp) {
    std::map<std::string, Image> shots;
    for (const char* name : {"picked", "stair", "dungeon", "slain", "taken"}) {
        shots[name] = ReadImageIn(Work(), std::string(name) + ".bmp");
        ASSERT_EQ(shots[name].width, 640) << name << ".bmp is a whole screen";
    }
    const Image& picked = shots["picked"];
    const Image& stair = shots["stair"];
    const Image& dungeon = shots["dungeon"];
    const Image& slain = shots["slain"];
    const Image& taken = shots["taken"];
    const Region playArea{145, 0, 640, 480};
    EXPECT_GT(DifferingPixels(picked, stair), 0) << "the first members have gone through";
    EXPECT_GT(DifferingPixels(stair, dungeon), 640 * 480 / 2) << "the view went down with the party";
    for (const char* member : {"rick1b.act", "meil1b.act", "bar1b.act", "armi1b.act", "dov1b.act"}) {
        const uint16_t colour = MainColourOf(member, "stand");
        ASSERT_NE(colour, 0) << member;
        // A member's colour shows more or less by the way it faces; over the three shots each shows plenty.
        const int shown = CountColour(dungeon, colour, playArea) + CountColour(slain, colour, playArea) +
                          CountColour(taken, colour, playArea);
        EXPECT_GT(shown, 50) << member << " is in the dungeon";
    }
    const uint16_t slime = MainColourOf("slime.act", "stand");
    ASSERT_NE(slime, 0);
    const uint16_t draught = MainColourOf("item00.act", "@7");
    ASSERT_NE(draught, 0);
    const Region dropPlace{322, 275, 352, 305};
    EXPECT_GT(CountColour(dungeon, slime, playArea), 20) << "the slimes stand in the first room";
    EXPECT_EQ(CountColour(dungeon, draught, dropPlace), 0);
    EXPECT_LT(CountColour(slain, slime, playArea), CountColour(dungeon, slime, playArea)) << "one has fallen";
    EXPECT_GT(CountColour(slain, draught, dropPlace), 20) << "its draught lies by the pillar";
    EXPECT_EQ(CountColour(taken, draught, dropPlace), 0) << "and is picked up";
    EXPECT_EQ(CountColour(taken, slime, playArea), 0) << "the other slime has fallen too";
}

TEST_F(CharactersReplay, TraceMatchesTheGoldenTrace) {
    const std::string trace = ReadFile(Work() / "trace.txt");
    ASSERT_FALSE(trace.empty());
    ExpectGoldenTrace(trace, kSource / "characters.trace");
}

} // namespace
