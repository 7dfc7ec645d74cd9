#include <gtest/gtest.h>

#include <vector>

#include "grid_text.h"
#include "scene/camera_base.h"
#include "scene/grid_handler.h"

namespace {

struct Block {
    int x, y, width, height;
    bool operator==(const Block&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Block& b) {
    return out << "(" << b.x << "," << b.y << " " << b.width << "x" << b.height << ")";
}

// A camera that records the rectangles drawn through it and checks that they are black and behind.
class RecordingCamera : public SceneClassCameraBase {
public:
    void DrawRectangle(int bx, int by, short* pixels, int width, int height, int depth) override {
        blocks.push_back({bx, by, width, height});
        EXPECT_EQ(depth, -65525);
        for (int i = 0; i < width * height; ++i) {
            ASSERT_EQ(pixels[i], 0) << "pixel " << i;
        }
    }
    std::vector<Block> blocks;
};

class Darkening : public testing::Test {
protected:
    void SetUp() override { FillWalledFloor(grid, 80, 80); }
    void SeeAll() {
        for (int by = 0; by < grid.HalfHeight(); ++by) {
            for (int bx = 0; bx < grid.HalfWidth(); ++bx) {
                grid.SetVisibilityAtPosition(bx, by, 1);
            }
        }
    }
    GridHandler grid;
    RecordingCamera camera;
};

TEST_F(Darkening, UnseenBandRowIsOneBlockWiderThanTheView) {
    camera.x = 100;
    camera.y = 50;
    grid.UpdateVisibilityRendering(0, 0, &camera, 0);
    ASSERT_EQ(camera.blocks.size(), 16u); // bands 32, 64, ... 512
    for (size_t i = 0; i < camera.blocks.size(); ++i) {
        EXPECT_EQ(camera.blocks[i], (Block{96, 32 + 32 * static_cast<int>(i), 544, 32}));
    }
}

TEST_F(Darkening, SeenSceneDrawsNothing) {
    SeeAll();
    camera.x = 64;
    camera.y = 64;
    grid.UpdateVisibilityRendering(0, 0, &camera, 0);
    EXPECT_TRUE(camera.blocks.empty());
}

TEST_F(Darkening, BlocksAfterASeenRunAreDrawnHalfABlockFurtherLeft) {
    camera.x = 0;
    camera.y = 0;
    // Band 0 sees blocks 2 and 3; band 1 sees block 0 only; the rest is dark.
    grid.SetVisibilityAtPosition(2, 0, 1);
    grid.SetVisibilityAtPosition(3, 0, 1);
    grid.SetVisibilityAtPosition(0, 1, 1);
    grid.UpdateVisibilityRendering(0, 0, &camera, 0);
    ASSERT_GE(camera.blocks.size(), 3u);
    EXPECT_EQ(camera.blocks[0], (Block{0, 0, 64, 32}));
    EXPECT_EQ(camera.blocks[1], (Block{112, 0, 416, 32}));
    EXPECT_EQ(camera.blocks[2], (Block{16, 32, 512, 32}));
    EXPECT_EQ(camera.blocks.size(), 16u); // 15 bands, the first with two blocks
}

TEST_F(Darkening, CameraOffTheMapDarkensEverything) {
    SeeAll();
    camera.x = -4000;
    camera.y = 90000;
    grid.UpdateVisibilityRendering(0, 0, &camera, 0);
    EXPECT_EQ(camera.blocks.size(), 16u); // one full block per band: 89984 ... 90464
}

struct WindowCase {
    const char* name;
    unsigned charX, charY;
    int cameraX, cameraY;
    std::vector<Block> expectedInWindowBands; // the blocks of each band of the character's window
    int windowBands;
    int bands;
};

class CharacterWindow : public Darkening, public testing::WithParamInterface<WindowCase> {};

TEST_P(CharacterWindow, EverythingButTheWindowIsDark) {
    const WindowCase& c = GetParam();
    camera.x = c.cameraX;
    camera.y = c.cameraY;
    grid.UpdateVisibilityRendering(c.charX, c.charY, &camera, 1);
    const int left = c.cameraX & ~15;
    const int top = static_cast<int>(c.charY & ~15u);
    std::vector<Block> expected;
    for (int r = c.cameraY & ~15; r <= c.cameraY + 479; r += 16) {
        if (r < top - 16 || r > top + 47) {
            expected.push_back({left, r, 527, 16});
            continue;
        }
        for (Block b : c.expectedInWindowBands) {
            b.y = r;
            expected.push_back(b);
        }
    }
    EXPECT_EQ(camera.blocks, expected);
    EXPECT_EQ(static_cast<int>(expected.size()),
              c.bands - c.windowBands + c.windowBands * static_cast<int>(c.expectedInWindowBands.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CharacterWindow,
    testing::Values(
        WindowCase{"Middle", 205, 150, 40, 20, {{32, 0, 144, 16}, {240, 0, 527, 16}}, 4, 31},
        // Too close to the left edge for a block on its left.
        WindowCase{"LeftEdge", 40, 150, 40, 20, {{80, 0, 527, 16}}, 4, 31},
        WindowCase{"TopOfView", 300, 0, 0, 0, {{0, 0, 272, 16}, {336, 0, 527, 16}}, 3, 30},
        // A character far right of the view (the camera scrolled away): the block on its left
        // is cut to the view, whose camera reads the black source at the block's width.
        WindowCase{"FarRightOfTheView", 4992, 150, 40, 20, {{32, 0, 527, 16}, {5040, 0, 527, 16}}, 4, 31}),
    [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

} // namespace
