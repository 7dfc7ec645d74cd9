// The render layers on a busy play-area frame (480 one-row ground rectangles, 300 sprites with shadows at
// mixed depths, 20 translucent rectangles), side by side with a plain painter's algorithm that draws the
// same calls into a frame buffer in depth order with the same blending.
#include "graphics/game_window.h"
#include "graphics/pixel_format.h"
#include "graphics/sprite_image.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 495;
constexpr int kHeight = 480;

struct SpriteDeleter {
    void operator()(ImageVectorWithHeader* sprite) const { FreeSprite(sprite); }
};
using SpritePtr = std::unique_ptr<ImageVectorWithHeader, SpriteDeleter>;

// One drawing call: a sprite or a rectangle at a depth.
struct DrawCall {
    int x, y;
    const ImageVectorWithHeader* sprite;
    const int16_t* pixels;
    int width, height;
    int depth;
};

struct Scene {
    Scene() {
        DerivePixelFormat(0xF800, 0x07E0, 0x001F);
        int16_t palette[256];
        for (int i = 0; i < 256; ++i) {
            palette[i] = static_cast<int16_t>(PackPixel(i * 3, 255 - i, i * 7));
        }
        // A figure: an upright ellipse of 32 x 48 with a shadow ellipse of 36 x 12 at its feet.
        std::vector<uint8_t> body(32 * 48, 0);
        std::vector<uint8_t> shadow(36 * 12, 0);
        for (int r = 0; r < 48; ++r) {
            for (int c = 0; c < 32; ++c) {
                const int dx = c * 2 - 31;
                const int dy = r * 2 - 47;
                if (dx * dx * 48 * 48 + dy * dy * 32 * 32 <= 32 * 32 * 48 * 48) {
                    body[static_cast<size_t>(r * 32 + c)] = static_cast<uint8_t>(2 + (r * 5 + c) % 200);
                }
            }
        }
        for (int r = 0; r < 12; ++r) {
            for (int c = 0; c < 36; ++c) {
                const int dx = c * 2 - 35;
                const int dy = r * 2 - 11;
                if (dx * dx * 12 * 12 + dy * dy * 36 * 36 <= 36 * 36 * 12 * 12) {
                    shadow[static_cast<size_t>(r * 36 + c)] = 1;
                }
            }
        }
        figure.reset(DecodeSolidSprite(body.data(), 32, 48, 0, palette, 16, 46));
        figureShadow.reset(DecodeShadowSprite(shadow.data(), 36, 12, 1, 0, 18, 6));
        ground.resize(static_cast<size_t>(kWidth) * kHeight);
        for (size_t i = 0; i < ground.size(); ++i) {
            ground[i] = static_cast<int16_t>(PackPixel(40 + static_cast<int>(i % 37), 90, 30));
        }
        glass.assign(120 * 80, static_cast<int16_t>(PackPixel(30, 60, 200)));

        for (int y = 0; y < kHeight; ++y) {
            calls.push_back({0, y, nullptr, ground.data() + static_cast<size_t>(y) * kWidth, kWidth, 1, 0});
        }
        uint32_t seed = 7;
        auto next = [&seed](int range) {
            seed = seed * 214013u + 2531011u;
            return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
        };
        for (int i = 0; i < 300; ++i) {
            const int x = next(kWidth + 40) - 20;
            const int y = next(kHeight + 60) - 10;
            calls.push_back({x, y, figureShadow.get(), nullptr, 0, 0, -(y + 480)});
            calls.push_back({x, y, figure.get(), nullptr, 0, 0, y + 500});
        }
        for (int i = 0; i < 20; ++i) {
            calls.push_back({next(kWidth), next(kHeight), nullptr, glass.data(), 120, 80, -0xFFFD + next(3)});
        }
    }

    // Draws every call, call movedCall (or with kEveryCall all of them) shifted right by shift pixels.
    static constexpr int kEveryCall = -2;
    void Draw(GameWindow& window, int movedCall = -1, int shift = 0) const {
        window.PrepareRenderArrays();
        for (size_t i = 0; i < calls.size(); ++i) {
            const DrawCall& c = calls[i];
            const bool moved = movedCall == kEveryCall || static_cast<int>(i) == movedCall;
            const int x = c.x + (moved ? shift : 0);
            if (c.sprite != nullptr) {
                window.RenderClippedSprite(x, c.y, c.sprite, c.depth);
            } else {
                window.RenderClippedRectangle(x, c.y, c.pixels, static_cast<short>(c.width),
                                              static_cast<short>(c.height), c.depth);
            }
        }
    }

    SpritePtr figure;
    SpritePtr figureShadow;
    std::vector<int16_t> ground;
    std::vector<int16_t> glass;
    std::vector<DrawCall> calls;
};

const Scene& TheScene() {
    static const Scene scene;
    return scene;
}

// The painter's algorithm: every call in depth order (a translucent call at -d sorts at d, after opaque
// calls of that depth), copying opaque pixels and blending translucent ones into the frame buffer, pixel by
// pixel or, with blockCopies, each run at once with memcpy and the engine's eight-pixel blend.
class Painter {
public:
    explicit Painter(bool blockCopies) : blockCopies(blockCopies) {}

    void Frame(const std::vector<DrawCall>& calls, uint16_t* frame) {
        order.resize(calls.size());
        for (size_t i = 0; i < calls.size(); ++i) {
            order[i] = &calls[i];
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const DrawCall* a, const DrawCall* b) { return Key(*a) < Key(*b); });
        std::memset(frame, 0, static_cast<size_t>(kWidth) * kHeight * 2);
        const auto mask = static_cast<uint32_t>(RgbMask);
        for (const DrawCall* call : order) {
            const bool translucent = call->depth < 0;
            auto put = [&](int x, int y, const int16_t* run, int count) {
                if (y < 0 || y >= kHeight) {
                    return;
                }
                const int from = std::max(x, 0);
                const int to = std::min(x + count, kWidth);
                uint16_t* out = frame + static_cast<size_t>(y) * kWidth;
                if (blockCopies && from < to) {
                    auto* row = reinterpret_cast<int16_t*>(out) + from;
                    if (translucent) {
                        BlendHalf(row, run + (from - x), to - from, static_cast<uint16_t>(mask));
                    } else {
                        std::memcpy(row, run + (from - x), static_cast<size_t>(to - from) * sizeof(int16_t));
                    }
                    return;
                }
                for (int c = from; c < to; ++c) {
                    const auto s = static_cast<uint16_t>(run[c - x]);
                    out[c] =
                        translucent ? static_cast<uint16_t>(((out[c] & mask) >> 1) + ((s & mask) >> 1)) : s;
                }
            };
            if (call->sprite == nullptr) {
                for (int r = 0; r < call->height; ++r) {
                    put(call->x, call->y + r, call->pixels + static_cast<size_t>(r) * call->width,
                        call->width);
                }
                continue;
            }
            const ImageVectorWithHeader& sprite = *call->sprite;
            const int left = call->x - sprite.x;
            const int top = call->y - sprite.y;
            ForEachSpriteRun(sprite, [&](int column, int r, const int16_t* pixels, int count) {
                put(left + column, top + r, pixels, count);
            });
        }
    }

private:
    static int64_t Key(const DrawCall& c) {
        return c.depth >= 0 ? int64_t{c.depth} * 2 : int64_t{-c.depth} * 2 + 1;
    }
    bool blockCopies;
    std::vector<const DrawCall*> order;
};

std::vector<uint16_t> g_target(static_cast<size_t>(kWidth) * kHeight);

void PainterFrame(benchmark::State& state, bool blockCopies) {
    const Scene& scene = TheScene();
    Painter painter(blockCopies);
    for (auto _ : state) {
        painter.Frame(scene.calls, g_target.data());
        benchmark::DoNotOptimize(g_target.data());
    }
}
void BM_PainterFrame(benchmark::State& state) {
    PainterFrame(state, false);
}
void BM_PainterFrameBlockCopies(benchmark::State& state) {
    PainterFrame(state, true);
}
BENCHMARK(BM_PainterFrame);
BENCHMARK(BM_PainterFrameBlockCopies);

// Drawing calls plus a full compose: the whole cost of a frame that changed everywhere.
void BM_LayersFullFrame(benchmark::State& state) {
    const Scene& scene = TheScene();
    GameWindow window(145, 0, kWidth, kHeight);
    for (auto _ : state) {
        scene.Draw(window);
        window.ComposeRows(g_target.data(), kWidth * 2, true);
        benchmark::DoNotOptimize(g_target.data());
    }
}
BENCHMARK(BM_LayersFullFrame);

// The drawing calls alone (span insertion), the part every frame pays whatever changed.
void BM_LayersDrawCalls(benchmark::State& state) {
    const Scene& scene = TheScene();
    GameWindow window(145, 0, kWidth, kHeight);
    for (auto _ : state) {
        scene.Draw(window);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LayersDrawCalls);

// Frames that differ from the frame before by moving call `moved` (or every call) back and forth by
// `step` pixels, composed from the differences.
void ShiftedFrames(benchmark::State& state, int moved, int step) {
    const Scene& scene = TheScene();
    GameWindow window(145, 0, kWidth, kHeight);
    int shift = 0;
    for (auto _ : state) {
        shift = step - shift;
        scene.Draw(window, moved, shift);
        window.ComposeRows(g_target.data(), kWidth * 2, false);
        benchmark::DoNotOptimize(g_target.data());
    }
}

// A frame as most frames of play are: every call repeated from the frame before except one sprite, which
// moves by three pixels.
void BM_LayersFrameOneSpriteMoving(benchmark::State& state) {
    ShiftedFrames(state, kHeight + 2 * 150 + 1, 3);
}
BENCHMARK(BM_LayersFrameOneSpriteMoving);

// A frame of a scrolling view: every call moves by one pixel from the frame before.
void BM_LayersFrameScrolled(benchmark::State& state) {
    ShiftedFrames(state, Scene::kEveryCall, 1);
}
BENCHMARK(BM_LayersFrameScrolled);

// Composing alone, on a frame prepared once: full, unchanged from the previous frame, and with one sprite
// moved by three pixels.
void Compose(benchmark::State& state, bool full, int movedCall) {
    const Scene& scene = TheScene();
    GameWindow window(145, 0, kWidth, kHeight);
    scene.Draw(window);
    scene.Draw(window, movedCall, 3);
    for (auto _ : state) {
        window.ComposeRows(g_target.data(), kWidth * 2, full);
        benchmark::DoNotOptimize(g_target.data());
    }
}
void BM_ComposeFull(benchmark::State& state) {
    Compose(state, true, -1);
}
void BM_ComposeUnchanged(benchmark::State& state) {
    Compose(state, false, -1);
}
void BM_ComposeOneSpriteMoved(benchmark::State& state) {
    Compose(state, false, kHeight + 2 * 150 + 1);
}
BENCHMARK(BM_ComposeFull);
BENCHMARK(BM_ComposeUnchanged);
BENCHMARK(BM_ComposeOneSpriteMoved);

} // namespace

BENCHMARK_MAIN();
