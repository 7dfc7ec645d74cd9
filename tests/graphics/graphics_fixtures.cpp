/*
 * Builds the inputs the graphics tests share and sets up the global state they run in. BuildBmp
 * and NumberedSprites turn small descriptions into complete file bytes, with filler values that
 * expose a reader taking the wrong bytes. ScreenFixture owns a surface and lends it to the global
 * DirectDrawSurface, while ScratchDirectory moves the whole process into a temporary directory and
 * back.
 */
#include "graphics_fixtures.h"

#include "files/little_endian.h"
#include "graphics/pixel_format.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <unistd.h>

std::vector<uint8_t> BuildBmp(const BmpLayout& layout) {
    const uint32_t entries = layout.coloursUsedField == 0 ? 256 : layout.coloursUsedField;
    // Rows are filled up to a multiple of 4 bytes: width 5 gets 3 more, width 8 none.
    const int padding = layout.width % 4 == 0 ? 0 : 4 - layout.width % 4;
    std::vector<uint8_t> out{'B', 'M'};
    PutU32(out, 0); // file size: not read
    PutU32(out, 0);
    PutU32(out, 0); // pixel-data offset: not read
    PutU32(out, 40);
    PutU32(out, static_cast<uint32_t>(layout.width));
    // A negative height keeps its two's complement bits, so -2 is stored as 0xFFFFFFFE.
    PutU32(out, static_cast<uint32_t>(layout.height));
    PutU16(out, 1);
    PutU16(out, static_cast<uint32_t>(layout.bitsPerPixel));
    for (int i = 0; i < 4; ++i) {
        PutU32(out, 0);
    }
    PutU32(out, layout.coloursUsedField);
    PutU32(out, 0);
    // A colours-used field beyond 256 is written as it stands, but only 257 entries follow it.
    for (uint32_t i = 0; i < std::min<uint32_t>(entries, 257); ++i) {
        const RgbColor colour = i < layout.palette.size() ? layout.palette[i] : RgbColor{0, 0, 0};
        // Table entries are stored blue first; the fourth byte is not part of the colour.
        out.insert(out.end(), {colour.blue, colour.green, colour.red, 0xAA});
    }
    // The layout is top row first and the file bottom row first, so rows are written backwards. A
    // height of 0 or less writes none. The layout must hold width * height pixels, as nothing
    // checks it here.
    for (int r = layout.height - 1; r >= 0; --r) {
        for (int x = 0; x < layout.width; ++x) {
            out.push_back(layout.pixels[static_cast<size_t>(r * layout.width + x)]);
        }
        out.insert(out.end(), static_cast<size_t>(padding), 0xEE);
    }
    return out;
}

void ScreenFixture::SetUp() {
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    surface = std::make_unique<CImpIDirectDrawSurface>(nullptr, kScreenWidth, kScreenHeight);
    DirectDrawSurface = surface.get();
}

void ScreenFixture::TearDown() {
    // The global only borrows the surface, so it is cleared before the surface is destroyed.
    DirectDrawSurface = nullptr;
    surface.reset();
}

uint16_t ScreenFixture::Pixel(int x, int y) const {
    // Pitch is in bytes and a pixel takes two, hence the halving. The coordinates are not checked.
    return surface->Pixels()[static_cast<size_t>(y) * static_cast<size_t>(surface->Pitch() / 2) +
                             static_cast<size_t>(x)];
}

void ScreenFixture::SetPixel(int x, int y, uint16_t value) {
    surface->Pixels()[static_cast<size_t>(y) * static_cast<size_t>(surface->Pitch() / 2) +
                      static_cast<size_t>(x)] = value;
}

void ScreenFixture::Fill(uint16_t value) {
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            SetPixel(x, y, value);
        }
    }
}

ScratchDirectory::ScratchDirectory() : previous(std::filesystem::current_path()) {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, and the counter separates
    // directories within one process.
    directory = std::filesystem::temp_directory_path() /
                ("morvik-graphics-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(directory);
    std::filesystem::current_path(directory);
}

ScratchDirectory::~ScratchDirectory() {
    // The process leaves the directory before deleting it. The error_code overload keeps a failed
    // removal from throwing out of the destructor.
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

void ScratchDirectory::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(directory / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ScratchDirectory::Write(const std::string& name, const std::string& text) const {
    Write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

SpriteSourceImage SolidImage(int width, int height, uint8_t fill, int x, int y) {
    SpriteSourceImage image;
    image.x = x;
    image.y = y;
    image.width = width;
    image.height = height;
    image.indices.assign(static_cast<size_t>(width * height), fill);
    return image;
}

std::vector<uint8_t> NumberedSprites(int count) {
    std::vector<SpriteSourceImage> images;
    for (int i = 0; i < count; ++i) {
        SpriteSourceImage image = SolidImage(1, 1, static_cast<uint8_t>(i + 2));
        // Replaces the single pixel from SolidImage with two, so the width must grow to match:
        // image 3 holds indices 5 and 1. Starting at 2 keeps the colours clear of the shadow index
        // 1, up to 254 images, after which the byte wraps.
        image.indices = {static_cast<uint8_t>(i + 2), 1};
        image.width = 2;
        images.push_back(image);
    }
    // Only the first image carries a palette, so count must be at least 1. Entry n holds the value
    // n, which lets a test read the image number from a painted pixel.
    images[0].palette.resize(256);
    for (int i = 0; i < 256; ++i) {
        images[0].palette[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
    }
    std::vector<uint8_t> file;
    EncodeSpriteDataFile(images, file);
    return file;
}
