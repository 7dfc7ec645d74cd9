// The darkening of what the party does not see, drawn over the play area through the scene's camera.

#include <algorithm>
#include <array>

#include "scene/camera_base.h"
#include "scene/grid_handler.h"

namespace {

// The darkening blocks sit just behind everything else that is blended.
constexpr int kDarkDepth = -65525;
// The visible area is 528 x 480 pixels; a block is at most 560 x 32 pixels.
constexpr int kViewRight = 527;
constexpr int kViewBottom = 479;
constexpr int kMaxBlockPixels = 560 * 32;

// All black: the pixel source of every darkening block. The camera only reads it.
short* BlackPixels() {
    static std::array<short, kMaxBlockPixels> pixels{};
    return pixels.data();
}

void DrawBlack(SceneClassCameraBase* camera, int x, int y, int width, int height) {
    camera->DrawRectangle(x, y, BlackPixels(), width, height, kDarkDepth);
}

} // namespace

void GridHandler::UpdateVisibilityRendering(unsigned x, unsigned y, SceneClassCameraBase* camera, int mode) {
    if (camera == nullptr) {
        return;
    }
    if (mode != 0) {
        DarkenAroundCharacter(x, y, camera);
    } else {
        DarkenUnseenBlocks(camera);
    }
}

// Everything dark but 64 x 64 pixels around the character, in 16-pixel bands. The camera position is read
// again after every block, as a camera may move while it draws.
void GridHandler::DarkenAroundCharacter(unsigned x, unsigned y, SceneClassCameraBase* camera) {
    const int charX = static_cast<int>(x & ~15u);
    const int charY = static_cast<int>(y & ~15u);
    const int left = camera->x & ~15;
    for (int r = camera->y & ~15; r <= camera->y + kViewBottom; r += 16) {
        if (r < charY - 16 || r > charY + 47) {
            DrawBlack(camera, left, r, kViewRight, 16);
        } else {
            if (charX - 16 > left) {
                // A character beyond the view's right edge would ask for a block wider than the view, and
                // the camera reads its source row by row at that width: only the visible part is drawn.
                DrawBlack(camera, left, r, std::min(charX - left - 16, kViewRight), 16);
            }
            DrawBlack(camera, charX + 48, r, kViewRight, 16);
        }
    }
}

// The unseen blocks, in 32-pixel bands, one rectangle per run of unseen entries. A seen run moves the
// offset by 16 pixels less than its width, so every later block of the band is drawn 16 pixels further
// left per seen run before it: the game's dark edges overlap the seen area by half a block.
void GridHandler::DarkenUnseenBlocks(SceneClassCameraBase* camera) {
    for (int r = camera->y & ~31; r <= camera->y + kViewBottom; r += 32) {
        const int by = r >> 5;
        int bx = (camera->x & ~31) >> 5;
        int o = 0;
        while (o <= 495) {
            if (VisibilityAt(bx++, by) != 0) {
                o += 16;
                while (o <= kViewRight && VisibilityAt(bx, by) != 0) {
                    ++bx;
                    o += 32;
                }
            } else {
                int e = o + 32;
                while (e <= kViewRight && VisibilityAt(bx, by) == 0) {
                    ++bx;
                    e += 32;
                }
                DrawBlack(camera, (camera->x & ~31) + o, r, e - o, 32);
                o = e;
            }
        }
    }
}
