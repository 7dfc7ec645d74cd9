// Screenshots and rendered sprites of the end-to-end replays, read through ImageMagick as 8-bit RGBA, and
// the 16-bit colours the game drew them in.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "golden_trace.h"

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // rows top-down

    const uint8_t* At(int x, int y) const {
        return rgba.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
};

// Reads the image NAME in folder; an empty image when it cannot be read.
inline Image ReadImageIn(const std::filesystem::path& folder, const std::string& name) {
    Image image;
    const std::filesystem::path size = folder / (name + ".size");
    const std::filesystem::path raw = folder / (name + ".rgba");
    const std::string command = "cd '" + folder.string() + "' && identify -format '%w %h' '" + name + "' >'" +
                                size.string() + "' && convert '" + name + "' -depth 8 'rgba:" + raw.string() +
                                "'";
    if (std::system(command.c_str()) != 0) {
        return image;
    }
    std::istringstream(ReadFile(size)) >> image.width >> image.height;
    const std::string bytes = ReadFile(raw);
    if (image.width <= 0 || image.height <= 0 ||
        bytes.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        return Image{};
    }
    image.rgba.assign(bytes.begin(), bytes.end());
    return image;
}

inline int DifferingPixels(const Image& a, const Image& b) {
    int count = 0;
    for (size_t at = 0; at < a.rgba.size() && at < b.rgba.size(); at += 4) {
        count +=
            (a.rgba[at] != b.rgba[at] || a.rgba[at + 1] != b.rgba[at + 1] || a.rgba[at + 2] != b.rgba[at + 2])
                ? 1
                : 0;
    }
    return count;
}

// The 16-bit 5-6-5 pixel a 24-bit screen pixel was widened from.
inline uint16_t To565(const uint8_t* rgb) {
    return static_cast<uint16_t>((rgb[0] >> 3) << 11 | (rgb[1] >> 2) << 5 | rgb[2] >> 3);
}
