// Doors, the lever, the floor plate and the chest: each drawn closed, through its opening frames, and
// open. Palette index 1 is the shadow the engine blends under each picture.
#include "world_art.h"

#include "sprite_writer.h"

#include <cmath>
#include <numbers>

namespace {

constexpr uint8_t kShadow = 1;

// Frame 0 is shut, 1 to 3 are the swing and 4 is open. The action lists below pick frames by these
// indices, so a change to the number of steps must be carried into them.
bool WriteDoor(const std::string& directory) {
    SpriteWriter w(directory, "door", "A plank door in a stone frame, swinging open in four steps.");
    const uint8_t outline = w.palette.Add({22, 20, 18});
    const uint8_t stone = w.palette.Add({128, 124, 116});
    const uint8_t stoneLight = w.palette.Add({178, 174, 164});
    const uint8_t dark = w.palette.Add({30, 24, 20});
    const uint8_t wood = w.palette.Add({122, 78, 40});
    const uint8_t woodDark = w.palette.Add({84, 52, 26});
    const uint8_t iron = w.palette.Add({60, 60, 66});
    std::vector<int> frames;
    for (int step = 0; step <= 4; ++step) {
        Canvas c(34, 42);
        c.FillPolygon({{4, 38}, {33, 38}, {33, 41}, {8, 41}}, kShadow);
        c.FillRect(1, 0, 30, 39, stone);
        c.FillRect(2, 1, 28, 3, stoneLight);
        // The doorway is painted at the shut leaf's full size, 22 by 33, before the leaf itself.
        // Whatever the narrowing leaf no longer covers then shows as darkness.
        c.FillRect(5, 6, 22, 33, dark);
        // The leaf turns on its left hinge: seen edge-on it narrows.
        const int width = 22 - step * 5;
        if (width > 0) {
            c.FillRect(5, 6, width, 33, wood);
            // Seams sit at fixed distances from the hinge and stop at the leaf's free edge: the
            // shut door has four, at x 10, 15, 20 and 25, and a leaf 7 wide keeps only the one at
            // 10.
            for (int x = 5 + 5; x < 5 + width; x += 5) {
                c.FillRect(x, 6, 1, 33, woodDark);
            }
            c.FillRect(5, 12, width, 2, iron);
            c.FillRect(5, 30, width, 2, iron);
            // The handle stays 4 pixels in from the free edge, at x 23 when shut. Leaves 22, 17
            // and 12 wide carry it; at 7 and 2 there is no room.
            if (width > 8) {
                c.FillEllipse(5 + width - 4, 22, 1.5, 1.5, iron);
            }
        } else {
            c.FillRect(5, 6, 2, 33, woodDark);
        }
        c.Outline(outline, kShadow);
        frames.push_back(w.Frame(c, 16, 24));
    }
    w.Action("fstand", {frames[0]});
    w.Action("fopen", {frames[1], frames[2], frames[3]});
    w.Action("fopened", {frames[4]});
    w.Action("@sfx", {50, 51});
    return w.Write();
}

bool WriteLever(const std::string& directory) {
    SpriteWriter w(directory, "lever", "A lever on a stone block, thrown from left to right.");
    const uint8_t outline = w.palette.Add({22, 20, 18});
    const uint8_t stone = w.palette.Add({120, 116, 110});
    const uint8_t stoneLight = w.palette.Add({170, 166, 158});
    const uint8_t steel = w.palette.Add({150, 156, 170});
    const uint8_t knob = w.palette.Add({200, 48, 40});
    std::vector<int> frames;
    for (int step = 0; step <= 4; ++step) {
        Canvas c(32, 32);
        c.FillEllipse(18, 29, 12, 3, kShadow);
        c.FillRect(7, 20, 18, 9, stone);
        c.FillRect(8, 21, 16, 2, stoneLight);
        // Degrees from upright, in steps of 25 from -50 to 50; negative leans left.
        const double angle = (-50 + step * 25) * std::numbers::pi / 180;
        // The arm is 15 long and pivots at (16, 22), inside the block. Canvas y grows downwards,
        // hence the minus for the cosine: at -50 degrees the tip is near (4.5, 12.4), upright it
        // is (16, 7).
        const double tipX = 16 + std::sin(angle) * 15;
        const double tipY = 22 - std::cos(angle) * 15;
        c.Line(16, 22, tipX, tipY, 2.5, steel);
        c.FillEllipse(tipX, tipY, 3, 3, knob);
        c.Outline(outline, kShadow);
        frames.push_back(w.Frame(c, 16, 20));
    }
    w.Action("fstand", {frames[0]});
    w.Action("fopen", {frames[1], frames[2], frames[3]});
    w.Action("fopened", {frames[4]});
    w.Action("@sfx", {52});
    return w.Write();
}

bool WritePlate(const std::string& directory) {
    SpriteWriter w(directory, "plate", "A stone floor plate that sinks when stood on.");
    const uint8_t outline = w.palette.Add({30, 28, 26});
    const uint8_t ramp = w.palette.AddRamp({70, 70, 80}, {190, 186, 170}, 6);
    const uint8_t rune = w.palette.Add({90, 200, 230});
    std::vector<int> frames;
    // One step fewer than the other fixtures, so "fopen" below has two frames and the sunk plate
    // is frame 3.
    for (int step = 0; step <= 3; ++step) {
        Canvas c(32, 32);
        c.FillRect(3, 5, 28, 27, kShadow);
        c.FillRect(2, 2, 28, 28, static_cast<uint8_t>(ramp + 1));
        const int inset = step;
        // Each step moves the face in by one pixel on every side and takes one shade off it,
        // keeping it centred on (16, 16). It goes from 24 wide in ramp + 5, the last of the six
        // shades, to 18 wide in ramp + 2.
        c.FillRect(4 + inset, 4 + inset, 24 - 2 * inset, 24 - 2 * inset,
                   static_cast<uint8_t>(ramp + 5 - step));
        // At step 3 the face itself has reached ramp + 2, so a ring in that shade would vanish;
        // the rune colour makes the pressed plate stand out.
        c.Ring(16, 16, 6, 1.5, step == 3 ? rune : static_cast<uint8_t>(ramp + 2));
        c.Outline(outline, kShadow);
        frames.push_back(w.Frame(c, 16, 16));
    }
    w.Action("fstand", {frames[0]});
    w.Action("fopen", {frames[1], frames[2]});
    w.Action("fopened", {frames[3]});
    w.Action("@sfx", {53, 54});
    return w.Write();
}

// The chest; what it holds is the list of "@item" (one of them, chosen at random, drops).
bool WriteChest(const std::string& directory, const std::string& name, const std::vector<int>& items) {
    // The name and the items are all that differ between chests; the drawing is shared.
    SpriteWriter w(directory, name, "A banded chest whose lid lifts in four steps.");
    const uint8_t outline = w.palette.Add({24, 18, 14});
    const uint8_t wood = w.palette.Add({140, 88, 44});
    const uint8_t woodDark = w.palette.Add({96, 58, 28});
    const uint8_t band = w.palette.Add({214, 170, 60});
    const uint8_t inside = w.palette.Add({40, 26, 16});
    const uint8_t glint = w.palette.Add({255, 240, 160});
    std::vector<int> frames;
    for (int step = 0; step <= 4; ++step) {
        Canvas c(34, 34);
        c.FillEllipse(18, 31, 15, 3, kShadow);
        c.FillRect(3, 16, 26, 14, wood);
        c.FillRect(3, 22, 26, 1, woodDark);
        c.FillRect(8, 16, 3, 14, band);
        c.FillRect(21, 16, 3, 14, band);
        // The lid rises from its hinge at the back.
        const int lift = step * 2;
        if (step > 0) {
            // The strip grows upwards with the lid while its last row stays at 15, just above the
            // body at 16. With a lift of 2 it covers rows 12 to 15, with a lift of 8 rows 6 to 15.
            c.FillRect(4, 14 - lift, 24, lift + 2, inside);
            if (step == 4) {
                c.FillEllipse(12, 14, 2, 1.5, glint);
                c.FillEllipse(20, 13, 1.5, 1, glint);
            }
        }
        // Drawn after the inside so that the lid's lower edge overlaps it. At the last step the
        // lift is 8 and the lid starts at row 0, so a further step would need a taller canvas.
        c.FillRect(3, 8 - lift, 26, 7, wood);
        c.FillRect(8, 8 - lift, 3, 7, band);
        c.FillRect(21, 8 - lift, 3, 7, band);
        // The clasp rises half as far as the lid, from row 14 to row 10, and is painted last to
        // stay in front.
        c.FillRect(14, 14 - lift / 2, 4, 4, band);
        c.Outline(outline, kShadow);
        frames.push_back(w.Frame(c, 16, 22));
    }
    w.Action("fstand", {frames[0]});
    w.Action("fopen", {frames[1], frames[2], frames[3]});
    w.Action("fopened", {frames[4]});
    w.Action("@sfx", {55});
    w.Action("@item", items);
    return w.Write();
}

} // namespace

// The chain stops at the first sprite that fails, leaving the later ones undrawn. The key chest
// lists a single item, so its random choice can only give 30.
bool WriteFixtureArt(const std::string& directory) {
    return WriteDoor(directory) && WriteLever(directory) && WritePlate(directory) &&
           WriteChest(directory, "chest", {7, 11, 17}) && WriteChest(directory, "keychest", {30});
}
