// Writing PNG files of whole pictures, through libpng into the tool's OutputFile.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // three bytes per pixel, red, green, blue, rows top to bottom
};

// Writes width x height pixels of three (RGB) or four (RGBA) bytes each, rows top to bottom, as a PNG.
// Returns false with a reason in error; the target is then left as it was.
bool WritePngPixels(const std::string& path, int width, int height, int channels,
                    std::span<const uint8_t> pixels, std::string& error);

// Writes a picture as an RGB PNG. Returns false with a reason in *error.
bool WritePng(const std::string& path, const PngPicture& picture, std::string* error);
