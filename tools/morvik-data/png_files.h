// Writing PNG files of whole pictures, through libpng: RGB pictures for the content tool's conversions,
// palette pictures for the demo's generated movie frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
    int width = 0;
    int height = 0;
    // Indexed pictures: one palette index per pixel and the palette (256 colours of three bytes).
    // True-colour pictures: three bytes per pixel, red, green, blue.
    bool indexed = false;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> palette;
};

// Writes a picture as RGB or, when indexed, as a palette PNG. Returns false with a reason in *error.
bool WritePng(const std::string& path, const PngPicture& picture, std::string* error);
