// Feeds arbitrary bytes to the sprite data file decoder and draws every sprite it made into a small
// window, so a bad segment would read or write outside a buffer under the sanitizers. The last twelve
// bytes, when there are that many, also give the descriptor's two adjustments and a drawing offset, any
// 32-bit values, so overflowing position arithmetic shows too.
#include "files/byte_reader.h"
#include "graphics/game_window.h"
#include "graphics/pixel_format.h"
#include "graphics/sprite_data_file.h"

// Bad inputs write their one diagnostic line to standard error; run with -close_fd_mask=2 to hide them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameWindow window(0, 0, 64, 48);
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    SpriteSet set;
    const std::span<const uint8_t> bytes(data, size);
    int32_t xAdjust = 0;
    int32_t yAdjust = 0;
    int32_t offset = 0;
    if (size >= 12) {
        ByteReader tail(bytes.last(12));
        tail.Int32(xAdjust);
        tail.Int32(yAdjust);
        tail.Int32(offset);
    }
    DecodeSpriteDataFile(bytes, "fuzz.spr", xAdjust, yAdjust, set);
    window.PrepareRenderArrays();
    for (int i = 0; i < set.ImageCount(); ++i) {
        window.RenderClippedSprite(20, 20, set.solid[static_cast<size_t>(i)], i);
        window.RenderClippedSprite(20, 20, set.shadow[static_cast<size_t>(i)], -i - 1);
        window.RenderClippedSprite(offset, offset, set.solid[static_cast<size_t>(i)], i);
    }
    uint16_t picture[64 * 48];
    window.ComposeRows(picture, 64 * 2, true);
    FreeSpriteSet(set);
    return 0;
}
