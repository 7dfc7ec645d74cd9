// Writing sprite data files: the encoder behind the sprite compiler of the content tool, the demo art
// generator and the tests' fixtures.
#pragma once

#include <cstdint>
#include <vector>

struct SpriteSourceImage {
    int x = 0; // reference point from the left edge
    int y = 0; // reference point from the top edge
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices; // width x height, top row first: 0 transparent, 1 shadow, others colours
    // 5-6-5 colours for palette entries 0 upward; empty keeps the previous image's palette.
    std::vector<uint16_t> palette;
};

// Appends the sprite data file of images to file: the image count, then each image's palette, reference
// point, size and run-length packets.
void EncodeSpriteDataFile(const std::vector<SpriteSourceImage>& images, std::vector<uint8_t>& file);

// A colour as 5-6-5, the form sprite data files store.
uint16_t ToFileColor(int red, int green, int blue);
