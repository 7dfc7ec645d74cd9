// Builds movie files byte by byte for tests that need data the encoder would never write.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

class MovieBytes {
public:
    MovieBytes& Int16(int value) {
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
        return *this;
    }
    MovieBytes& Bytes(std::initializer_list<int> values) {
        for (int v : values) {
            bytes.push_back(static_cast<uint8_t>(v));
        }
        return *this;
    }
    MovieBytes& Skip(int count) { return Bytes({0}).Int16(count); }
    MovieBytes& Run(int count, int index) { return Bytes({128 + count, index}); }
    // Skips to the end of a frame that is at position `from`.
    MovieBytes& SkipRest(int from) {
        int left = 640 * 160 - from;
        while (left > 0) {
            const int step = left > 65535 ? 65535 : left;
            Skip(step);
            left -= step;
        }
        return *this;
    }
    std::vector<uint8_t> bytes;
};

// The test's display conversion: 5-6-5 without the pixel-format globals.
inline uint16_t TestPixel(int red, int green, int blue) {
    return static_cast<uint16_t>(((red & 0xF8) << 8) | ((green & 0xFC) << 3) | (blue >> 3));
}
