/*
 * Each cursor picture is painted from plain shapes by a lambda that gets an empty canvas, the
 * shared ink indices and a frame number from 0 to 3. Kinds() holds these lambdas in a table and
 * WriteCursorArt walks it once, so a kind's place in the table settles its image numbers in the
 * sprite source. One palette serves all the pictures: MakePalette fills it before the first draw,
 * and the same object goes along with each PNG.
 */
#include "cursor_art.h"

#include "canvas.h"

#include <cmath>
#include <fstream>
#include <functional>

namespace {

// The shapes below use literal coordinates for a square of this size, with the centre at 16, so
// changing it alone would not scale them.
constexpr int kSize = 32;
constexpr int kFrames = 4;
constexpr double kPi = 3.14159265358979;

// Palette indices as returned by Palette::Add, not colours; they mean something only together with
// the palette that MakePalette filled.
struct Ink {
    uint8_t outline, white, grey, green, greenLight, red, redLight, gold, goldLight, blue, cyan, violet, pink,
        brown, steel;
};

Ink MakePalette(Palette& p) {
    Ink k{};
    k.outline = p.Add({16, 14, 22});
    k.white = p.Add({250, 250, 244});
    k.grey = p.Add({170, 172, 184});
    k.green = p.Add({60, 180, 80});
    k.greenLight = p.Add({150, 240, 140});
    k.red = p.Add({210, 44, 40});
    k.redLight = p.Add({255, 130, 110});
    k.gold = p.Add({236, 186, 60});
    k.goldLight = p.Add({255, 236, 150});
    k.blue = p.Add({60, 100, 220});
    k.cyan = p.Add({110, 220, 250});
    k.violet = p.Add({160, 80, 230});
    k.pink = p.Add({250, 170, 250});
    k.brown = p.Add({140, 90, 50});
    k.steel = p.Add({200, 214, 230});
    return k;
}

// The classic arrow with its tip at (1, 1).
void Arrow(Canvas& c, uint8_t fill) {
    c.FillPolygon({{1, 1}, {1, 19}, {5.5, 15}, {9, 22.5}, {12, 21}, {8.5, 14}, {14, 14}}, fill);
}

struct Kind {
    const char* name;
    // One hotspot for all four frames of a kind, so the drawing has to keep the pointing spot
    // still while it moves.
    int hotX, hotY;
    std::function<void(Canvas&, const Ink&, int)> draw;
};

// The order here is the order of the action lines and of the image numbers; a kind put in the
// middle shifts the numbers of those after it.
std::vector<Kind> Kinds() {
    return {
        {"normal", 1, 1,
         [](Canvas& c, const Ink& k, int f) {
             Arrow(c, k.white);
             // A glint that runs down the arrow's edge.
             c.FillRect(2, 3 + f * 3, 2, 3, k.goldLight);
         }},
        {"go", 1, 1,
         [](Canvas& c, const Ink& k, int f) {
             Arrow(c, k.white);
             for (int i = 0; i < 3; ++i) {
                 // Three chevrons share four frames: 0, 1, 2 light them in turn and frame 3 lights
                 // the first again.
                 const uint8_t ink = i == f % 3 ? k.greenLight : k.green;
                 // The chevrons start at x 15, 20 and 25, and the last one's point reaches 31, the
                 // final column.
                 c.FillPolygon({{15.0 + i * 5, 17},
                                {19.0 + i * 5, 22},
                                {15.0 + i * 5, 27},
                                {17.0 + i * 5, 27},
                                {21.0 + i * 5, 22},
                                {17.0 + i * 5, 17}},
                               ink);
             }
         }},
        {"dongo", 16, 16,
         [](Canvas& c, const Ink& k, int f) {
             // The radius runs 10, 11, 11, 10. With the lighter ring on odd frames below, all four
             // pictures still differ.
             const double r = 10 + (f == 1 || f == 2 ? 1 : 0);
             c.Ring(16, 16, r, 4, k.red);
             // 0.7 is close to the cosine of 45 degrees, so the bar's ends lie about on the
             // radius: (9, 9) to (23, 23) for r = 10.
             c.Line(16 - r * 0.7, 16 - r * 0.7, 16 + r * 0.7, 16 + r * 0.7, 4, k.red);
             c.Ring(16, 16, r - 1, 1, f % 2 ? k.redLight : k.red);
         }},
        {"select", 16, 16,
         [](Canvas& c, const Ink& k, int f) {
             // The distance from the centre goes 12, 11, 10, 11: the brackets close in and step
             // back out.
             const int d = 12 - (f == 3 ? 1 : f);
             for (int sx : {-1, 1}) {
                 for (int sy : {-1, 1}) {
                     const int cx = 16 + sx * d;
                     const int cy = 16 + sy * d;
                     // Subtracting the sign turns both arms inward. With d = 12 the upper left
                     // corner is (4, 4) and its arms end at (10, 4) and (4, 10).
                     c.Line(cx, cy, cx - sx * 6, cy, 2.5, k.gold);
                     c.Line(cx, cy, cx, cy - sy * 6, 2.5, k.gold);
                 }
             }
             c.FillRect(15, 15, 2, 2, k.goldLight);
         }},
        {"attack", 4, 4,
         [](Canvas& c, const Ink& k, int f) {
             // The sword turns about its tip at (4, 4), which is the hotspot, so the swing never
             // moves the point that clicks.
             const double a = kPi / 4 + (f == 1 ? 0.12 : f == 2 ? 0.2 : f == 3 ? 0.1 : 0);
             const double ex = 4 + std::cos(a) * 24;
             const double ey = 4 + std::sin(a) * 24;
             c.Line(4, 4, ex, ey, 3.5, k.steel);
             c.Line(4, 4, 4 + std::cos(a) * 18, 4 + std::sin(a) * 18, 1, k.white);
             const double gx = 4 + std::cos(a) * 19;
             const double gy = 4 + std::sin(a) * 19;
             // (-sin, cos) is at right angles to the blade, so the guard reaches 6 to either side,
             // 19 along from the tip.
             c.Line(gx - std::sin(a) * 6, gy + std::cos(a) * 6, gx + std::sin(a) * 6, gy - std::cos(a) * 6, 3,
                    k.gold);
             // Drawn last, the grip covers the blade's end beyond the guard and runs 3 past it.
             c.Line(gx, gy, ex + std::cos(a) * 3, ey + std::sin(a) * 3, 3, k.brown);
         }},
        {"ctrl", 16, 16,
         [](Canvas& c, const Ink& k, int f) {
             const int reach = 12 + (f % 2);
             for (int i = 0; i < 4; ++i) {
                 const double a = i * kPi / 2;
                 const double tx = 16 + std::cos(a) * reach;
                 const double ty = 16 + std::sin(a) * reach;
                 c.Line(16, 16, tx, ty, 2.5, k.cyan);
                 // A head has its point 2 beyond the shaft's end and its base 4 behind, 4 to each
                 // side. To the right in frame 0 that is (30, 16), (24, 20), (24, 12). With reach
                 // 13 the point gets to 31, still on the canvas.
                 c.FillPolygon(
                     {{tx + std::cos(a) * 2, ty + std::sin(a) * 2},
                      {tx - std::cos(a) * 4 - std::sin(a) * 4, ty - std::sin(a) * 4 + std::cos(a) * 4},
                      {tx - std::cos(a) * 4 + std::sin(a) * 4, ty - std::sin(a) * 4 - std::cos(a) * 4}},
                     k.cyan);
             }
             c.FillEllipse(16, 16, 3, 3, k.white);
         }},
        {"board", 16, 16,
         [](Canvas& c, const Ink& k, int f) {
             // An hourglass whose sand runs down.
             c.FillRect(7, 3, 18, 3, k.brown);
             c.FillRect(7, 26, 18, 3, k.brown);
             c.FillPolygon({{9, 6}, {23, 6}, {17, 16}, {23, 26}, {9, 26}, {15, 16}}, k.grey);
             // 3 - top equals f, so the upper sand sinks two rows a frame, from row 8 to 14, and
             // narrows by one pixel on each side.
             const int top = 3 - f;
             c.FillPolygon(
                 {{11.0 + (3 - top), 8.0 + (3 - top) * 2}, {21.0 - (3 - top), 8.0 + (3 - top) * 2}, {16, 15}},
                 k.gold);
             // The heap's peak climbs from row 24 to 18 as the upper sand sinks.
             c.FillPolygon({{16, 24.0 - f * 2}, {21, 25}, {11, 25}}, k.gold);
             c.FillRect(15, 15, 2, 9, f % 2 ? k.goldLight : k.gold);
         }},
        {"outofsight", 16, 16,
         [](Canvas& c, const Ink& k, int f) {
             // Half the eye's height: 7, 5.5, 4, 2.5. The iris keeps radius 4 until frame 3, where
             // the min flattens it to 2.5 to stay within the lids.
             const double open = 7 - f * 1.5;
             c.FillEllipse(16, 16, 13, std::max(1.5, open), k.white);
             if (open > 2) {
                 c.FillEllipse(16, 16, 4, std::min(4.0, open), k.blue);
             }
             c.Line(5, 27, 27, 5, 3, k.red);
         }},
        {"magic", 16, 16,
         [](Canvas& c, const Ink& k, int f) {
             // A five-pointed star looks the same after 72 degrees, so turns of 0, 22.5, 45 and
             // 67.5 give four different pictures.
             const double turn = f * kPi / 8;
             std::vector<std::pair<double, double>> star;
             for (int i = 0; i < 10; ++i) {
                 // Outer and inner points alternate every 36 degrees; the quarter turn back puts
                 // the first one at the top, (16, 3) in frame 0.
                 const double r = i % 2 ? 5 : 13;
                 const double a = turn + i * kPi / 5 - kPi / 2;
                 star.push_back({16 + std::cos(a) * r, 16 + std::sin(a) * r});
             }
             c.FillPolygon(star, k.violet);
             c.FillEllipse(16, 16, 3.5, 3.5, k.pink);
             c.Set(4 + f * 6, 5, k.pink);
             c.Set(27 - f * 5, 26, k.pink);
         }},
        {"talk", 16, 16,
         [](Canvas& c, const Ink& k, int f) {
             c.FillEllipse(16, 13, 14, 10, k.white);
             c.FillPolygon({{8, 19}, {5, 29}, {15, 21}}, k.white);
             for (int i = 0; i < 3; ++i) {
                 // Frames 1, 2 and 3 light one, two and three dots; frame 0 lights all three, the
                 // same as frame 3.
                 c.FillEllipse(9.5 + i * 6.5, 13.5, 2.2, 2.2, i <= f - 1 || f == 0 ? k.blue : k.grey);
             }
         }},
        {"get", 16, 26,
         [](Canvas& c, const Ink& k, int f) {
             // A bag with an arrow dropping into it.
             c.FillEllipse(16, 24, 11, 7, k.brown);
             c.FillRect(11, 16, 10, 3, k.brown);
             const int y = 1 + f * 2;
             c.FillRect(14, y, 4, 8, k.green);
             c.FillPolygon({{9, y + 8.0}, {23, y + 8.0}, {16, y + 15.0}}, k.green);
         }},
        {"open", 16, 16,
         [](Canvas& c, const Ink& k, int f) {
             const double a = f * kPi / 6;
             c.Ring(9, 16, 5, 3.5, k.gold);
             const double ex = 9 + std::cos(a) * 20;
             const double ey = 16 + std::sin(a) * 20;
             c.Line(14, 16, ex, ey, 3, k.gold);
             // Two teeth stand at right angles to the shaft, at its end and 4 before it: x 29 and
             // 25 in frame 0.
             c.Line(ex - std::cos(a) * 4, ey - std::sin(a) * 4, ex - std::cos(a) * 4 - std::sin(a) * 5,
                    ey - std::sin(a) * 4 + std::cos(a) * 5, 3, k.gold);
             c.Line(ex, ey, ex - std::sin(a) * 5, ey + std::cos(a) * 5, 3, k.gold);
             c.Set(8, 14, k.goldLight);
         }},
        {"warp", 16, 16,
         [](Canvas& c, const Ink& k, int f) {
             for (int i = 0; i < 3; ++i) {
                 // The value is wrapped into 0 to 12 by hand, so r stays from 4 to below 16. The
                 // rings start at 4, 8, 12 and by frame 3 have grown to 7.9, 11.9, 15.9, nearly
                 // where the next one began.
                 const double r = 4 + ((i * 4 + f * 1.3) - std::floor((i * 4 + f * 1.3) / 12) * 12);
                 c.Ring(16, 16, r, 2, i == 1 ? k.violet : k.cyan);
             }
             c.FillEllipse(16, 16, 2.5, 2.5, k.white);
         }},
    };
}

} // namespace

bool WriteCursorArt(const std::string& directory) {
    Palette palette;
    const Ink ink = MakePalette(palette);
    const std::vector<Kind> kinds = Kinds();
    // Frame and action lines are gathered apart because the source lists all the frames before the
    // first action.
    std::string frames;
    std::string actions;
    int image = 0;
    bool ok = true;
    for (const Kind& kind : kinds) {
        actions += std::string("action ") + kind.name;
        for (int f = 0; f < kFrames; ++f) {
            // A fresh canvas for each frame, so nothing of the previous picture shows through.
            Canvas canvas(kSize, kSize);
            kind.draw(canvas, ink, f);
            canvas.Outline(ink.outline);
            const std::string name = std::string("cursor-") + kind.name + std::to_string(f) + ".png";
            // After the first failure no more PNGs are written, but the loop goes on and the
            // source text is still completed.
            ok = ok && canvas.WritePng(directory + "/" + name, palette);
            frames +=
                "frame " + name + " " + std::to_string(kind.hotX) + " " + std::to_string(kind.hotY) + "\n";
            // Numbers run on across the kinds, in step with the frame lines: "normal" gets 0 1 2
            // 3, "go" 4 5 6 7.
            actions += " " + std::to_string(image++);
        }
        actions += "\n";
    }
    std::ofstream out(directory + "/cursor.src", std::ios::binary);
    out << "# The mouse cursors, drawn by the demo's art generator.\nsprites cursor.spr\n"
        << frames << actions;
    return ok && static_cast<bool>(out);
}
