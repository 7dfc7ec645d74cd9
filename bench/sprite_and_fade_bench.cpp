// Sprite decoding (images per second; divide by 1000 for images per millisecond) and one step of the
// screen fade (its 65,536-entry table plus one full screen).
#include "graphics/pixel_format.h"
#include "graphics/primary_surface.h"
#include "graphics/screen_fade.h"
#include "graphics/sprite_data_file.h"
#include "graphics/sprite_data_writer.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// 64 figures of 48 x 64 with a shadow at their feet, the size of the game's characters.
std::vector<uint8_t> CharacterSheet() {
    std::vector<SpriteSourceImage> images;
    for (int i = 0; i < 64; ++i) {
        SpriteSourceImage image;
        image.width = 48;
        image.height = 64;
        image.x = 24;
        image.y = 60;
        image.indices.assign(48 * 64, 0);
        for (int r = 4; r < 56; ++r) {
            for (int c = 12 + (r + i) % 5; c < 36 - (r * 3 + i) % 4; ++c) {
                image.indices[static_cast<size_t>(r * 48 + c)] =
                    static_cast<uint8_t>(2 + (r / 4 + c / 6 + i) % 60);
            }
        }
        for (int r = 56; r < 64; ++r) {
            for (int c = 8; c < 40; ++c) {
                image.indices[static_cast<size_t>(r * 48 + c)] = 1;
            }
        }
        if (i == 0) {
            for (int k = 0; k < 64; ++k) {
                image.palette.push_back(ToFileColor(k * 4, 255 - k * 4, k * 2));
            }
        }
        images.push_back(std::move(image));
    }
    std::vector<uint8_t> file;
    EncodeSpriteDataFile(images, file);
    return file;
}

void BM_DecodeSpriteFile(benchmark::State& state) {
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    const std::vector<uint8_t> file = CharacterSheet();
    for (auto _ : state) {
        SpriteSet set;
        DecodeSpriteDataFile(file, "sheet.spr", 0, 0, set);
        benchmark::DoNotOptimize(set.solid.data());
        FreeSpriteSet(set);
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_DecodeSpriteFile);

// PixelCalculations_DirectDrawSurface(1, 1): the saved picture, then one step (table and full screen).
void BM_FadeStep(benchmark::State& state) {
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    CImpIDirectDrawSurface surface(nullptr, kScreenWidth, kScreenHeight);
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
        surface.Pixels()[i] = static_cast<uint16_t>(i * 31);
    }
    DirectDrawSurface = &surface;
    for (auto _ : state) {
        PixelCalculations_DirectDrawSurface(1, 1);
        benchmark::DoNotOptimize(surface.Pixels());
    }
    DirectDrawSurface = nullptr;
}
BENCHMARK(BM_FadeStep);

void BM_FadeTableOnly(benchmark::State& state) {
    DerivePixelFormat(0xF800, 0x07E0, 0x001F);
    std::vector<uint16_t> table;
    for (auto _ : state) {
        BuildFadeTable(5, 8, table);
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(BM_FadeTableOnly);

} // namespace

BENCHMARK_MAIN();
