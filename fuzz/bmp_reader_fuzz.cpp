// Feeds arbitrary bytes to the BMP reader, under both pixel formats' colour maps.
#include "graphics/bmp_image.h"
#include "graphics/pixel_format.h"

// Bad inputs write their one diagnostic line to standard error; run with -close_fd_mask=2 to hide them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    BitmapHandle bitmap = UnpackedFileBitmap::ParseBmpBytes({data, size}, "fuzz.bmp");
    if (bitmap != nullptr) {
        // Touch every pixel and its colour so a wrong size shows up under the sanitizers.
        volatile int sum = 0;
        for (int32_t k = 0; k < bitmap->width * bitmap->height; ++k) {
            sum = sum + bitmap->colourMap[bitmap->pixels[k]];
        }
    }
    return 0;
}
