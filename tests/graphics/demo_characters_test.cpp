// The demo's characters as the game loads them: every sprite file name a character is looked up by, read
// from the built visual.pak through CoreActClass and its caches, holds every standard action with a solid
// and a shadow image for each frame in all eight directions; figures stand on their square, corpses lie
// across it, and the other names of a playable character share one sprite set.
#include "files/pak_archive.h"
#include "graphics/core_act.h"
#include "graphics/pixel_format.h"
#include "graphics/sprite_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kStandardActions[] = {"stand",   "walk",    "1natt1",  "2natt1",  "3natt1",  "1natt2",
                                        "2natt2",  "3natt2",  "damage",  "dead",    "magic",   "satt",
                                        "guard1",  "guard2",  "catt1-1", "catt1-2", "catt2-1", "catt2-2",
                                        "catt3-1", "catt3-2", "catt4-1", "catt4-2", "catt5-1", "catt5-2"};

// A character's first sprite file name and the other names the game may look it up by.
struct Family {
    std::string first;
    std::vector<std::string> others;
};

std::vector<Family> Families() {
    std::vector<Family> families;
    for (const std::string name :
         {"rick", "armi", "bar", "meil", "enli", "aris", "sha", "dov", "varcu", "snaik"}) {
        Family family{name + "1b.act", {name + "1t.act"}};
        for (const char* stage : {"2", "3"}) {
            family.others.push_back(name + stage + "b.act");
            family.others.push_back(name + stage + "t.act");
        }
        families.push_back(family);
    }
    families[0].others.insert(families[0].others.end(), {"rick4b.act", "rickbt.act"});
    families[9].others.insert(families[9].others.end(), {"snaik4b.act", "snaik4t.act"});
    for (const char* other :
         {"goblin.act", "skeleton.act", "slime.act", "warden.act", "farmer.act", "weaver.act", "elder.act"}) {
        families.push_back({other, {}});
    }
    return families;
}

// Where a sprite paints, relative to its reference point.
struct Extent {
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

Extent Painted(const ImageVectorWithHeader& sprite) {
    Extent e;
    ForEachSpriteRun(sprite, [&](int column, int row, const int16_t*, int count) {
        e.left = std::min(e.left, column - sprite.x);
        e.right = std::max(e.right, column + count - 1 - sprite.x);
        e.top = std::min(e.top, row - sprite.y);
        e.bottom = std::max(e.bottom, row - sprite.y);
    });
    return e;
}

class DemoCharacters : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        DerivePixelFormat(0xF800, 0x07E0, 0x001F);
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(MORVIK_DEMO_DIR);
        ProcessPakFile("visual.pak");
        std::filesystem::current_path(previous);
    }
};

TEST_F(DemoCharacters, EveryNameHoldsEveryStandardActionWithItsShadowInEightDirections) {
    for (const Family& family : Families()) {
        std::vector<std::string> names = family.others;
        names.insert(names.begin(), family.first);
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            CoreActClass act(name.c_str());
            ASSERT_GT(act.ImagesPerDirection(), 0);
            ASSERT_EQ(act.ImageCount(), 8 * act.ImagesPerDirection());
            for (const char* action : kStandardActions) {
                SCOPED_TRACE(action);
                const int index = act.GetActionIndexByName(action);
                ASSERT_GE(index, 0);
                const int frames = act.GetFrameCountForAction(index);
                ASSERT_GT(frames, 0);
                for (unsigned char direction = 0; direction < 8; ++direction) {
                    for (int frame = 0; frame < frames; ++frame) {
                        const auto f = static_cast<unsigned short>(frame);
                        const ImageVectorWithHeader* solid = act.GetSolidSpriteForAction(index, f, direction);
                        const ImageVectorWithHeader* shadow =
                            act.GetShadowSpriteForAction(index, f, direction);
                        ASSERT_NE(solid, nullptr);
                        ASSERT_NE(shadow, nullptr);
                        ASSERT_GT(solid->height, 0) << "direction " << int(direction) << " frame " << frame;
                        ASSERT_GT(shadow->height, 0) << "direction " << int(direction) << " frame " << frame;
                    }
                }
            }
            // The guard is raised over two frames at least, and a step takes half the walk.
            EXPECT_GE(act.GetFrameCountForAction(act.GetActionIndexByName("guard1")), 2);
            EXPECT_EQ(act.GetFrameCountForAction(act.GetActionIndexByName("walk")) % 2, 0);
        }
    }
}

TEST_F(DemoCharacters, FiguresStandOnTheirSquareAndCorpsesLieAcrossIt) {
    for (const Family& family : Families()) {
        SCOPED_TRACE(family.first);
        CoreActClass act(family.first.c_str());
        const int stand = act.GetActionIndexByName("stand");
        const int dead = act.GetActionIndexByName("dead");
        ASSERT_GE(stand, 0);
        ASSERT_GE(dead, 0);
        const auto last = static_cast<unsigned short>(act.GetFrameCountForAction(dead) - 1);
        for (unsigned char direction = 0; direction < 8; ++direction) {
            SCOPED_TRACE(int(direction));
            const ImageVectorWithHeader* up = act.GetSolidSpriteForAction(stand, 0, direction);
            const ImageVectorWithHeader* down = act.GetSolidSpriteForAction(dead, last, direction);
            ASSERT_NE(up, nullptr);
            ASSERT_NE(down, nullptr);
            // The reference point is the centre of the character's 2 x 2 cells: the feet are in the lower
            // half of the square, the figure rises above its centre and keeps within its neighbours.
            const Extent standing = Painted(*up);
            EXPECT_GE(standing.bottom, 1);
            EXPECT_LT(standing.bottom, 16);
            EXPECT_LT(standing.top, -4);
            EXPECT_GE(standing.left, -28);
            EXPECT_LE(standing.right, 28);
            // The corpse lies across the picture: lower and wider than the standing figure.
            const Extent lying = Painted(*down);
            EXPECT_LT(lying.Height(), standing.Height());
            EXPECT_GT(lying.Width(), standing.Width());
            EXPECT_LE(lying.bottom, 24);
        }
    }
}

TEST_F(DemoCharacters, TheOtherNamesOfACharacterShareItsSprites) {
    for (const Family& family : Families()) {
        CoreActClass first(family.first.c_str());
        ASSERT_GT(first.ImageCount(), 0) << family.first;
        for (const std::string& other : family.others) {
            CoreActClass again(other.c_str());
            EXPECT_EQ(again.SolidImages(), first.SolidImages()) << other << " beside " << family.first;
        }
    }
}

} // namespace
