/*
 * Serialises images into the bytes of a sprite data file, with every count, colour, coordinate and
 * size stored in two bytes.
 */
#include "graphics/sprite_data_writer.h"

#include "graphics/rle_packets.h"

namespace {

void PutI16(std::vector<uint8_t>& out, int value) {
    // Low byte first; negative values keep their two's complement form, so -2 is written as FE FF.
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

} // namespace

void EncodeSpriteDataFile(const std::vector<SpriteSourceImage>& images, std::vector<uint8_t>& file) {
    PutI16(file, static_cast<int>(images.size()));
    for (const SpriteSourceImage& image : images) {
        PutI16(file, static_cast<int>(image.palette.size()));
        for (uint16_t colour : image.palette) {
            PutI16(file, colour);
        }
        PutI16(file, image.x);
        PutI16(file, image.y);
        PutI16(file, image.width);
        PutI16(file, image.height);
        EncodeRlePackets(image.indices, file);
    }
}

uint16_t ToFileColor(int red, int green, int blue) {
    // The low bits of each channel are dropped: (255, 130, 9) gives 0xF800 | 0x0400 | 0x0001 =
    // 0xFC01.
    return static_cast<uint16_t>(((red & 0xF8) << 8) | ((green & 0xFC) << 3) | ((blue & 0xFF) >> 3));
}
