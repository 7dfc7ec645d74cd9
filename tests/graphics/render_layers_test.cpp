/*
 * Draws rectangles and sprites through GameWindow, or spans through RenderArrays, and checks which
 * pixels reach the surface. A frame is PrepareRenderArrays, then the draw calls, then
 * RenderWithDirectDrawSurface, which writes only what differs from the window's previous frame
 * unless PauseState asks for a full pass. Among opaque calls the greater depth wins and the later
 * call wins a tie, while a negative depth -d blends over everything at depth d or less. Several
 * tests draw the same frame incrementally and in full, or compare it with a simple model, and
 * demand equal pixels.
 */
#include "graphics/game_window.h"
#include "graphics/pixel_format.h"
#include "graphics/sprite_image.h"

#include "graphics_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

namespace {

// Filling the surface with this value before a frame shows which pixels the frame wrote: those
// that still hold it were left alone.
constexpr uint16_t kSentinel = 0x1234;

// Sprites come from the decoder as raw pointers and must go back through FreeSprite, not delete.
struct SpriteDeleter {
    void operator()(ImageVectorWithHeader* sprite) const { FreeSprite(sprite); }
};
using SpritePtr = std::unique_ptr<ImageVectorWithHeader, SpriteDeleter>;

// A width x height sprite whose pixel (c, r) is base + r * width + c, with index 0 (transparent) wherever
// hole says so.
struct TestSprite {
    TestSprite(int width, int height, int16_t base, int refX = 0, int refY = 0,
               std::function<bool(int, int)> hole = nullptr) {
        std::vector<uint8_t> indices(static_cast<size_t>(width * height));
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
                const int k = r * width + c;
                // Index 0 is transparent, so pixel k uses index k + 1 and the palette entry of the
                // same number. An index is one byte, so width * height must not exceed 255.
                indices[static_cast<size_t>(k)] = hole && hole(c, r) ? 0 : static_cast<uint8_t>(k + 1);
                palette[k + 1] = static_cast<int16_t>(base + k);
            }
        }
        sprite.reset(DecodeSolidSprite(indices.data(), width, height, 0, palette, refX, refY));
    }
    int16_t palette[256] = {};
    SpritePtr sprite;
};

class RenderLayersTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // PauseState is global, so a full pass still owed from an earlier test must not leak into
        // this one.
        PauseState = 0;
    }
    std::vector<int16_t> Row(int16_t value, int width) {
        return std::vector<int16_t>(static_cast<size_t>(width), value);
    }
};

TEST_F(RenderLayersTest, EqualDepthLetsTheLaterDrawingWinAndLowerDepthStaysBehind) {
    const std::vector<int16_t> first = Row(0x1111, 10);
    const std::vector<int16_t> second = Row(0x2222, 10);
    struct Case {
        int secondDepth;
        uint16_t at7; // where both overlap
        uint16_t at12;
    };
    // The first rectangle covers columns 0 to 9 and the second 5 to 14, so column 7 lies in both,
    // column 12 only in the second, and column 15 in neither.
    for (const Case& c : {Case{5, 0x2222, 0x2222}, Case{4, 0x1111, 0x2222}, Case{6, 0x2222, 0x2222}}) {
        GameWindow window(0, 0, 640, 480);
        window.PrepareRenderArrays();
        window.RenderClippedRectangle(0, 0, first.data(), 10, 1, 5);
        window.RenderClippedRectangle(5, 0, second.data(), 10, 1, c.secondDepth);
        // Each case uses a new window over the same surface. The full pass also writes the pixels
        // that match the new window's empty previous frame, so nothing of the case before remains.
        PauseState = 1;
        window.RenderWithDirectDrawSurface();
        EXPECT_EQ(Pixel(2, 0), 0x1111) << c.secondDepth;
        EXPECT_EQ(Pixel(7, 0), c.at7) << c.secondDepth;
        EXPECT_EQ(Pixel(12, 0), c.at12) << c.secondDepth;
        EXPECT_EQ(Pixel(15, 0), 0) << c.secondDepth;
    }
}

// Random spans at random depths against a per-column model: the row must stay an ordered partition and
// every column must show the nearest span, the later one on a tie.
TEST_F(RenderLayersTest, OpaqueSpansAlwaysPartitionTheRowAndShowTheNearest) {
    std::mt19937 rng(12345);
    std::vector<int16_t> pixels(640 * 64);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<int16_t>(i);
    }
    RenderArrays layers(200, 1);
    for (int round = 0; round < 200; ++round) {
        layers.PrepareNextRenderBuffer();
        // The model records for each column the address of its source pixel, not the colour, so a
        // span that starts at the wrong place in its source is caught even where the colours
        // agree.
        std::vector<const int16_t*> shown(200, nullptr);
        std::vector<int> depth(200, 0);
        for (int x = 0; x < 200; ++x) {
            // Before any call a row shows this shared background at depth 0. A span at depth 0
            // already covers it, since ties go to the later drawing.
            shown[static_cast<size_t>(x)] = GlobalStructColors2048 + x;
        }
        const int draws = 1 + static_cast<int>(rng() % 30);
        for (int d = 0; d < draws; ++d) {
            const int x0 = static_cast<int>(rng() % 200);
            // The end lies between x0 + 1 and 200, so spans are never empty and never leave the
            // row; this test does no clipping.
            const int x1 = x0 + 1 + static_cast<int>(rng() % static_cast<unsigned>(200 - x0));
            // Just six depths for up to 30 spans make ties frequent.
            const int z = static_cast<int>(rng() % 6);
            const int16_t* source = pixels.data() + (rng() % 60) * 640;
            layers.ManageRenderLayers(0, x0, x1, source, z);
            for (int x = x0; x < x1; ++x) {
                if (depth[static_cast<size_t>(x)] <= z) {
                    depth[static_cast<size_t>(x)] = z;
                    shown[static_cast<size_t>(x)] = source + (x - x0);
                }
            }
        }
        int expectedStart = 0;
        // The spans must follow one another without gap or overlap, each at least one column wide,
        // and end at column 200. Each span's source belongs to its own x0, so a span cut on the
        // left must have had its source moved along.
        for (const RenderSpan* span = layers.OpaqueRow(0); span != nullptr; span = span->next) {
            ASSERT_EQ(span->x0, expectedStart) << "round " << round;
            ASSERT_LT(span->x0, span->x1) << "round " << round;
            for (int x = span->x0; x < span->x1; ++x) {
                ASSERT_EQ(span->source + (x - span->x0), shown[static_cast<size_t>(x)])
                    << "round " << round << " column " << x;
                ASSERT_EQ(span->depth, depth[static_cast<size_t>(x)]);
            }
            expectedStart = span->x1;
        }
        ASSERT_EQ(expectedStart, 200) << "round " << round;
    }
}

TEST_F(RenderLayersTest, SpritesAreClippedAtEveryEdgeWithTheirOwnPixelsAtTheEdge) {
    // A 6 x 5 sprite with a transparent notch, reference point (2, 1).
    TestSprite test(6, 5, 100, 2, 1, [](int c, int r) { return c == 3 && r == 2; });
    struct Case {
        const char* what;
        int windowWidth, windowHeight, x, y;
    };
    // The reference point puts the sprite's top-left at (x - 2, y - 1). In the corner case that is
    // (-3, -3), leaving sprite columns 3 to 5 and rows 3 and 4. The far cases miss the window
    // entirely, and the narrow window cuts the sprite on both sides at once.
    const Case cases[] = {
        {"inside", 64, 32, 20, 10},    {"left", 64, 32, 0, 10},      {"right", 64, 32, 62, 10},
        {"top", 64, 32, 20, 0},        {"bottom", 64, 32, 20, 30},   {"corner", 64, 32, -1, -2},
        {"far right", 64, 32, 66, 10}, {"far below", 64, 32, 5, 40}, {"narrow window", 3, 2, 1, 1},
    };
    for (const Case& c : cases) {
        Fill(kSentinel);
        GameWindow window(0, 0, c.windowWidth, c.windowHeight);
        window.PrepareRenderArrays();
        window.RenderClippedSprite(c.x, c.y, test.sprite.get(), 3);
        // With a full pass, window pixels that the sprite leaves free turn black, so the sentinel
        // can remain only outside the window.
        PauseState = 1;
        window.RenderWithDirectDrawSurface();
        // The scan goes two pixels past the right and bottom edges to catch writes beyond the
        // window.
        for (int y = 0; y < c.windowHeight + 2; ++y) {
            for (int x = 0; x < c.windowWidth + 2; ++x) {
                // Converts the screen position back to a sprite position. In the left case, screen
                // column 0 is sprite column 2, so clipping has to skip two source pixels and not
                // draw from column 0.
                const int sc = x - (c.x - 2);
                const int sr = y - (c.y - 1);
                uint16_t expected = 0;
                if (x >= c.windowWidth || y >= c.windowHeight) {
                    expected = kSentinel; // outside the window nothing is written
                } else if (sc >= 0 && sc < 6 && sr >= 0 && sr < 5 && !(sc == 3 && sr == 2)) {
                    expected = static_cast<uint16_t>(100 + sr * 6 + sc);
                }
                ASSERT_EQ(Pixel(x, y), expected) << c.what << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(RenderLayersTest, TrimmedSpritesLandWhereTheUntrimmedImageWould) {
    // The image's first three rows are empty: the stored sprite starts lower and its y is 3 less.
    TestSprite trimmed(4, 6, 300, 1, 4, [](int, int r) { return r < 3; });
    ASSERT_EQ(trimmed.sprite->height, 3);
    ASSERT_EQ(trimmed.sprite->y, 1);
    GameWindow window(0, 0, 640, 480);
    window.PrepareRenderArrays();
    // The stored sprite starts at 40 - 1 = 39, the same row as 36 + 3 in the full image. Trimming
    // must lower the height and the reference y together, or the sprite would jump upwards.
    window.RenderClippedSprite(50, 40, trimmed.sprite.get(), 1);
    PauseState = 1;
    window.RenderWithDirectDrawSurface();
    // The image's top-left is at (49, 36); its row 3 is screen row 39.
    EXPECT_EQ(Pixel(49, 38), 0);
    EXPECT_EQ(Pixel(49, 39), 300 + 12);
    EXPECT_EQ(Pixel(52, 41), 300 + 23);
    EXPECT_EQ(Pixel(49, 42), 0);
}

// Position minus reference point can need more than 32 bits: 100 - INT32_MIN is 2147483748, above
// INT32_MAX. The last two cases have equally extreme inputs whose differences are small, 10 and
// 20, so they must be drawn and not rejected for their size.
TEST_F(RenderLayersTest, PositionsAndReferencePointsAtTheEndsOfTheRangeDrawOnlyWhereTheyReach) {
    struct Case {
        int x, y;       // where the reference point is drawn
        int refX, refY; // the sprite's reference point
        bool shows;     // whether the sprite's top-left pixel lands at (10, 20)
    };
    const Case kCases[] = {
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, false},
        {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, false},
        {100, 100, INT32_MIN, 0, false},
        {INT32_MIN + 10, INT32_MIN + 20, INT32_MIN, INT32_MIN, true},
        {INT32_MAX, INT32_MAX, INT32_MAX - 10, INT32_MAX - 20, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.refX << " " << c.refY);
        TestSprite sprite(3, 2, 400, 0, 0, [](int, int) { return false; });
        // The reference point is written in after decoding, so the extreme values meet only the
        // drawing code.
        sprite.sprite->x = c.refX;
        sprite.sprite->y = c.refY;
        GameWindow window(0, 0, 640, 480);
        window.PrepareRenderArrays();
        window.RenderClippedSprite(c.x, c.y, sprite.sprite.get(), 1);
        PauseState = 1;
        window.RenderWithDirectDrawSurface();
        EXPECT_EQ(Pixel(10, 20), c.shows ? 400 : 0);
    }
}

TEST_F(RenderLayersTest, TranslucentDrawingBlendsOverLesserOrEqualDepthsOnly) {
    const uint16_t ground = PackPixel(200, 100, 40);
    const uint16_t spriteColour = PackPixel(0, 248, 248);
    const std::vector<int16_t> groundRow = Row(static_cast<int16_t>(ground), 640);
    const std::vector<int16_t> spriteRow = Row(static_cast<int16_t>(spriteColour), 20);
    const std::vector<int16_t> shadowRow = Row(0, 60);
    const std::vector<int16_t> tint = Row(static_cast<int16_t>(PackPixel(248, 0, 0)), 10);
    const int y = 100;
    GameWindow window(0, 0, 640, 480);
    window.PrepareRenderArrays();
    window.RenderClippedRectangle(0, y, groundRow.data(), 640, 1, 0);
    // The ground is at depth 0 and this sprite at 600, above the shadow's 580. The two short
    // pieces that follow sit at exactly 580 and at 581, on either side of the rule that an equal
    // depth is still blended over.
    window.RenderClippedRectangle(30, y, spriteRow.data(), 20, 1, y + 500);
    // Depths at the shadow's own depth and one nearer, side by side.
    window.RenderClippedRectangle(52, y, spriteRow.data(), 4, 1, y + 480);
    window.RenderClippedRectangle(56, y, spriteRow.data(), 4, 1, y + 481);
    const std::vector<uint8_t> shadowIndices(60, 1);
    SpritePtr shadow(DecodeShadowSprite(shadowIndices.data(), 60, 1, 1, 0, 0, 0));
    // The minus sign makes the call translucent; its size is the depth it is compared at. The
    // shadow covers columns 10 to 69.
    window.RenderClippedSprite(10, y, shadow.get(), -(y + 480));
    window.RenderClippedRectangle(100, y, shadowRow.data(), 10, 1, -0xFFFF);
    window.RenderClippedRectangle(100, y, tint.data(), 10, 1, -0xFFFF);
    PauseState = 1;
    window.RenderWithDirectDrawSurface();
    // Drops the lowest bit of each 5-6-5 channel before the shift, so no bit slides into the
    // neighbouring channel. A blend is the sum of two such halves, and black adds nothing.
    const auto half = [](uint16_t p) { return static_cast<uint16_t>((p & 0xF7DE) >> 1); };
    EXPECT_EQ(Pixel(5, y), ground);
    EXPECT_EQ(Pixel(15, y), half(ground)); // the shadow darkens the ground
    EXPECT_EQ(Pixel(35, y), spriteColour); // but not the nearer sprite
    EXPECT_EQ(Pixel(53, y), half(spriteColour)) << "an equal depth is darkened";
    EXPECT_EQ(Pixel(57, y), spriteColour) << "one nearer is not";
    EXPECT_EQ(Pixel(69, y), half(ground));
    EXPECT_EQ(Pixel(70, y), ground);
    // Two overlays over one pixel apply one after the other: black, then red.
    EXPECT_EQ(Pixel(105, y), static_cast<uint16_t>(half(half(ground)) + half(PackPixel(248, 0, 0))));
}

TEST_F(RenderLayersTest, AFrameDrawnLikeTheLastWritesNothing) {
    TestSprite a(8, 8, 500);
    const std::vector<int16_t> overlay = Row(0, 30);
    GameWindow window(0, 0, 640, 480);
    for (int frame = 0; frame < 3; ++frame) {
        // Frame 0 fills the new window and frame 1 repeats it. The surface is then overwritten
        // behind the window's back, so anything frame 2 writes shows up as a lost sentinel.
        if (frame == 2) {
            Fill(kSentinel);
        }
        window.PrepareRenderArrays();
        window.RenderClippedSprite(10, 10, a.sprite.get(), 5);
        window.RenderClippedSprite(14, 12, a.sprite.get(), 4);
        window.RenderClippedRectangle(0, 11, overlay.data(), 30, 1, -100);
        window.RenderWithDirectDrawSurface();
    }
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(Pixel(x, y), kSentinel) << x << "," << y;
        }
    }
}

TEST_F(RenderLayersTest, OneMovedSpriteRewritesOnlyTheColumnsWhoseSourceChanged) {
    TestSprite moving(5, 4, 600);
    TestSprite still(6, 6, 700);
    const std::vector<int16_t> ground = Row(0x0841, 640);
    GameWindow window(0, 0, 640, 480);
    auto frame = [&](int movingX) {
        window.PrepareRenderArrays();
        for (int y = 0; y < 480; ++y) {
            window.RenderClippedRectangle(0, y, ground.data(), 640, 1, 0);
        }
        window.RenderClippedSprite(movingX, 20, moving.sprite.get(), 10);
        window.RenderClippedSprite(300, 21, still.sprite.get(), 10);
        window.RenderWithDirectDrawSurface();
    };
    frame(100);
    frame(100);
    Fill(kSentinel);
    // The sprite leaves columns 100 to 104 and now covers 103 to 107, so the changes lie within
    // 100 to 107. Columns 100 to 102 fall back to the ground, and 103 and 104 are rewritten
    // because they now show other pixels of the sprite.
    frame(103);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool changed = y >= 20 && y < 24 && x >= 100 && x < 108;
            if (!changed) {
                ASSERT_EQ(Pixel(x, y), kSentinel) << x << "," << y;
                continue;
            }
            const int sc = x - 103;
            // Negative sc means a column the sprite has left, where the ground must have come
            // back.
            const uint16_t expected = sc >= 0 ? static_cast<uint16_t>(600 + (y - 20) * 5 + sc) : 0x0841;
            ASSERT_EQ(Pixel(x, y), expected) << x << "," << y;
        }
    }
}

// Frames whose calls differ in ways that keep most calls in place: the second frame must show exactly what a
// full redraw of it shows.
TEST_F(RenderLayersTest, ChangedFramesShowWhatAFullRedrawShows) {
    TestSprite a(10, 6, 800);
    TestSprite b(10, 6, 900);
    TestSprite c(4, 4, 1000);
    using Frame = std::vector<std::tuple<const ImageVectorWithHeader*, int, int, int>>;
    struct Case {
        const char* what;
        Frame first, second;
    };
    // In each pair the second frame keeps some calls or changes only their place or order, which a
    // comparison of frames could mistake for no change.
    const Case cases[] = {
        {"a sprite removed",
         {{a.sprite.get(), 10, 10, 3}, {b.sprite.get(), 40, 12, 3}},
         {{a.sprite.get(), 10, 10, 3}}},
        {"a sprite added at the end",
         {{a.sprite.get(), 10, 10, 3}},
         {{a.sprite.get(), 10, 10, 3}, {c.sprite.get(), 12, 11, 9}}},
        {"equal depths drawn in the other order",
         {{a.sprite.get(), 10, 10, 3}, {b.sprite.get(), 14, 12, 3}},
         {{b.sprite.get(), 14, 12, 3}, {a.sprite.get(), 10, 10, 3}}},
        {"the same calls, one row lower", {{a.sprite.get(), 10, 10, 3}}, {{a.sprite.get(), 10, 11, 3}}},
        {"a shadow added under a sprite",
         {{a.sprite.get(), 10, 10, 3}},
         {{a.sprite.get(), 10, 10, 3}, {c.sprite.get(), 8, 12, -2}}},
    };
    for (const Case& test : cases) {
        auto draw = [](GameWindow& window, const Frame& frame) {
            window.PrepareRenderArrays();
            for (const auto& [sprite, x, y, depth] : frame) {
                window.RenderClippedSprite(x, y, sprite, depth);
            }
            window.RenderWithDirectDrawSurface();
        };
        Fill(0); // what a new window's previous frame shows
        GameWindow window(0, 0, 80, 40);
        draw(window, test.first);
        // The same window draws both frames, so this one is composed from its differences to the
        // first.
        draw(window, test.second);
        // The result is copied out before the new window draws over the same surface.
        std::vector<uint16_t> incremental;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 80; ++x) {
                incremental.push_back(Pixel(x, y));
            }
        }
        PauseState = 1;
        GameWindow fresh(0, 0, 80, 40);
        draw(fresh, test.second);
        size_t k = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 80; ++x, ++k) {
                ASSERT_EQ(incremental[k], Pixel(x, y)) << test.what << " at " << x << "," << y;
            }
        }
    }
}

// Busy random frames (sprites with holes and rectangles, opaque and translucent, at clashing depths, partly
// outside the window) against a painter that draws every call in depth order, a translucent call at -d
// after the opaque ones of depth d: the full redraw and the incremental frame after it must show what the
// painter shows.
TEST_F(RenderLayersTest, BusyFramesShowWhatAPainterShows) {
    constexpr int kW = 495;
    constexpr int kH = 24;
    std::mt19937 rng(2024);
    auto random = [&rng](int range) { return static_cast<int>(rng() % static_cast<unsigned>(range)); };
    std::vector<TestSprite> sprites;
    for (int k = 0; k < 6; ++k) {
        const int holes = random(4);
        // Sizes reach 16 x 12 = 192 pixels, within the limit of 255, and bases 0x100 apart keep
        // the sprites' colours distinct. The compiler chooses the order in which these arguments
        // draw random numbers, which does no harm because the expected picture is painted from the
        // same sprites.
        sprites.emplace_back(3 + random(14), 1 + random(12), static_cast<int16_t>(0x100 * (k + 1)), random(3),
                             random(3),
                             [holes](int c, int r) { return holes > 0 && (c * 7 + r * 3) % 5 < holes; });
    }
    std::vector<int16_t> pixels(640 * 8);
    for (int16_t& p : pixels) {
        p = static_cast<int16_t>(rng());
    }
    struct Call {
        // Width and height are used for rectangles only; a sprite call leaves them 0.
        const ImageVectorWithHeader* sprite; // or a rectangle of pixels
        int x, y, width, height, depth;
    };
    auto randomFrame = [&] {
        std::vector<Call> calls;
        for (int y = 0; y < kH; y += 2) {
            calls.push_back({nullptr, 0, y, kW, 2, 0}); // the ground
        }
        const int count = 20 + random(120);
        for (int k = 0; k < count; ++k) {
            // About a third of the calls are translucent, at -1 to -6, and the rest opaque, at 0
            // to 5. The ranges overlap so that depths clash, and the positions below reach past
            // every edge of the window.
            const int depth = random(3) == 0 ? -(1 + random(6)) : random(6);
            if (random(3) == 0) {
                calls.push_back({nullptr, random(kW + 40) - 20, random(kH + 6) - 3, 1 + random(130),
                                 1 + random(6), depth});
            } else {
                calls.push_back({sprites[static_cast<size_t>(random(6))].sprite.get(), random(kW + 30) - 15,
                                 random(kH + 10) - 5, 0, 0, depth});
            }
        }
        return calls;
    };
    // Each rectangle shows the pixels from a place that depends on its column, so a moved one changes them.
    auto rectanglePixels = [&pixels](const Call& c) { return pixels.data() + (c.x % 97 + 97) % 97; };
    auto draw = [&](GameWindow& window, const std::vector<Call>& calls) {
        window.PrepareRenderArrays();
        for (const Call& c : calls) {
            if (c.sprite != nullptr) {
                window.RenderClippedSprite(c.x, c.y, c.sprite, c.depth);
            } else {
                window.RenderClippedRectangle(c.x, c.y, rectanglePixels(c), static_cast<short>(c.width),
                                              static_cast<short>(c.height), c.depth);
            }
        }
        window.RenderWithDirectDrawSurface();
    };
    auto paint = [&](std::vector<Call> calls) {
        std::stable_sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) {
            // Opaque depth 3 gets key 6, translucent -3 gets 7 and opaque 4 gets 8, which puts
            // each translucent call just after the opaque ones of its depth. The sort must be
            // stable, since calls with equal keys keep the order in which they were made.
            auto key = [](int d) { return d >= 0 ? 2 * d : -2 * d + 1; };
            return key(a.depth) < key(b.depth);
        });
        std::vector<uint16_t> frame(static_cast<size_t>(kW * kH), 0);
        for (const Call& c : calls) {
            // Drops pixels outside the window one at a time, so the painter needs no clipping
            // arithmetic that could share a mistake with the renderer.
            auto put = [&](int x, int y, uint16_t p) {
                if (x < 0 || x >= kW || y < 0 || y >= kH) {
                    return;
                }
                uint16_t& out = frame[static_cast<size_t>(y * kW + x)];
                out = c.depth >= 0 ? p : static_cast<uint16_t>(((out & RgbMask) >> 1) + ((p & RgbMask) >> 1));
            };
            if (c.sprite == nullptr) {
                const int16_t* source = rectanglePixels(c);
                for (int r = 0; r < c.height; ++r) {
                    for (int col = 0; col < c.width; ++col) {
                        put(c.x + col, c.y + r, static_cast<uint16_t>(source[r * c.width + col]));
                    }
                }
                continue;
            }
            // Visits the sprite's opaque runs only, so holes leave what was painted before.
            // Subtracting the sprite's x and y turns the reference point into its top-left corner.
            ForEachSpriteRun(*c.sprite, [&](int col, int r, const int16_t* pixels, int run) {
                for (int i = 0; i < run; ++i) {
                    put(c.x - c.sprite->x + col + i, c.y - c.sprite->y + r, static_cast<uint16_t>(pixels[i]));
                }
            });
        }
        return frame;
    };
    // An ASSERT that fails here leaves just this lambda, so the rest of the round still runs.
    auto expectPainted = [&](const std::vector<uint16_t>& expected, const char* what, int round) {
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                ASSERT_EQ(Pixel(x, y), expected[static_cast<size_t>(y * kW + x)])
                    << what << " in round " << round << " at " << x << "," << y;
            }
        }
    };
    for (int round = 0; round < 30; ++round) {
        GameWindow window(0, 0, kW, kH);
        std::vector<Call> calls = randomFrame();
        // The surface still holds the round before while the window is new, so the first frame has
        // to write every pixel.
        PauseState = 1;
        draw(window, calls);
        expectPainted(paint(calls), "full redraw", round);
        // A frame drawn like the last needs no spans of its own; the frame after it is compared with them.
        draw(window, calls);
        expectPainted(paint(calls), "repeated frame", round);
        // The next frame moves, removes and adds some calls and is composed from the differences.
        for (Call& c : calls) {
            if (random(8) == 0) {
                c.x += random(7) - 3;
            }
        }
        // One call is taken out, which may be a ground strip whose rows then show black where
        // nothing else covers them. There are at least 32 calls, 12 strips and 20 others, so the
        // list is never empty.
        calls.erase(calls.begin() + random(static_cast<int>(calls.size())));
        std::vector<Call> more = randomFrame();
        // Appends the last 0 to 3 calls of another random frame, so additions come at the end of
        // the call list.
        calls.insert(calls.end(), more.end() - random(4), more.end());
        draw(window, calls);
        expectPainted(paint(calls), "incremental frame", round);
    }
}

// Reading a row's spans in the middle of a frame builds them; the calls that follow must still reach them,
// whether the row was drawn like the frame before until then or not.
TEST_F(RenderLayersTest, SpansReadInTheMiddleOfAFrameTakeTheLaterCalls) {
    TestSprite a(10, 4, 800);
    TestSprite b(6, 4, 900);
    const std::vector<int16_t> ground = Row(0x0841, 80);
    const std::vector<int16_t> glass = Row(0x1F, 30);
    auto draw = [&](GameWindow& window, int aX, bool peek) {
        window.PrepareRenderArrays();
        window.RenderClippedRectangle(0, 2, ground.data(), 80, 1, 0);
        window.RenderClippedSprite(aX, 1, a.sprite.get(), 3);
        if (peek) {
            // Asking for the row forces its spans to be built at this point, with two of the calls
            // made and two still to come.
            ASSERT_EQ(window.OpaqueRow(2)->x0, 0);
        }
        window.RenderClippedSprite(14, 2, b.sprite.get(), 3);
        window.RenderClippedRectangle(40, 2, glass.data(), 30, 1, -4);
        window.RenderWithDirectDrawSurface();
    };
    // At 10 the calls before the peek match the previous frame; at 12 the sprite has moved, so the
    // row already differs by then.
    for (int aX : {10, 12}) {
        Fill(0);
        GameWindow window(0, 0, 80, 8);
        draw(window, 10, false);
        draw(window, aX, true);
        std::vector<uint16_t> shown;
        for (int x = 0; x < 80; ++x) {
            shown.push_back(Pixel(x, 2));
        }
        // Column 15 is covered by both sprites for either aX and shows column 1 of b's first row.
        EXPECT_EQ(shown[15], 900 + 1) << aX; // b, drawn after the peek, over a at the same depth
        Fill(0);
        PauseState = 1;
        GameWindow fresh(0, 0, 80, 8);
        draw(fresh, aX, false);
        for (int x = 0; x < 80; ++x) {
            ASSERT_EQ(shown[static_cast<size_t>(x)], Pixel(x, 2)) << aX << " at " << x;
        }
    }
}

TEST_F(RenderLayersTest, PauseStateRedrawsBothWindowsOnceAndAnUntouchedRowIsBlack) {
    // The two windows meet at column 145 and fill the 640 columns together. The rectangles are
    // wider than their windows, and the left one starts at -10, so both rely on clipping.
    GameWindow right(145, 0, 495, 480);
    GameWindow left(0, 0, 145, 480);
    const std::vector<int16_t> row = Row(0x5555, 640);
    auto frame = [&] {
        right.PrepareRenderArrays();
        left.PrepareRenderArrays();
        right.RenderClippedRectangle(0, 5, row.data(), 640, 1, 0);
        left.RenderClippedRectangle(-10, 5, row.data(), 640, 1, 0);
        right.RenderWithDirectDrawSurface();
        left.RenderWithDirectDrawSurface();
    };
    frame();
    Fill(kSentinel);
    // Each window's render takes one off, so 2 gives both of them a full pass and ends at 0. With
    // 1, the window drawn second would have kept the sentinel.
    PauseState = 2;
    frame();
    EXPECT_EQ(PauseState, 0);
    for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(Pixel(x, 5), 0x5555) << x;
        ASSERT_EQ(Pixel(x, 6), 0) << x; // untouched rows are black in both windows
        ASSERT_EQ(Pixel(x, 479), 0) << x;
    }
    Fill(kSentinel);
    // With PauseState back at 0 and the same calls as before, neither window writes anything.
    frame();
    EXPECT_EQ(Pixel(0, 5), kSentinel);
    EXPECT_EQ(Pixel(639, 5), kSentinel);
}

// A surface that reports itself lost until restored.
class LosingSurface : public CImpIDirectDrawSurface {
public:
    LosingSurface() : CImpIDirectDrawSurface(nullptr, 640, 480) {}
    // The failing code has its top bit set, so it is negative as an HRESULT.
    HRESULT IsLost() override { return lost ? static_cast<HRESULT>(0x887601C2) : S_OK; }
    HRESULT Restore() override {
        // Clearing the flag here ends the loss, and the counter lets the test prove that one
        // restore was enough.
        lost = false;
        ++restores;
        return S_OK;
    }
    bool lost = false;
    int restores = 0;
};

TEST_F(RenderLayersTest, ALostSurfaceIsRestoredAndFullyRedrawn) {
    LosingSurface losing;
    DirectDrawSurface = &losing;
    GameWindow window(0, 0, 640, 480);
    window.PrepareRenderArrays();
    window.RenderWithDirectDrawSurface();
    // The surface has lost its picture while the next frame has the same calls as the last.
    // Without a forced full pass nothing would be written and the sentinel would stay.
    std::fill(losing.Pixels(), losing.Pixels() + 640 * 480, kSentinel);
    losing.lost = true;
    window.PrepareRenderArrays();
    window.RenderWithDirectDrawSurface();
    EXPECT_EQ(losing.restores, 1);
    EXPECT_EQ(PauseState, 1); // one more full pass is owed
    EXPECT_EQ(losing.Pixels()[0], 0);
    // Checking the first and the last pixel shows that the pass reached both ends of the surface.
    EXPECT_EQ(losing.Pixels()[640 * 480 - 1], 0);
    // The local surface is about to be destroyed, so the global pointer goes back to the fixture's
    // own. The checks above use EXPECT, which does not return early, so this line is reached even
    // when one of them fails.
    DirectDrawSurface = surface.get();
}

} // namespace
