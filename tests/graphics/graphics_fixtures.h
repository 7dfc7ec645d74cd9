// Shared fixtures of the graphics tests: BMP and sprite files built in memory, a primary surface in
// system memory, and a scratch working directory for files opened through the resource lookup.
#pragma once

#include "graphics/bmp_image.h"
#include "graphics/primary_surface.h"
#include "graphics/sprite_data_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// An 8-bit BMP file: bottom-up rows padded to 4 bytes, the colour table of tableEntries entries (the
// colours-used field is written as coloursUsedField).
struct BmpLayout {
    int width = 1;
    int height = 1;
    std::vector<RgbColor> palette; // table entries; missing ones are black
    std::vector<uint8_t> pixels;   // top row first
    uint32_t coloursUsedField = 0; // 0 means 256 entries
    int bitsPerPixel = 8;
};
std::vector<uint8_t> BuildBmp(const BmpLayout& layout);

// Installs a 640 x 480 surface in memory (no texture, so unlocks present nothing) as DirectDrawSurface
// for the test's lifetime, and sets the 5-6-5 pixel format.
class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    uint16_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint16_t value);
    void Fill(uint16_t value);

    std::unique_ptr<CImpIDirectDrawSurface> surface;
};

// Runs the test in a fresh temporary working directory, so loose files there are found by the resource
// lookup; the previous directory is restored afterwards.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    void Write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path previous;
    std::filesystem::path directory;
};

// An image of width x height filled with index fill.
SpriteSourceImage SolidImage(int width, int height, uint8_t fill, int x = 0, int y = 0);

// A sprite data file of count images, each 2 x 1 pixels: image i paints colour i + 2 and a shadow pixel.
std::vector<uint8_t> NumberedSprites(int count);
