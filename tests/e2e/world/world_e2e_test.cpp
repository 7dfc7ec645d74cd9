// The demo's world objects and a spell on the real program, headless (see world.rpl): a chest opened and
// its drop picked up, a door, the lever that slides the planks into a bridge, the river crossed, an ember
// rain cast from a spell slot on the goblin by the stair, and the stair down into the dungeon. Besides the
// golden trace, the shots are checked by what each step changes on the screen. After an intended change of
// the demo's village, its world objects, its spells or their rules, write the trace anew with
//   MORVIK_UPDATE_GOLDEN=1 ctest --test-dir build -R WorldReplay
// and look at the shots it leaves in build/tests/e2e/world/run/<test name>/ before committing it.
#include "../golden_trace.h"
#include "../shot_images.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = MORVIK_WORLD_E2E_SOURCE_DIR;
const fs::path kRunRoot = MORVIK_WORLD_E2E_WORK_DIR;
constexpr long kQuitTick = 3110;

fs::path Work() {
    return kRunRoot / ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

int RunInWork(const std::string& command) {
    const int status = std::system(("cd '" + Work().string() + "' && " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Region {
    int x0, y0, x1, y1;
};

// Pixels of a region that pass a test of their red, green and blue.
template <class Test>
int Count(const Image& shot, Region r, Test test) {
    int count = 0;
    for (int y = r.y0; y < r.y1 && y < shot.height; ++y) {
        for (int x = r.x0; x < r.x1 && x < shot.width; ++x) {
            const uint8_t* p = shot.At(x, y);
            count += test(p[0], p[1], p[2]) ? 1 : 0;
        }
    }
    return count;
}

long Brightness(const Image& shot, Region r) {
    long sum = 0;
    for (int y = r.y0; y < r.y1 && y < shot.height; ++y) {
        for (int x = r.x0; x < r.x1 && x < shot.width; ++x) {
            const uint8_t* p = shot.At(x, y);
            sum += p[0] + p[1] + p[2];
        }
    }
    return sum;
}

const Region kPlayArea{145, 0, 640, 480};

bool Water(int r, int g, int b) {
    return b > r + 60 && b > g;
}
bool Wood(int r, int g, int b) {
    return r > b + 50 && g > b;
}
bool Grass(int r, int g, int b) {
    return g > r + 25 && g > b + 25;
}
bool Flame(int r, int g, int b) {
    return r > 160 && r > b + 110 && g > 40;
}

class WorldReplay : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(Work());
        fs::create_directories(Work());
        LinkDemoArchives(MORVIK_WORLD_E2E_DEMO_DIR, Work());
        fs::copy_file(kSource / "world.rpl", Work() / "world.rpl");
        exitCode = RunInWork(std::string("timeout 120 '") + MORVIK_WORLD_E2E_BINARY +
                             "' --window --headless --replay world.rpl --trace trace.txt >out.txt 2>err.txt");
    }

    int exitCode = -1;
};

TEST_F(WorldReplay, RunsWithoutComplaintToTheQuitTick) {
    const std::string errors = ReadFile(Work() / "err.txt");
    ASSERT_EQ(exitCode, 0) << errors;
    ExpectOnlyPlatformLines(errors);
    const std::string trace = ReadFile(Work() / "trace.txt");
    EXPECT_NE(trace.find("\n" + std::to_string(kQuitTick) + " "), std::string::npos);
}

TEST_F(WorldReplay, TheLeverSlidesThePlanksOverTheRiver) {
    const Image river = ReadImageIn(Work(), "river.bmp");
    const Image lever = ReadImageIn(Work(), "lever.bmp");
    ASSERT_EQ(river.width, 640);
    ASSERT_EQ(lever.width, 640);
    // The planks' row 34 at columns 90-94, with the camera at 1136,246 (clear of the pointer and the cloud).
    const Region plank{470, 294, 530, 308};
    const int cells = (plank.x1 - plank.x0) * (plank.y1 - plank.y0);
    EXPECT_GT(Count(river, plank, Water), cells * 3 / 4) << "the river runs there before";
    EXPECT_GT(Count(lever, plank, Wood), cells * 3 / 4) << "a plank lies there after the lever";
}

TEST_F(WorldReplay, TheSpellDarkensTheViewWhileAimingThenBurnsAtTheTarget) {
    const Image before = ReadImageIn(Work(), "before.bmp");
    const Image aim = ReadImageIn(Work(), "aim.bmp");
    ASSERT_EQ(before.width, 640);
    ASSERT_EQ(aim.width, 640);
    EXPECT_LT(Brightness(aim, kPlayArea), Brightness(before, kPlayArea) * 3 / 4)
        << "the targeting window darkens the play area";
    const int flameBefore = Count(aim, kPlayArea, Flame);
    int flameMost = 0;
    for (const char* shot : {"cast1.bmp", "cast2.bmp", "cast3.bmp", "cast4.bmp"}) {
        const Image cast = ReadImageIn(Work(), shot);
        ASSERT_EQ(cast.width, 640) << shot;
        flameMost = std::max(flameMost, Count(cast, kPlayArea, Flame));
    }
    EXPECT_GT(flameMost, flameBefore + 40) << "ember bursts show at the target";
}

TEST_F(WorldReplay, TheStairLeadsIntoTheDungeon) {
    const Image crossed = ReadImageIn(Work(), "crossed.bmp");
    const Image dungeon = ReadImageIn(Work(), "dungeon.bmp");
    ASSERT_EQ(crossed.width, 640);
    ASSERT_EQ(dungeon.width, 640);
    const int area = (kPlayArea.x1 - kPlayArea.x0) * (kPlayArea.y1 - kPlayArea.y0);
    EXPECT_GT(Count(crossed, kPlayArea, Grass), area / 3) << "the village is green";
    EXPECT_LT(Count(dungeon, kPlayArea, Grass), area / 100) << "the dungeon is stone";
}

TEST_F(WorldReplay, TraceMatchesTheGoldenTrace) {
    ASSERT_EQ(exitCode, 0);
    ExpectGoldenTrace(ReadFile(Work() / "trace.txt"), kSource / "world.trace");
}

} // namespace
