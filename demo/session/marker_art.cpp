/*
 * Computes a small ring as palette indices, then builds a whole bitmap file in memory and writes
 * it in one go. The header fields, the 256-entry palette and the padded rows depend on each other,
 * so a change to one must be carried through to the others.
 */
#include "marker_art.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

constexpr int kWidth = 30;
constexpr int kHeight = 14;

// Low byte first, whatever the host's byte order: 1078 becomes 0x36, 0x04.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

} // namespace

bool WriteSelectionMarker(const std::string& outputDirectory) {
    // A ring seen from above: the points whose distance from the centre, measured in the squashed
    // ellipse, lies between 0.72 and 1. Inner pixels are the bright entry, the rim the darker one.
    std::vector<uint8_t> pixels(kWidth * kHeight, 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double dx = (x + 0.5 - kWidth / 2.0) / (kWidth / 2.0);
            const double dy = (y + 0.5 - kHeight / 2.0) / (kHeight / 2.0);
            // A squared distance, hence 0.52 for 0.72 squared. Row 7 starts 2, 2, 1, 1, 0.
            const double r = dx * dx + dy * dy;
            if (r <= 1.0 && r >= 0.52) {
                pixels[y * kWidth + x] = r > 0.8 ? 2 : 1;
            }
        }
    }
    // Rows are padded to a multiple of four bytes: 30 becomes 32.
    const uint32_t rowBytes = (kWidth + 3) & ~3u;
    const uint32_t paletteBytes = 256 * 4;
    const uint32_t dataOffset = 14 + 40 + paletteBytes;
    std::vector<uint8_t> file;
    file.push_back('B');
    file.push_back('M');
    Put32(file, dataOffset + rowBytes * kHeight);
    Put32(file, 0);
    Put32(file, dataOffset);
    Put32(file, 40);
    Put32(file, kWidth);
    Put32(file, kHeight);
    Put16(file, 1);
    Put16(file, 8);
    Put32(file, 0);
    Put32(file, rowBytes * kHeight);
    Put32(file, 2835);
    Put32(file, 2835);
    Put32(file, 256);
    Put32(file, 0);
    const uint8_t palette[3][3] = {{0, 0, 0}, {120, 255, 140}, {40, 170, 70}}; // red, green, blue
    for (int i = 0; i < 256; ++i) {
        const uint8_t* colour = i < 3 ? palette[i] : palette[0];
        file.push_back(colour[2]);
        file.push_back(colour[1]);
        file.push_back(colour[0]);
        file.push_back(0);
    }
    // The positive height in the header means bottom row first.
    for (int y = kHeight - 1; y >= 0; --y) {
        for (uint32_t x = 0; x < rowBytes; ++x) {
            // The width test also keeps padding bytes from reading past the row, and past the
            // vector on the last one.
            file.push_back(x < static_cast<uint32_t>(kWidth) ? pixels[y * kWidth + x] : 0);
        }
    }
    // Binary mode prevents newline translation, which would shift the bytes on Windows.
    std::ofstream out(outputDirectory + "/mark2.bmp", std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}
