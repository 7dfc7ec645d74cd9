/*
 * Paints the start menu as ten full-screen pictures sharing one palette: a background, a frame
 * overlay and a plain and a lit label for each of the four entries. WriteMenuArt fills the
 * palette, draws each picture on its own canvas and hands it to emit, which writes the PNG and
 * adds its line to the sprite source. The order of the emit calls gives the picture numbers that
 * the action lines name. Lettering is drawn on a separate canvas, where pixel value 0 counts as
 * empty, and then copied over.
 */
#include "menu_art.h"

#include "canvas.h"

#include <cmath>
#include <fstream>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The click boxes of the start menu's entries (inclusive rectangles) and their labels.
struct Entry {
    int left, top, right, bottom;
    const char* label;
    int scale;
};
// The position fixes the numbers: entry i owns pictures 2 + 2i (plain) and 3 + 2i (lit).
constexpr Entry kEntries[4] = {
    {211, 211, 434, 253, "NEW GAME", 4},
    {206, 273, 440, 296, "LOAD GAME", 3},
    {185, 310, 469, 333, "REPLAY INTRO", 3},
    {279, 356, 371, 378, "QUIT", 3},
};

struct Colours {
    uint8_t sky; // first of kSkyShades
    uint8_t star, starDim, moon, moonShade;
    uint8_t farHills, nearHills, ground, castle, window;
    uint8_t gold, goldDark, ink, titleShadow;
    uint8_t panel, panelEdge, parchment, highlight, plate, plateEdge;
};
constexpr int kSkyShades = 48;

Colours MakePalette(Palette& palette) {
    Colours c{};
    // The two ramps have to stay next to each other, since the sky is addressed as c.sky plus 0 to
    // 47 and the second ramp's index is not kept. An Add between them would put a foreign colour
    // into the sky.
    c.sky = palette.AddRamp({8, 10, 34}, {58, 34, 84}, kSkyShades / 2);
    palette.AddRamp({62, 36, 86}, {176, 98, 88}, kSkyShades / 2);
    c.star = palette.Add({250, 246, 226});
    c.starDim = palette.Add({150, 150, 180});
    c.moon = palette.Add({244, 236, 200});
    c.moonShade = palette.Add({200, 190, 160});
    c.farHills = palette.Add({64, 40, 80});
    c.nearHills = palette.Add({36, 24, 52});
    c.ground = palette.Add({18, 14, 28});
    c.castle = palette.Add({12, 10, 20});
    c.window = palette.Add({255, 196, 90});
    c.gold = palette.Add({250, 204, 92});
    c.goldDark = palette.Add({168, 112, 40});
    c.ink = palette.Add({20, 14, 16});
    c.titleShadow = palette.Add({30, 18, 40});
    c.panel = palette.Add({34, 30, 48});
    c.panelEdge = palette.Add({120, 92, 56});
    c.parchment = palette.Add({236, 226, 200});
    c.highlight = palette.Add({255, 226, 120});
    c.plate = palette.Add({96, 30, 36});
    c.plateEdge = palette.Add({210, 150, 70});
    return c;
}

// Ordered dithering between two neighbouring shades makes the sky's gradient smooth.
int Bayer(int x, int y) {
    // Each threshold from 0 to 15 occurs once, and the masks repeat the 4 x 4 tile over the whole
    // picture.
    static const int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return kMatrix[y & 3][x & 3];
}

void DrawBackground(Canvas& canvas, const Colours& c) {
    const int horizon = 360;
    for (int y = 0; y < kHeight; ++y) {
        // t runs from 0 at the top to 47 at the horizon and stays there below it.
        const double t = std::min(1.0, static_cast<double>(y) / horizon) * (kSkyShades - 1);
        for (int x = 0; x < kWidth; ++x) {
            const int base = static_cast<int>(t);
            // The fraction decides how many pixels of a tile take the next shade. At row 180 t is
            // 23.5, so 8 is compared with the thresholds and half the pixels move up from shade 23
            // to 24.
            const int step = (t - base) * 16 > Bayer(x, y) ? 1 : 0;
            canvas.Set(x, y, static_cast<uint8_t>(c.sky + std::min(base + step, kSkyShades - 1)));
        }
    }
    // A fixed seed gives the same stars on each run, so drawing again does not change the picture.
    uint32_t seed = 20261218;
    auto next = [&seed](int range) {
        // Unsigned arithmetic wraps on overflow, which this generator relies on. The shift below
        // drops the low bits, which repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    for (int i = 0; i < 140; ++i) {
        const int x = next(kWidth);
        const int y = next(230);
        canvas.Set(x, y, i % 5 == 0 ? c.star : c.starDim);
        // Seven of the 140 stars (0, 23, 46 and so on to 138) get dim arms, forming small crosses.
        if (i % 23 == 0) {
            canvas.Set(x - 1, y, c.starDim);
            canvas.Set(x + 1, y, c.starDim);
            canvas.Set(x, y - 1, c.starDim);
            canvas.Set(x, y + 1, c.starDim);
        }
    }
    canvas.FillEllipse(570, 74, 26, 26, c.moon);
    canvas.FillEllipse(560, 66, 5, 4, c.moonShade);
    canvas.FillEllipse(580, 84, 4, 4, c.moonShade);

    std::vector<std::pair<double, double>> far{{0, 480}, {0, 330}};
    // The outline starts at the bottom left, follows the ridge to x 640, which the step of 16 hits
    // exactly, and ends at the bottom right. Rows grow downwards, so a smaller value is a higher
    // hill.
    for (int x = 0; x <= kWidth; x += 16) {
        far.push_back(
            {static_cast<double>(x), 318 + 26 * std::sin(x / 57.0) + 12 * std::sin(x / 23.0 + 1.3)});
    }
    far.push_back({640, 480});
    canvas.FillPolygon(far, c.farHills);
    std::vector<std::pair<double, double>> near{{0, 480}, {0, 380}};
    for (int x = 0; x <= kWidth; x += 16) {
        // The exponential lifts the ridge by up to 30 rows around x 110, the middle of the keep,
        // and has faded to about 11 rows at a distance of 63.
        near.push_back({static_cast<double>(x), 384 + 18 * std::sin(x / 41.0 + 2.0) -
                                                    30 * std::exp(-(x - 110) * (x - 110) / 4000.0)});
    }
    near.push_back({640, 480});
    canvas.FillPolygon(near, c.nearHills);
    canvas.FillRect(0, 440, kWidth, 40, c.ground);

    // A keep with two towers on the hill at the left.
    canvas.FillRect(70, 300, 80, 60, c.castle);
    canvas.FillRect(58, 270, 22, 90, c.castle);
    canvas.FillRect(140, 262, 22, 98, c.castle);
    // Battlements 4 wide every 6 pixels; the last starts at 76 and ends flush with the tower's
    // right side at 79.
    for (int x = 58; x < 80; x += 6) {
        canvas.FillRect(x, 264, 4, 6, c.castle);
    }
    for (int x = 140; x < 162; x += 6) {
        canvas.FillRect(x, 256, 4, 6, c.castle);
    }
    for (int x = 70; x < 150; x += 8) {
        canvas.FillRect(x, 294, 5, 6, c.castle);
    }
    canvas.FillPolygon({{138, 262}, {151, 236}, {164, 262}}, c.castle);
    canvas.FillRect(66, 284, 3, 5, c.window);
    canvas.FillRect(148, 278, 3, 5, c.window);
    canvas.FillRect(100, 318, 4, 6, c.window);
    canvas.FillRect(116, 318, 4, 6, c.window);

    // The title, with a drop shadow and a dark rim.
    const std::string title = "MORVIK";
    const int scale = 10;
    const int x = (kWidth - Canvas::TextWidth(title, scale)) / 2;
    // On its own canvas the lettering can be recoloured, outlined and shadowed without touching
    // the scene.
    Canvas lettering(kWidth, kHeight);
    lettering.Text(x, 64, title, scale, c.gold);
    // The condition on row skips the upper four font rows. In rows 4, 5 and 6 the lower five pixel
    // rows turn dark: 109 to 113, 119 to 123 and 129 to 133.
    for (int row = 0; row < 7; ++row) {
        // The lower half of every letter is a darker gold, like light from above.
        for (int yy = 64 + row * scale + scale / 2; yy < 64 + (row + 1) * scale && row >= 4; ++yy) {
            for (int xx = 0; xx < kWidth; ++xx) {
                if (lettering.At(xx, yy) == c.gold) {
                    lettering.Set(xx, yy, c.goldDark);
                }
            }
        }
    }
    lettering.Outline(c.ink);
    // The second pass works on the result of the first, rim included.
    lettering.Outline(c.ink);
    // The shadow is taken from the outlined letters, so it includes the rim, and lies 5 right and
    // 6 down. The letters are copied afterwards and cover it where they overlap.
    for (int yy = 0; yy < kHeight; ++yy) {
        for (int xx = 0; xx < kWidth; ++xx) {
            if (lettering.At(xx, yy) != 0) {
                canvas.Set(xx + 5, yy + 6, c.titleShadow);
            }
        }
    }
    for (int yy = 0; yy < kHeight; ++yy) {
        for (int xx = 0; xx < kWidth; ++xx) {
            if (lettering.At(xx, yy) != 0) {
                canvas.Set(xx, yy, lettering.At(xx, yy));
            }
        }
    }

    // The panel the entries sit on.
    canvas.FillRect(168, 196, 304, 198, c.panelEdge);
    // Three pixels smaller on each side, which leaves the rectangle beneath showing as a border.
    canvas.FillRect(171, 199, 298, 192, c.panel);
    // The three rules lie in the gaps between the click boxes, for instance row 264 between 253
    // and 273.
    canvas.FillRect(176, 264, 288, 1, c.panelEdge);
    canvas.FillRect(176, 303, 288, 1, c.panelEdge);
    canvas.FillRect(176, 344, 288, 1, c.panelEdge);
}

// A thin bronze frame round the screen with corner studs; it lies above everything else of the menu.
void DrawOverlay(Canvas& canvas, const Colours& c) {
    canvas.FillRect(0, 0, kWidth, 6, c.goldDark);
    canvas.FillRect(0, kHeight - 6, kWidth, 6, c.goldDark);
    canvas.FillRect(0, 0, 6, kHeight, c.goldDark);
    canvas.FillRect(kWidth - 6, 0, 6, kHeight, c.goldDark);
    canvas.FillRect(6, 6, kWidth - 12, 1, c.ink);
    canvas.FillRect(6, kHeight - 7, kWidth - 12, 1, c.ink);
    canvas.FillRect(6, 6, 1, kHeight - 12, c.ink);
    canvas.FillRect(kWidth - 7, 6, 1, kHeight - 12, c.ink);
    // The studs' centres are 10 pixels in from each side: columns 10 and 629, rows 10 and 469.
    for (int cx : {10, kWidth - 11}) {
        for (int cy : {10, kHeight - 11}) {
            canvas.FillEllipse(cx + 0.5, cy + 0.5, 9, 9, c.ink);
            canvas.FillEllipse(cx + 0.5, cy + 0.5, 7, 7, c.gold);
            canvas.FillEllipse(cx - 1.5, cy - 1.5, 2, 2, c.highlight);
        }
    }
}

void DrawLabel(Canvas& canvas, const Colours& c, const Entry& e, bool highlighted) {
    // The rectangles are inclusive, hence the + 1: "NEW GAME" is 224 wide and 43 high.
    const int boxWidth = e.right - e.left + 1;
    const int boxHeight = e.bottom - e.top + 1;
    const int textWidth = Canvas::TextWidth(e.label, e.scale);
    const int x = e.left + (boxWidth - textWidth) / 2;
    // Font glyphs are 7 rows high. At scale 4 that is 28, so 15 rows are spare and the text starts
    // at 211 + 7 = 218.
    const int y = e.top + (boxHeight - 7 * e.scale) / 2;
    if (highlighted) {
        canvas.FillRect(e.left, e.top, boxWidth, boxHeight, c.plateEdge);
        // Two pixels in on each side, so the edge colour remains as a border.
        canvas.FillRect(e.left + 2, e.top + 2, boxWidth - 4, boxHeight - 4, c.plate);
        const int my = e.top + boxHeight / 2;
        for (int mx : {e.left + 8, e.right - 8}) {
            canvas.FillPolygon(
                {{mx - 4.0, my + 0.5}, {mx + 0.5, my - 4.0}, {mx + 5.0, my + 0.5}, {mx + 0.5, my + 5.0}},
                c.highlight);
        }
    }
    Canvas text(kWidth, kHeight);
    text.Text(x, y, e.label, e.scale, highlighted ? c.highlight : c.parchment);
    text.Outline(c.ink);
    // Just the click box is copied, so lettering or outline reaching past it is cut off and the
    // label stays inside the area that reacts.
    for (int yy = e.top; yy <= e.bottom; ++yy) {
        for (int xx = e.left; xx <= e.right; ++xx) {
            if (text.At(xx, yy) != 0) {
                canvas.Set(xx, yy, text.At(xx, yy));
            }
        }
    }
}

} // namespace

bool WriteMenuArt(const std::string& directory) {
    Palette palette;
    const Colours colours = MakePalette(palette);
    std::string source = "# The start menu, drawn by the demo's art generator.\nsprites mainmenu.spr\n";
    int frame = 0;
    // Call order is picture order, so a new call in the middle would shift the numbers in the
    // action lines below.
    auto emit = [&](const Canvas& canvas, const std::string& name) {
        source += "frame " + name + " 0 0\n";
        ++frame;
        return canvas.WritePng(directory + "/" + name, palette);
    };
    Canvas background(kWidth, kHeight);
    DrawBackground(background, colours);
    Canvas overlay(kWidth, kHeight);
    DrawOverlay(overlay, colours);
    // If the background cannot be written, the overlay is not tried and the label loop does not
    // start.
    bool ok = emit(background, "menu-background.png") && emit(overlay, "menu-overlay.png");
    for (int i = 0; i < 4 && ok; ++i) {
        // Plain before lit, so each entry's two pictures are neighbours in the numbering.
        for (bool highlighted : {false, true}) {
            Canvas label(kWidth, kHeight);
            DrawLabel(label, colours, kEntries[i], highlighted);
            ok = ok && emit(label, "menu-label" + std::to_string(i) + (highlighted ? "-lit.png" : ".png"));
        }
    }
    // Written out by hand: 0 and 1 are background and overlay, 2 to 9 the label pairs. It has to
    // be changed together with kEntries or the emit calls.
    source += "action frame 0 1\naction string 2 3 4 5 6 7 8 9\n";
    std::ofstream out(directory + "/mainmenu.src", std::ios::binary);
    out << source;
    return ok && static_cast<bool>(out);
}
