// Feeds arbitrary bytes to the sprite data file decoder and draws every sprite it made into a small
// window, so a bad segment would read or write outside a buffer under the sanitizers.
#include "graphics/game_window.h"
#include "graphics/pixel_format.h"
#include "graphics/sprite_data_file.h"

// Bad inputs write their one diagnostic line to standard error; run with -close_fd_mask=2 to hide them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameWindow window(0, 0, 64, 48);
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    SpriteSet set;
    const int xAdjust = size > 0 ? static_cast<int8_t>(data[size - 1]) : 0;
    DecodeSpriteDataFile({data, size}, "fuzz.spr", xAdjust, 0, set);
    window.PrepareRenderArrays();
    for (int i = 0; i < set.ImageCount(); ++i) {
        window.RenderClippedSprite(20, 20, set.solid[static_cast<size_t>(i)], i);
        window.RenderClippedSprite(20, 20, set.shadow[static_cast<size_t>(i)], -i - 1);
    }
    uint16_t picture[64 * 48];
    window.ComposeRows(picture, 64 * 2, true);
    FreeSpriteSet(set);
    return 0;
}
