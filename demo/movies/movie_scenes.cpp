// The six demo movies. Each is a palette and a function drawing frame f; the first and last frames fade
// through the palette, so palette changes occur at the start and the end of every movie.
#include "canvas.h"
#include "front_end_art.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 160;
constexpr int kFadeFrames = 10;
// Used both to synthesise the sounds and as the rate written to visual.txt, which have to agree.
constexpr int kRate = 11025;

// Palette layout shared by the movies; 0 and 1 are the canvas's black entries.
constexpr uint8_t kBlack = 0;
constexpr int kSky = 2;        // 2..63, top to horizon
constexpr int kGround = 64;    // 64..95
constexpr int kGlow = 96;      // 96..127, dark to bright
constexpr int kTextRamp = 128; // 128..159, dark to bright text
constexpr uint8_t kWhite = 160;
constexpr uint8_t kGold = 161;
constexpr uint8_t kStar = 162;
constexpr uint8_t kShadow = 163;
constexpr uint8_t kFire = 164;
// Must stay one past the last index above: it sizes the colour table and ends the loop in Faded.
constexpr int kColours = 165;

// The channels are ints so that differences between two colours can be negative while Ramp
// interpolates.
struct Colour {
    int r, g, b;
};

// A movie's colours by index, from 0 to kColours - 1.
using Colours = std::vector<Rgb>;

// Both ends are hit exactly, with integer steps between. Red from 20 to 250 over 62 entries gives
// 20 + 230 * 30 / 61 = 133 at i = 30. A count of 1 would divide by zero, hence d.
void Ramp(Colours& colours, int first, int count, Colour from, Colour to) {
    for (int i = 0; i < count; ++i) {
        const int d = count > 1 ? count - 1 : 1;
        colours[first + i] = {static_cast<uint8_t>(from.r + (to.r - from.r) * i / d),
                              static_cast<uint8_t>(from.g + (to.g - from.g) * i / d),
                              static_cast<uint8_t>(from.b + (to.b - from.b) * i / d)};
    }
}

void Put(Colours& colours, int index, Colour c) {
    Ramp(colours, index, 1, c, c);
}

// Only sky and ground differ between movies; glow, text and the single colours are common. Entries
// not set here stay black.
Colours BasePalette(Colour skyTop, Colour skyHorizon, Colour groundTop, Colour groundBottom) {
    Colours palette(kColours, Rgb{0, 0, 0});
    Ramp(palette, kSky, 62, skyTop, skyHorizon);
    Ramp(palette, kGround, 32, groundTop, groundBottom);
    Ramp(palette, kGlow, 32, {60, 20, 0}, {255, 240, 160});
    Ramp(palette, kTextRamp, 32, {0, 0, 0}, {255, 255, 255});
    Put(palette, kWhite, {250, 250, 240});
    Put(palette, kGold, {255, 200, 60});
    Put(palette, kStar, {220, 230, 255});
    Put(palette, kShadow, {20, 16, 30});
    Put(palette, kFire, {255, 120, 20});
    return palette;
}

// The palette at brightness level/kFadeFrames.
Palette Faded(const Colours& colours, int level) {
    Palette palette;
    // Starts at 2 because a new palette already holds the two black entries. Colours are added in
    // index order, so that the constants above remain valid as pixel values. Level 10 keeps a
    // colour unchanged, and level 1 turns 250 into 25.
    for (int i = 2; i < kColours; ++i) {
        palette.Add({static_cast<uint8_t>(colours[i].r * level / kFadeFrames),
                     static_cast<uint8_t>(colours[i].g * level / kFadeFrames),
                     static_cast<uint8_t>(colours[i].b * level / kFadeFrames)});
    }
    return palette;
}

// Rows y0..y1-1 take the indices first..last in even steps from top to bottom.
void VerticalGradient(Canvas& canvas, int y0, int y1, int first, int last) {
    for (int y = y0; y < y1; ++y) {
        // Dividing by one less than the row count makes the bottom row exactly last, so a band
        // needs at least two rows. Over rows 0 to 109 with indices 2 to 63, row 54 gets 2 + 61 *
        // 54 / 109 = 32.
        const int index = first + (last - first) * (y - y0) / (y1 - y0 - 1);
        canvas.FillRect(0, y, canvas.Width(), 1, static_cast<uint8_t>(index));
    }
}

void CentredText(Canvas& canvas, int y, int scale, const std::string& text, uint8_t index) {
    canvas.Text((canvas.Width() - Canvas::TextWidth(text, scale)) / 2, y, text, scale, index);
}

void FillCircle(Canvas& canvas, int cx, int cy, int radius, uint8_t index) {
    canvas.FillEllipse(cx, cy, radius, radius, index);
}

// A deterministic generator for star fields and snow.
struct Lcg {
    uint32_t state;
    // Returns 0 to bound - 1, for a positive bound. Scenes create a new generator with the same
    // seed in each frame, so a star keeps its start position; adding or reordering calls moves
    // them all.
    int Next(int bound) {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped before the remainder is taken.
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(bound));
    }
};

// A hill line: integer triangle waves, so the art does not depend on floating point.
int HillHeight(int x, int period, int amplitude, int shift) {
    // Expects x + shift not to be negative. With period 160 and amplitude 40, x + shift = 200
    // gives p = 40 and height 20; the peak of 40 is at p = 80.
    const int p = (x + shift) % period;
    const int half = period / 2;
    return (p < half ? p : period - p) * amplitude / half;
}

void Hills(Canvas& canvas, int baseY, int period, int amplitude, int shift) {
    for (int x = 0; x < kWidth; ++x) {
        const int top = baseY - HillHeight(x, period, amplitude, shift);
        for (int y = top; y < kHeight; ++y) {
            // The shade depends on the depth below the hill line, one step every two rows, so the
            // bands follow the contour. The cap keeps the index inside the 32 ground colours.
            canvas.Set(x, y, static_cast<uint8_t>(kGround + std::min(31, (y - top) / 2)));
        }
    }
}

void ShadowedText(Canvas& canvas, int y, int scale, const std::string& text, uint8_t index) {
    CentredText(canvas, y + scale / 2 + 1, scale, text, kShadow);
    CentredText(canvas, y, scale, text, index);
}

void DrawLogo(Canvas& c, int f) {
    if (f < 40) {
        // The ring grows four pixels a frame and dims by one glow step, reaching the darkest at
        // frame 31. It goes under the name, which appears at frame 15.
        c.Ring(320, 80, 10 + f * 4, 6, static_cast<uint8_t>(kGlow + 31 - std::min(31, f)));
    }
    if (f >= 15) {
        CentredText(c, 30, 8, "MORVIK", kGold);
        // A light sweeps over the name once.
        const int band = (f - 40) * 24;
        for (int y = 30; y < 30 + 7 * 8; ++y) {
            for (int x = band; x < band + 32; ++x) {
                // Only gold pixels turn white, so the light shows on the letters and not on ring
                // or background. The band is 32 wide and moves 24 a frame, so no column is passed
                // over.
                if (c.At(x, y) == kGold) {
                    c.Set(x, y, kWhite);
                }
            }
        }
    }
    if (f >= 50) {
        CentredText(c, 112, 2, "AN ORIGINAL DEMO ADVENTURE",
                    static_cast<uint8_t>(kTextRamp + std::min(31, (f - 50) * 3)));
    }
}

void DrawTitle(Canvas& c, int f) {
    VerticalGradient(c, 0, kHeight, kSky, kSky + 61);
    Lcg lcg{7};
    for (int i = 0; i < 70; ++i) {
        const int x = lcg.Next(kWidth);
        const int y = lcg.Next(100);
        const int speed = 1 + lcg.Next(3);
        // In C++ the remainder of a negative number is negative, so the width is added before a
        // second remainder: x = 10 at frame 20 with speed 3 gives -50, which wraps to 590.
        c.Set(((x - f * speed) % kWidth + kWidth) % kWidth, y, kStar);
    }
    Hills(c, 150, 160, 40, f * 2);
    // The title slides down two pixels a frame and stops at 36 in frame 38.
    const int titleY = std::min(36, -40 + f * 2);
    ShadowedText(c, titleY, 4, "THE SHARD OF DAWN", kGold);
    if (f >= 60) {
        ShadowedText(c, 90, 2, "A TALE OF THE NORTHERN VALES", kWhite);
    }
}

void DrawIntro(Canvas& c, int f) {
    VerticalGradient(c, 0, kHeight, kSky, kSky + 61);
    // The sun starts just below the frame and rises a pixel every two frames. The hills are drawn
    // after it, so it comes up from behind them.
    const int sunY = 190 - f / 2;
    FillCircle(c, 470, sunY, 30, kGlow + 31);
    c.Ring(470, sunY, 40, 10, kGlow + 20);
    Hills(c, 140, 220, 30, f);
    static const char* const kPages[3][2] = {
        {"LONG AGO THE SHARD OF DAWN", "KEPT THE NORTH IN LIGHT."},
        {"NOW IT LIES BROKEN", "AND THE NIGHTS GROW LONG."},
        {"FIVE HEROES SET OUT", "TO MEND WHAT WAS LOST."},
    };
    const int page = std::min(2, f / 60);
    const int t = f - page * 60;
    // Text fades in over the first 8 frames of a page and out over the last 7. The last page gets
    // 124 extra, which cancels its fade-out: the palette fade ends the movie instead.
    const int level = std::min(31, std::min(t * 4, (60 - t) * 4 + (page == 2 ? 124 : 0)));
    const uint8_t ink = static_cast<uint8_t>(kTextRamp + std::max(0, level));
    ShadowedText(c, 14, 3, kPages[page][0], ink);
    ShadowedText(c, 44, 3, kPages[page][1], ink);
}

void DrawRest(Canvas& c, int f) {
    VerticalGradient(c, 0, 110, kSky, kSky + 61);
    c.FillRect(0, 110, kWidth, 50, kGround + 20);
    // A campfire whose flames flicker by a fixed pattern.
    static const int kFlicker[8] = {0, 3, 1, 4, 2, 5, 1, 3};
    const int r = 10 + kFlicker[f % 8];
    // Halo, flame and core are painted from largest to smallest, all sized by the same r, so they
    // flicker together.
    FillCircle(c, 320, 120, r + 8, kGlow + 8);
    FillCircle(c, 320, 118, r, kFire);
    FillCircle(c, 320, 120, r / 2, kGlow + 31);
    ShadowedText(c, 16, 3, "THE PARTY RESTS BY THE FIRE", kWhite);
}

void DrawShard(Canvas& c, int f) {
    // Rises from 0 to 15 and falls back over 30 frames, brightening the whole shard.
    const int pulse = (f % 30) < 15 ? f % 30 : 30 - f % 30;
    // Nested diamonds, the largest and darkest first. At full pulse those with d of 28 or less all
    // reach the cap of 31. Halving y makes the outer one about as tall as it is wide.
    for (int d = 60; d >= 0; d -= 4) {
        const uint8_t index = static_cast<uint8_t>(kGlow + std::min(31, (60 - d) / 2 + pulse));
        for (int y = -d; y <= d; ++y) {
            const int w = d - (y < 0 ? -y : y);
            c.FillRect(320 - w / 2, 90 + y / 2, w, 1, index);
        }
    }
    ShadowedText(c, 10, 3, "THE SHARD SHINES AGAIN", kGold);
    if (f >= 45) {
        ShadowedText(c, 136, 2, "THE END", kWhite);
    }
}

void DrawNight(Canvas& c, int f) {
    VerticalGradient(c, 0, kHeight, kSky, kSky + 61);
    Hills(c, 150, 300, 25, 0);
    Lcg lcg{99};
    for (int i = 0; i < 120; ++i) {
        const int x = lcg.Next(kWidth);
        const int y0 = lcg.Next(kHeight);
        const int speed = 1 + lcg.Next(2);
        // Each flake sways by up to a pixel, changing every four frames, and i puts neighbours out
        // of step. The fall is never negative, so one remainder wraps it.
        c.FillRect(x + ((f / 4 + i) % 3) - 1, (y0 + f * speed) % kHeight, 2, 2, kStar);
    }
    ShadowedText(c, 30, 3, "THE LONG NIGHT FALLS", kWhite);
    if (f >= 45) {
        ShadowedText(c, 120, 2, "THE END", kWhite);
    }
}

// A scene must draw frame f, from 0 to frames - 1, without relying on earlier frames, because the
// canvas is new each time.
struct MovieScript {
    const char* movie;
    const char* sound;
    int frames;
    void (*draw)(Canvas&, int);
    Colours palette;
    std::vector<std::pair<int, int>> tune;
};

std::vector<MovieScript> Movies() {
    std::vector<MovieScript> movies;
    // In the order of visual.txt: the intro story, three story endings, the title and the logo.
    movies.push_back({"intro.mov",
                      "intro.snd",
                      180,
                      DrawIntro,
                      BasePalette({20, 20, 70}, {250, 150, 80}, {40, 70, 40}, {10, 25, 10}),
                      {{57, 4}, {60, 4}, {64, 8}, {62, 4}, {60, 4}, {57, 8}, {55, 4}, {57, 12}, {0, 4}}});
    // The tune's 40 sixteenths of 125 ms last 5 seconds, as long as 75 frames at 15 a second.
    movies.push_back({"rest.mov",
                      "rest.snd",
                      75,
                      DrawRest,
                      BasePalette({10, 10, 40}, {60, 40, 90}, {50, 40, 30}, {20, 15, 10}),
                      {{60, 4}, {64, 4}, {67, 8}, {64, 8}, {60, 16}}});
    // DrawShard uses neither sky nor ground colours, so all four are black; the same holds for the
    // logo.
    movies.push_back({"shard.mov",
                      "shard.snd",
                      90,
                      DrawShard,
                      BasePalette({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}),
                      {{67, 4}, {71, 4}, {74, 4}, {79, 12}, {74, 4}, {79, 16}}});
    movies.push_back({"night.mov",
                      "night.snd",
                      90,
                      DrawNight,
                      BasePalette({5, 5, 20}, {40, 50, 90}, {200, 210, 230}, {120, 130, 160}),
                      {{57, 8}, {56, 8}, {53, 8}, {52, 16}, {0, 8}}});
    movies.push_back({"title.mov",
                      "title.snd",
                      120,
                      DrawTitle,
                      BasePalette({5, 5, 30}, {70, 30, 90}, {25, 20, 45}, {5, 5, 15}),
                      {{50, 4}, {57, 4}, {62, 4}, {65, 8}, {64, 4}, {62, 4}, {57, 8}, {62, 16}}});
    movies.push_back({"logo.mov",
                      "logo.snd",
                      90,
                      DrawLogo,
                      BasePalette({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}),
                      {{48, 4}, {55, 4}, {60, 4}, {64, 4}, {67, 16}, {0, 8}}});
    return movies;
}

} // namespace

// The caller must have created DIR/files, as main does; only the frame directories are made here.
// The first failure ends the run and leaves the files written so far.
bool WriteMovieSources(const std::string& dir) {
    namespace fs = std::filesystem;
    std::string visual;
    for (const MovieScript& script : Movies()) {
        const std::string stem = fs::path(script.movie).stem().string();
        const fs::path frameDir = fs::path(dir) / "frames" / stem;
        fs::create_directories(frameDir);
        std::string list;
        for (int f = 0; f < script.frames; ++f) {
            Canvas canvas(kWidth, kHeight, kBlack);
            script.draw(canvas, f);
            // Frame 0 has level 1, frame 9 reaches the full 10, and the last frame is back at 1.
            // Only the palette changes, not the pixels.
            const int level = std::min({kFadeFrames, f + 1, script.frames - f});
            char name[16];
            std::snprintf(name, sizeof name, "%04d.png", f);
            const std::string path = (frameDir / name).string();
            if (!canvas.WritePng(path, Faded(script.palette, level))) {
                std::fprintf(stderr, "demo-front-end: %s: cannot be written\n", path.c_str());
                return false;
            }
            list += path + "\n";
        }
        if (!WriteFile((fs::path(dir) / (stem + ".list")).string(),
                       std::vector<uint8_t>(list.begin(), list.end()))) {
            return false;
        }
        const int lengthMs = script.frames * 1000 / 15;
        if (!WriteFile((fs::path(dir) / "files" / script.sound).string(),
                       SynthesiseTune(script.tune, kRate, 125, lengthMs))) {
            return false;
        }
        visual += std::string(script.movie) + " " + script.sound + " " + std::to_string(kRate) + "\n";
    }
    // Written last, so visual.txt is reached only after all the movies' frames, lists and sounds
    // have been written.
    return WriteFile((fs::path(dir) / "files" / "visual.txt").string(),
                     std::vector<uint8_t>(visual.begin(), visual.end()));
}
