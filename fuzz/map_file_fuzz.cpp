// Feeds arbitrary bytes to the map loader: the file is parsed, loaded into a scene (its grids, tile cache,
// sprites and buckets), and the camera is moved and the scene drawn at a few places chosen by the input,
// so a bad count, tile number or placement would read or write outside a buffer under the sanitizers.
#include <cstdint>
#include <cstring>

#include "graphics/game_window.h"
#include "graphics/pixel_format.h"
#include "graphics/play_area_window.h"
#include "scene/camera_base.h"
#include "scene/messages.h"
#include "scene/scene_class_map.h"
#include "scene/scene_handler.h"

namespace {

// A camera that draws sprites into the play area as the scene camera does.
class FuzzCamera : public SceneClassCameraBase {
public:
    void DrawSprite(int px, int py, ImageVectorWithHeader* sprite, int depth) override {
        GameWindowRightSide->RenderClippedSprite(px - x, py - y, sprite, depth);
    }
};

} // namespace

// Bad inputs write their one diagnostic line to standard error; run with -close_fd_mask=2 to hide them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameWindow window(145, 0, 495, 480);
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    GameWindowRightSide = &window;
    SceneHandler scene("fuzz");
    auto* map = new SceneClassMap(nullptr, nullptr);
    scene.StoreAndInitializeObject(map);
    map->LoadTmpBytes({data, size}, "fuzz.tmp");
    FuzzCamera camera;
    scene.primarySwitchSingleParam(MsgSetSceneRole, 2, reinterpret_cast<long long>(&camera));
    // The last bytes choose camera positions, inside and beyond the scene.
    const size_t moves = size < 16 ? size / 4 : 4;
    for (size_t i = 0; i <= moves; ++i) {
        int16_t dx = 0;
        int16_t dy = 0;
        if (i < moves) {
            std::memcpy(&dx, data + size - 4 * (i + 1), 2);
            std::memcpy(&dy, data + size - 4 * (i + 1) + 2, 2);
        }
        camera.x = dx;
        camera.y = dy;
        window.PrepareRenderArrays();
        scene.primarySwitchSingleParam(MsgDraw, 0, 0);
    }
    static uint16_t frame[495 * 480];
    window.ComposeRows(frame, 495 * 2, true);
    GameWindowRightSide = nullptr;
    return 0;
}
