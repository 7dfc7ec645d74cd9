// Feeds any bytes to the movie decoder and decodes every frame it accepts.
#include "graphics/movie_decoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

uint16_t Pixel(int red, int green, int blue) {
    return static_cast<uint16_t>(((red & 0xF8) << 8) | ((green & 0xFC) << 3) | (blue >> 3));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MovieDecoder decoder(std::vector<uint8_t>(data, data + size), Pixel);
    while (decoder.DecodeNextFrame()) {
    }
    // A stopped movie either ran out of frames or says why.
    if (decoder.FramesDecoded() < decoder.FrameCount() && !decoder.Failed()) {
        __builtin_trap();
    }
    return 0;
}
