// The scenery: bridge planks that slide over the river, a drifting cloud, chimney smoke, river sparkles,
// a dungeon brazier and the guardian of the dungeon's far room with its four phases.
#include "world_art.h"

#include "sprite_writer.h"

#include <cmath>
#include <numbers>

namespace {

constexpr uint8_t kShadow = 1;
constexpr double kPi = std::numbers::pi;

bool WriteBridge(const std::string& directory) {
    SpriteWriter w(directory, "planks", "Bridge planks, two cells square, that slide out over the water.");
    const uint8_t outline = w.palette.Add({30, 20, 12});
    const uint8_t ramp = w.palette.AddRamp({92, 60, 32}, {188, 140, 86}, 5);
    const uint8_t rope = w.palette.Add({206, 190, 140});
    Canvas c(32, 34);
    c.FillRect(2, 30, 30, 4, kShadow);
    for (int plank = 0; plank < 4; ++plank) {
        // Planks are 7 high on a pitch of 8, which leaves a one-row gap. The shades run ramp + 1,
        // + 4, + 3, + 2, so neighbours differ and the darkest shade stays free for the grain
        // streak.
        c.FillRect(0, plank * 8, 32, 7, static_cast<uint8_t>(ramp + 1 + (plank * 3) % 4));
        c.FillRect(3 + plank * 5, plank * 8 + 2, 6, 1, ramp);
    }
    // The ropes go on after the planks, since they cover the first two plank rows and the last
    // two, 29 and 30.
    c.FillRect(0, 0, 32, 2, rope);
    c.FillRect(0, 29, 32, 2, rope);
    c.Outline(outline, kShadow);
    w.Action("stand", {w.Frame(c, 16, 16)});
    w.Action("@sfx", {56, 56});
    return w.Write();
}

bool WriteCloud(const std::string& directory) {
    SpriteWriter w(directory, "cloud", "A cloud drawn blended over the scene.");
    const uint8_t body = w.palette.Add({232, 236, 244});
    const uint8_t light = w.palette.Add({252, 252, 255});
    const uint8_t grey = w.palette.Add({196, 202, 214});
    Canvas c(120, 64);
    // Painted from back to front: the grey base reaches lower than the white bodies, so it remains
    // visible as the cloud's underside, and the highlight goes on last.
    c.FillEllipse(60, 40, 52, 18, grey);
    c.FillEllipse(40, 32, 28, 20, body);
    c.FillEllipse(72, 26, 30, 22, body);
    c.FillEllipse(96, 38, 20, 14, body);
    c.FillEllipse(66, 20, 16, 10, light);
    w.Action("drift", {w.Frame(c, 0, 0)});
    return w.Write();
}

bool WriteSmoke(const std::string& directory) {
    SpriteWriter w(directory, "smoke", "Chimney smoke rising in four puffs.");
    const uint8_t ramp = w.palette.AddRamp({110, 110, 118}, {214, 214, 220}, 4);
    std::vector<int> frames;
    for (int f = 0; f < 4; ++f) {
        Canvas c(24, 40);
        for (int puff = 0; puff < 4; ++puff) {
            // Puffs are 10 apart and climb 2.5 a frame, so after four frames each has reached the
            // height where the next one began and the rise can loop.
            const double rise = std::fmod(puff * 10 + f * 2.5, 40.0);
            const double r = 3 + rise / 10;
            // Height drives size and shade: a puff at rise 0 has radius 3 and the first shade, one
            // at 37.5 has radius 6.75 and the fourth. The minimum keeps the index inside the
            // ramp's four shades.
            c.FillEllipse(12 + std::sin((rise + f) / 7) * 4, 38 - rise, r, r * 0.8,
                          static_cast<uint8_t>(ramp + std::min(3, static_cast<int>(rise / 10))));
        }
        frames.push_back(w.Frame(c, 12, 40));
    }
    w.Action("rise", frames);
    return w.Write();
}

bool WriteSparkle(const std::string& directory) {
    SpriteWriter w(directory, "sparkle", "Light glinting on running water.");
    const uint8_t foam = w.palette.Add({196, 226, 244});
    const uint8_t white = w.palette.Add({250, 252, 255});
    std::vector<int> frames;
    const int spots[5][2] = {{4, 3}, {19, 6}, {10, 11}, {27, 12}, {14, 1}};
    for (int f = 0; f < 4; ++f) {
        Canvas c(32, 16);
        for (int s = 0; s < 5; ++s) {
            // Each frame leaves out different spots, which makes the twinkle: spots 0 and 4 in
            // frame 0, then 3, then 2, then 1.
            if ((s + f) % 4 == 0) {
                continue;
            }
            // The glints drift 2 pixels a frame. Wrapping at 30 rather than 32 leaves room for the
            // widest, 3 pixels: the spot at 27 is at 31 in frame 2 and comes back in at 1.
            const int x = (spots[s][0] + f * 2) % 30;
            c.FillRect(x, spots[s][1], (s + f) % 2 ? 3 : 2, 1, (s + f) % 3 == 0 ? white : foam);
        }
        frames.push_back(w.Frame(c, 0, 0));
    }
    w.Action("glint", frames);
    return w.Write();
}

bool WriteBrazier(const std::string& directory) {
    SpriteWriter w(directory, "brazier", "An iron brazier whose fire flickers.");
    const uint8_t outline = w.palette.Add({18, 14, 12});
    const uint8_t iron = w.palette.Add({70, 66, 70});
    const uint8_t red = w.palette.Add({210, 60, 20});
    const uint8_t orange = w.palette.Add({250, 150, 40});
    const uint8_t yellow = w.palette.Add({255, 230, 120});
    std::vector<int> frames;
    for (int f = 0; f < 4; ++f) {
        Canvas c(24, 36);
        c.FillEllipse(13, 33, 9, 2.5, kShadow);
        c.Line(6, 32, 10, 22, 1.5, iron);
        c.Line(18, 32, 14, 22, 1.5, iron);
        c.FillPolygon({{3, 18}, {21, 18}, {17, 24}, {7, 24}}, iron);
        // Gives 0, 2, 0, -2 over the four frames, so the flame returns to its starting position
        // when the action repeats.
        const double sway = std::sin(f * kPi / 2) * 2;
        // The two red tips move in opposite directions, at x 14 and 9 in frame 0 but 16 and 7 in
        // frame 1. The orange tip rises by a pixel in the odd frames, just when the right red tip
        // drops by one.
        c.FillPolygon({{5, 18}, {19, 18}, {14 + sway, 4.0 + f % 2}, {12, 9}, {9 - sway, 2}}, red);
        c.FillPolygon({{7, 18}, {17, 18}, {12 + sway, 7.0 - f % 2}}, orange);
        c.FillEllipse(12, 16, 3, 2, yellow);
        c.Outline(outline, kShadow);
        frames.push_back(w.Frame(c, 12, 32));
    }
    w.Action("burn", frames);
    return w.Write();
}

// The guardian: a horned shape whose colour and eyes change with its phase; attacks open its maw, changes
// flash a ring around it.
void DrawGuardian(Canvas& c, uint8_t body, uint8_t eye, uint8_t horn, uint8_t maw, int breath, int mouth) {
    c.FillEllipse(48, 94, 34, 5, kShadow);
    // Raising the centre by as much as the vertical radius grows keeps the feet at y 92, while the
    // top goes from 32 to 28 at a breath of 2.
    c.FillEllipse(48, 62 - breath, 34, 30 + breath, body);
    c.FillPolygon({{24, 40}, {14, 8}, {34, 34}}, horn);
    c.FillPolygon({{72, 40}, {82, 8}, {62, 34}}, horn);
    c.FillEllipse(36, 50, 5, 4, eye);
    c.FillEllipse(60, 50, 5, 4, eye);
    if (mouth > 0) {
        // The maw grows with `mouth`, from 7 by 5 in radius at 1 to 13 by 11 at 3; at 0 it is a
        // closed line.
        c.FillEllipse(48, 72, 4 + mouth * 3, 2 + mouth * 3, maw);
    } else {
        c.Line(38, 72, 58, 72, 2, maw);
    }
}

bool WriteGuardian(const std::string& directory) {
    SpriteWriter w(directory, "guardian", "The guardian of the dungeon: four phases, attacks and changes.");
    const uint8_t outline = w.palette.Add({14, 10, 16});
    // A braced list is evaluated from left to right, so the four colours enter the palette in
    // phase order. The array index is the phase, counted from 0.
    const uint8_t bodies[4] = {w.palette.Add({70, 60, 96}), w.palette.Add({110, 50, 60}),
                               w.palette.Add({50, 96, 80}), w.palette.Add({150, 140, 60})};
    const uint8_t eye = w.palette.Add({250, 220, 90});
    const uint8_t horn = w.palette.Add({214, 206, 190});
    const uint8_t maw = w.palette.Add({30, 8, 10});
    const uint8_t flash = w.palette.Add({250, 250, 255});
    // Draws one pose and returns its frame number for an action list. A `ring` of 0 means none;
    // otherwise it is the radius, painted over the body.
    auto frame = [&](int phase, int breath, int mouth, double ring) {
        Canvas c(96, 100);
        DrawGuardian(c, bodies[phase], eye, horn, maw, breath, mouth);
        if (ring > 0) {
            c.Ring(48, 58, ring, 3, flash);
        }
        c.Outline(outline, kShadow);
        return w.Frame(c, 48, 92);
    };
    for (int phase = 0; phase < 4; ++phase) {
        // Breath runs 0, 1, 2, 1, so repeating the list swells and sinks without a jump. Action
        // names count phases from 1, the drawing from 0.
        w.Action("stand" + std::to_string(phase + 1), {frame(phase, 0, 0, 0), frame(phase, 1, 0, 0),
                                                       frame(phase, 2, 0, 0), frame(phase, 1, 0, 0)});
    }
    // Stops at 3: the fourth phase has a stand action but no attack.
    for (int phase = 0; phase < 3; ++phase) {
        w.Action("attack" + std::to_string(phase + 1), {frame(phase, 0, 1, 0), frame(phase, 0, 2, 0),
                                                        frame(phase, 0, 3, 0), frame(phase, 0, 2, 0)});
    }
    for (int phase = 1; phase < 4; ++phase) {
        // The number is the change, not the phase shown: "change1" leads from "stand1" to
        // "stand2". The body colour switches in the middle, as the ring grows from 22 to 34, the
        // body's own half-width.
        w.Action("change" + std::to_string(phase), {frame(phase - 1, 0, 0, 10), frame(phase - 1, 0, 0, 22),
                                                    frame(phase, 0, 0, 34), frame(phase, 0, 0, 44)});
    }
    return w.Write();
}

} // namespace

// Like the fixtures, the sprites are written in turn until one fails, and the caller only learns
// that something did.
bool WriteSceneryArt(const std::string& directory) {
    return WriteBridge(directory) && WriteCloud(directory) && WriteSmoke(directory) &&
           WriteSparkle(directory) && WriteBrazier(directory) && WriteGuardian(directory);
}
