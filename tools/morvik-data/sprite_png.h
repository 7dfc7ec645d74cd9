// PNG files of the sprite commands: frames read with their exact palette indices (or as RGBA when they are
// true-colour). Through libpng; pictures are written by png_files.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FramePicture {
    int width = 0;
    int height = 0;
    bool indexed = false;
    std::vector<uint8_t> indices; // indexed: one palette index per pixel, as stored in the file
    std::vector<uint8_t> palette; // indexed: red, green, blue of each palette entry the file gives
    std::vector<uint8_t> rgba;    // true colour: red, green, blue, alpha per pixel
};

// Reads a PNG frame; false with a reason in error.
bool ReadFramePng(const std::string& path, FramePicture& picture, std::string& error);
