// The spells' art: the hit animations of the party's three spells (ember rain 501, frost darts 502, the
// hill storm's lightning 503), the storm's full-screen summon (247, named by its spell's item number),
// blood splashes in eight directions, the glows of restoring items and level rises, and the casting auras.
#include "world_art.h"

#include "sprite_writer.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// A burst of flame tongues and sparks that swells and fades over its frames.
bool WriteEmberBurst(const std::string& directory) {
    SpriteWriter w(directory, "501", "Ember rain: a burst of flame where an ember lands.");
    // Colours are added before any frame is drawn: Add returns the index that the drawing calls
    // paint with, and each Frame call saves its PNG with the palette as it stands at that moment.
    const uint8_t red = w.palette.Add({200, 40, 16});
    const uint8_t orange = w.palette.Add({250, 140, 30});
    const uint8_t yellow = w.palette.Add({255, 232, 120});
    const uint8_t ash = w.palette.Add({90, 70, 60});
    std::vector<int> frames;
    for (int f = 0; f < 6; ++f) {
        Canvas c(48, 48);
        // Runs from 4 in frame 0 to 20 in frame 5, and the tongues, ellipses and spark distances
        // all scale with it. fade only thins the tongues, from 2.5 to 1.5 in the last two frames.
        const double grow = 4 + f * 3.2;
        const double fade = f < 4 ? 1.0 : 0.6;
        for (int t = 0; t < 7; ++t) {
            // Seven tongues stand evenly round the centre; the 0.4 radians added per frame turn
            // them, so the flame moves as well as grows.
            const double a = t * 2 * kPi / 7 + f * 0.4;
            const double tipX = 24 + std::cos(a) * grow * 1.2;
            // The 0.7 flattens the circle of tips and the last term lifts it as it grows: in frame
            // 5 the tips circle round y = 28 - 10 = 18, well above the core at 30.
            const double tipY = 28 + std::sin(a) * grow * 0.7 - grow * 0.5;
            c.Line(24, 30, tipX, tipY, 2.5 * fade, f < 5 ? red : ash);
        }
        c.FillEllipse(24, 30, grow * 0.8, grow * 0.5, f < 5 ? orange : ash);
        // The yellow core lasts through frame 3. Frame 4 keeps red and orange without it, and
        // frame 5 is all ash but for the sparks.
        if (f < 4) {
            c.FillEllipse(24, 30, grow * 0.4, grow * 0.25, yellow);
        }
        for (int s = 0; s < 5; ++s) {
            const double a = s * 1.3 + f;
            c.FillRect(static_cast<int>(24 + std::cos(a) * grow * 1.5),
                       static_cast<int>(26 - f * 2 + std::sin(a) * 6), 1, 1, yellow);
        }
        frames.push_back(w.Frame(c, 24, 30));
    }
    w.Action("stand", frames);
    w.Action("@sfx", {64});
    return w.Write();
}

// Ice shards that strike and shatter into glinting splinters.
bool WriteFrostShard(const std::string& directory) {
    SpriteWriter w(directory, "502", "Frost darts: a shard of ice striking and shattering.");
    const uint8_t deep = w.palette.Add({60, 120, 200});
    const uint8_t ice = w.palette.Add({150, 210, 250});
    const uint8_t white = w.palette.Add({245, 252, 255});
    std::vector<int> frames;
    for (int f = 0; f < 5; ++f) {
        Canvas c(40, 40);
        // Frames 0 and 1 show the whole shard falling: its lowest point, y + 14, is at 20 and then
        // at 30, just past the point of impact at 26.
        if (f < 2) {
            const double y = 6 + f * 10;
            c.FillPolygon({{20, y}, {24, y + 10}, {20, y + 14}, {16, y + 10}}, ice);
            c.Line(20, y + 2, 20, y + 12, 1, white);
        } else {
            // How far the splinters have flown from the impact: 5, 10 and 15 in frames 2, 3 and 4.
            const double spread = (f - 1) * 5.0;
            for (int s = 0; s < 6; ++s) {
                const double a = s * kPi / 3 + 0.3;
                const double x = 20 + std::cos(a) * spread;
                const double y = 26 + std::sin(a) * spread * 0.6;
                c.FillPolygon({{x, y - 3}, {x + 2, y}, {x, y + 3}, {x - 2, y}}, s % 2 ? deep : ice);
            }
            // The flash narrows as the splinters spread, with 6 - f giving 4, 3 and 2. The formula
            // limits the frame count, since a frame 6 would get a radius of 0.
            c.FillEllipse(20, 26, 6 - f, 3, white);
        }
        frames.push_back(w.Frame(c, 20, 26));
    }
    w.Action("stand", frames);
    w.Action("@sfx", {65});
    return w.Write();
}

// A bolt of lightning striking from above, then its afterglow.
bool WriteLightning(const std::string& directory) {
    SpriteWriter w(directory, "503", "The hill storm: lightning striking one cell.");
    const uint8_t violet = w.palette.Add({150, 110, 240});
    const uint8_t pale = w.palette.Add({220, 220, 255});
    const uint8_t white = w.palette.Add({255, 255, 255});
    std::vector<int> frames;
    for (int f = 0; f < 5; ++f) {
        Canvas c(32, 72);
        if (f < 3) {
            // The bolt is a chain: each segment starts at the x where the one before ended, and
            // six segments of 11 pixels bring it down to y = 66, the centre of the ring and the
            // reference point.
            double x = 16;
            for (int seg = 0; seg < 6; ++seg) {
                // The remainder puts the segment ends at 11, 16 and 21 in turn, and adding f
                // shifts that pattern by one each frame, so the bolt changes shape. Frame 0 begins
                // with 11, frame 1 with 16.
                const double nx = 16 + ((seg + f) % 3 - 1) * 5.0;
                c.Line(x, seg * 11.0, nx, seg * 11.0 + 11, f == 1 ? 2.5 : 1.5, f == 1 ? white : pale);
                x = nx;
            }
        }
        // Drawn in all five frames, growing from 3 to 13, so frames 3 and 4 show the ring without
        // the bolt.
        c.Ring(16, 66, 3 + f * 2.5, 1.5, f < 4 ? violet : pale);
        frames.push_back(w.Frame(c, 16, 66));
    }
    w.Action("stand", frames);
    w.Action("@sfx", {67});
    return w.Write();
}

// The storm's summon: rain streaks and a widening ring of light over the whole play area, drawn blended.
bool WriteStormSummon(const std::string& directory) {
    SpriteWriter w(directory, "247", "The hill storm's summon over the play area.");
    const uint8_t rain = w.palette.Add({170, 180, 230});
    const uint8_t glow = w.palette.Add({230, 230, 255});
    std::vector<int> frames;
    for (int f = 0; f < 12; ++f) {
        Canvas c(640, 480);
        for (int s = 0; s < 60; ++s) {
            // The multipliers scatter the streaks without a random source, so each run draws the
            // same rain; f moves them 23 right and 40 down per frame, wrapping round. x stays
            // within 150 to 629 and y within 0 to 459, so even the far end at x - 6, y + 18 lies
            // on the canvas.
            const int x = 150 + (s * 97 + f * 23) % 480;
            const int y = (s * 61 + f * 40) % 460;
            c.Line(x, y, x - 6, y + 18, 1, rain);
        }
        c.Ring(392, 240, 20 + f * 22.0, 3, glow);
        // The reference point is the canvas corner, so the coordinates above are final: the left
        // margin of the rain and the ring's centre at 392 already place the picture over the play
        // area.
        frames.push_back(w.Frame(c, 0, 0));
    }
    w.Action("stand", frames);
    w.Action("@sfx", {67});
    return w.Write();
}

// Drops of blood thrown one way: eight variants (the directions) of four frames each.
bool WriteBlood(const std::string& directory) {
    SpriteWriter w(directory, "blood", "Blood splashing away from a blow, in each of the eight directions.");
    const uint8_t dark = w.palette.Add({110, 10, 14});
    const uint8_t red = w.palette.Add({180, 24, 24});
    // One x, y step per direction, with y growing downwards: the list starts at straight down and
    // goes clockwise on the screen. The image blocks follow this order.
    const int steps[8][2] = {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}};
    std::vector<int> stand;
    for (int d = 0; d < 8; ++d) {
        for (int f = 0; f < 4; ++f) {
            Canvas c(32, 32);
            for (int drop = 0; drop < 4; ++drop) {
                // Later drops fly farther and all of them move out with the frame: drop 0 goes
                // from 2 to 8, drop 3 from 5 to 20.
                const double reach = (f + 1) * (2.0 + drop);
                const double x = 16 + steps[d][0] * reach + (drop - 1.5) * steps[d][1];
                const double y = 16 + steps[d][1] * reach + (drop - 1.5) * steps[d][0];
                c.FillEllipse(x, y, 1.6 - f * 0.2, 1.2, drop % 2 ? dark : red);
            }
            const int image = w.Frame(c, 16, 16);
            // The action lists only the first direction's images, 0 to 3. The others follow in
            // blocks of four, so frame f of direction d is image d * 4 + f; this needs the
            // direction loop outside the frame loop and PerDirection to match the frame count.
            if (d == 0) {
                stand.push_back(image);
            }
        }
    }
    w.PerDirection(4);
    w.Action("stand", stand);
    return w.Write();
}

// A glow of motes rising around a character: restoring items, level rises and casting auras.
bool WriteGlow(const std::string& directory, const std::string& name, const std::string& comment, Rgb colour,
               Rgb light, int frameCount, bool ring) {
    SpriteWriter w(directory, name, comment);
    const uint8_t base = w.palette.Add(colour);
    const uint8_t bright = w.palette.Add(light);
    std::vector<int> frames;
    for (int f = 0; f < frameCount; ++f) {
        Canvas c(40, 56);
        if (ring) {
            // The ring pulses through 8, 10, 12 and 14 and starts again every four frames.
            c.Ring(20, 48, 8 + f % 4 * 2.0, 1.5, base);
            for (int g = 0; g < 6; ++g) {
                const double a = g * kPi / 3 + f * 0.5;
                c.FillRect(static_cast<int>(20 + std::cos(a) * 14), static_cast<int>(48 + std::sin(a) * 5), 2,
                           2, bright);
            }
        }
        for (int m = 0; m < 8; ++m) {
            // The motes start 7 apart, climb 5 per frame and wrap at 48, so a mote that reaches
            // the top reappears at the bottom. Mote 7 starts at 49, which wraps to 1.
            const double rise = std::fmod(m * 7.0 + f * 5.0, 48.0);
            // The sway depends on the height, so a mote weaves from side to side as it climbs; m *
            // 1.7 keeps the motes from swaying in step.
            const double x = 20 + std::sin(m * 1.7 + rise / 9) * 12;
            c.FillEllipse(x, 50 - rise, 1.6, 1.6, m % 3 == 0 ? bright : base);
        }
        frames.push_back(w.Frame(c, 20, 48));
    }
    w.Action("stand", frames);
    return w.Write();
}

} // namespace

// The chain stops at the first sprite that fails, leaving those already written in place. The last
// argument of WriteGlow adds the ring at the feet, used for level rises and casting auras but not
// for restoring items.
bool WriteSpellArt(const std::string& directory) {
    return WriteEmberBurst(directory) && WriteFrostShard(directory) && WriteLightning(directory) &&
           WriteStormSummon(directory) && WriteBlood(directory) &&
           WriteGlow(directory, "re-hp", "Hit points restored.", {200, 40, 40}, {255, 150, 150}, 8, false) &&
           WriteGlow(directory, "re-mp", "Magic points restored.", {40, 80, 210}, {150, 190, 255}, 8,
                     false) &&
           WriteGlow(directory, "re-dark", "A status cured.", {110, 60, 160}, {220, 190, 255}, 8, false) &&
           WriteGlow(directory, "levelup", "A level risen.", {210, 170, 40}, {255, 240, 160}, 12, true) &&
           WriteGlow(directory, "m-armi", "Armi's casting aura.", {60, 170, 150}, {190, 255, 230}, 10,
                     true) &&
           WriteGlow(directory, "m-aris", "Aris's casting aura.", {170, 60, 60}, {255, 190, 160}, 10, true) &&
           WriteGlow(directory, "m-shasha", "Shasha's casting aura.", {150, 150, 60}, {255, 255, 170}, 10,
                     true);
}
