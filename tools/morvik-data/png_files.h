// Writing RGB PNG files of whole pictures, through libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // three bytes per pixel, red, green, blue, rows top to bottom
};

// Writes a picture as an RGB PNG. Returns false with a reason in *error.
bool WritePng(const std::string& path, const PngPicture& picture, std::string* error);
