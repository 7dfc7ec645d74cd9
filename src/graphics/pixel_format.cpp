/*
 * Keeps the display's channel layout in globals and converts colours through them.
 * DerivePixelFormat turns each channel mask into a shift, a count of dropped bits and a share of
 * RgbMask. Packing and unpacking read the globals at each call, so pixels packed earlier keep
 * their old layout when the format changes.
 */
#include "graphics/pixel_format.h"

int32_t RedOffset1 = 10;
int32_t GreenOffset1 = 5;
int32_t BlueOffset1 = 0;
int32_t InvRedOffset = 3;
int32_t InvGreenOffset = 3;
int32_t InvBlueOffset = 3;
int32_t RgbMask = 0x7BDE;

namespace {

struct ChannelPlacement {
    int32_t offset;
    int32_t inv;
    int32_t maskShare;
};

// The offset is the count of zero bits below the lowest set bit; the width is the run of set bits from
// there. A mask of 0 yields an empty channel (offset 0, width 0).
ChannelPlacement PlaceChannel(uint32_t mask) {
    // Dropping 8 bits leaves nothing of an 8-bit value, so an empty channel packs as 0.
    ChannelPlacement placement{0, 8, 0};
    if (mask == 0) {
        return placement;
    }
    int32_t offset = 0;
    while (((mask >> offset) & 1u) == 0) {
        ++offset;
    }
    int32_t width = 0;
    while (offset + width < 32 && ((mask >> (offset + width)) & 1u) != 0) {
        ++width;
    }
    if (width > 8) {
        width = 8; // wider channels keep their top 8 bits; a 16-bit display never has them
    }
    placement.offset = offset;
    placement.inv = 8 - width;
    // Subtracting 2 clears the channel's lowest bit: width 5 at offset 10 gives 30 << 10, or
    // 0x7800.
    placement.maskShare = static_cast<int32_t>(((1u << width) - 2u) << offset);
    return placement;
}

// The left shift pushes higher channels past bit 7, where the mask removes them.
int Unpack(uint32_t pixel, int32_t offset, int32_t inv) {
    return static_cast<int>(((pixel >> offset) << inv) & 0xFF);
}

} // namespace

void DerivePixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
    const ChannelPlacement red = PlaceChannel(redMask);
    const ChannelPlacement green = PlaceChannel(greenMask);
    const ChannelPlacement blue = PlaceChannel(blueMask);
    RedOffset1 = red.offset;
    GreenOffset1 = green.offset;
    BlueOffset1 = blue.offset;
    InvRedOffset = red.inv;
    InvGreenOffset = green.inv;
    InvBlueOffset = blue.inv;
    RgbMask = red.maskShare | green.maskShare | blue.maskShare;
}

void ResetPixelFormat() {
    RedOffset1 = 10;
    GreenOffset1 = 5;
    BlueOffset1 = 0;
    InvRedOffset = 3;
    InvGreenOffset = 3;
    InvBlueOffset = 3;
    RgbMask = 0x7BDE;
}

// Only the low 8 bits of each argument count, so 256 packs like 0; values are not clamped.
uint16_t PackPixel(int red, int green, int blue) {
    const uint32_t r = static_cast<uint32_t>((red & 0xFF) >> InvRedOffset) << RedOffset1;
    const uint32_t g = static_cast<uint32_t>((green & 0xFF) >> InvGreenOffset) << GreenOffset1;
    const uint32_t b = static_cast<uint32_t>((blue & 0xFF) >> InvBlueOffset) << BlueOffset1;
    return static_cast<uint16_t>(r | g | b);
}

int PixelRed(uint32_t pixel) {
    return Unpack(pixel, RedOffset1, InvRedOffset);
}
int PixelGreen(uint32_t pixel) {
    return Unpack(pixel, GreenOffset1, InvGreenOffset);
}
int PixelBlue(uint32_t pixel) {
    return Unpack(pixel, BlueOffset1, InvBlueOffset);
}

uint16_t FileColorToPixel(uint16_t fileColor) {
    // Each 5-6-5 field is moved to the top of its byte first: 0xFFFF becomes 248, 252, 248, which
    // packs to 0x7FFF in 5-5-5.
    return PackPixel((fileColor >> 8) & 0xF8, (fileColor >> 3) & 0xFC, (fileColor << 3) & 0xFF);
}
