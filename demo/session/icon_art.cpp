/*
 * Draws small pictures in memory and writes them as indexed PNGs, together with text sources that
 * list their frames and actions. For the item icons, a table entry gives a number, a shape and one
 * colour. Three tones of that colour go into a palette shared by the whole run, the shape is
 * painted with their indices and outlined, and the PNG is saved before its frame and action lines
 * are added. An action refers to its frame by position, so both follow table order. The loading
 * bar is a separate run with its own palette and a single frame.
 */
#include "icon_art.h"

#include "../art/canvas.h"

#include <fstream>
#include <vector>

namespace {

// The coordinates in Draw are written out for this size, so changing it alone does not scale the
// shapes.
constexpr int kIcon = 24;

// How an icon is drawn: the item kinds of the demo's list.
enum class Shape {
    Flask,
    Bread,
    Stone,
    Oil,
    Blade,
    Key,
    Bow,
    Vest,
    Coat,
    Cap,
    Helm,
    Shield,
    Boots,
    Ring,
    Charm,
    Gem,
    Spell,
    Map
};

struct Icon {
    int number;
    Shape shape;
    // The middle tone only; WriteItemIcons derives the lighter and darker ones from it.
    Rgb colour;
};

// Every item of demo/session/item00.txt, with the numbers the session and the playable characters start
// with among them.
const std::vector<Icon>& Icons() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Numbers must be unique, because they name both the PNG and the action. Shapes may
    // repeat: 17 and 19 are both Oil and differ only in colour.
    static const std::vector<Icon> icons = {
        {7, Shape::Flask, {220, 60, 70}},     {11, Shape::Bread, {210, 160, 90}},
        {15, Shape::Stone, {120, 170, 220}},  {17, Shape::Oil, {230, 200, 80}},
        {19, Shape::Oil, {170, 120, 60}},     {30, Shape::Key, {70, 70, 80}},
        {36, Shape::Blade, {200, 200, 210}},  {44, Shape::Vest, {170, 140, 100}},
        {45, Shape::Coat, {160, 170, 180}},   {53, Shape::Cap, {110, 90, 150}},
        {54, Shape::Helm, {190, 190, 200}},   {77, Shape::Boots, {130, 90, 60}},
        {82, Shape::Ring, {210, 130, 70}},    {83, Shape::Charm, {240, 170, 40}},
        {88, Shape::Spell, {250, 120, 40}},   {100, Shape::Spell, {120, 200, 250}},
        {118, Shape::Gem, {230, 230, 250}},   {121, Shape::Bow, {160, 120, 70}},
        {127, Shape::Shield, {140, 100, 60}}, {208, Shape::Blade, {150, 220, 250}},
        {223, Shape::Spell, {150, 210, 250}}, {242, Shape::Spell, {250, 250, 170}},
        {244, Shape::Spell, {150, 140, 130}}, {247, Shape::Spell, {180, 130, 250}},
        {248, Shape::Spell, {250, 210, 90}},  {250, Shape::Charm, {120, 220, 160}},
        {254, Shape::Map, {230, 215, 170}},
    };
    return icons;
}

// Paints in order, later calls covering earlier ones, so the statements within a case cannot be
// swapped freely. A Shape without a case here would leave the canvas as it was.
void Draw(Canvas& c, Shape shape, uint8_t ink, uint8_t light, uint8_t dark) {
    switch (shape) {
    case Shape::Flask:
        c.FillRect(10, 3, 4, 6, light);
        c.FillEllipse(12, 15, 7, 7, ink);
        c.FillEllipse(10, 13, 2, 2, light);
        break;
    case Shape::Bread:
        c.FillEllipse(12, 13, 10, 6, ink);
        c.Line(7, 11, 9, 15, 1, dark);
        c.Line(12, 10, 14, 15, 1, dark);
        c.Line(17, 11, 19, 15, 1, dark);
        break;
    case Shape::Stone:
        c.FillPolygon({{12, 2}, {20, 9}, {17, 21}, {7, 21}, {4, 9}}, ink);
        c.Line(12, 6, 12, 17, 2, light);
        break;
    case Shape::Oil:
        c.FillRect(7, 8, 10, 13, ink);
        c.FillRect(10, 4, 4, 4, dark);
        c.FillRect(9, 12, 6, 5, light);
        break;
    case Shape::Blade:
        c.Line(5, 19, 18, 4, 3, ink);
        c.Line(4, 14, 10, 20, 2, dark);
        c.Line(2, 22, 6, 18, 2, dark);
        c.Line(9, 15, 17, 6, 1, light);
        break;
    case Shape::Key:
        c.Ring(7, 8, 5, 2, ink);
        c.Line(10, 11, 20, 21, 2, ink);
        c.Line(16, 17, 19, 14, 2, ink);
        c.Line(19, 20, 22, 17, 2, ink);
        c.FillEllipse(6, 7, 1.5, 1.5, light);
        break;
    case Shape::Bow:
        c.Ring(6, 12, 10, 2, ink);
        // Clears columns 0 to 5 back to entry 0, which leaves the right-hand arc of the ring as
        // the bow. The string then goes down column 6, along the cut.
        c.FillRect(0, 0, 6, 24, 0);
        c.Line(6, 2, 6, 22, 1, light);
        break;
    case Shape::Vest:
    case Shape::Coat:
        c.FillPolygon({{6, 3}, {18, 3}, {22, 9}, {19, 11}, {19, 22}, {5, 22}, {5, 11}, {2, 9}}, ink);
        c.Line(12, 4, 12, 21, 1, shape == Shape::Coat ? light : dark);
        break;
    case Shape::Cap:
        c.FillEllipse(12, 13, 9, 7, ink);
        c.FillRect(2, 14, 20, 3, dark);
        break;
    case Shape::Helm:
        c.FillEllipse(12, 12, 9, 9, ink);
        // Cuts the ellipse down to a dome by clearing rows 12 to 21. The brim must come
        // afterwards, since its rows 11 to 13 overlap the cleared area.
        c.FillRect(3, 12, 18, 10, 0);
        c.FillRect(4, 11, 16, 3, dark);
        c.FillRect(11, 4, 2, 10, light);
        break;
    case Shape::Shield:
        c.FillPolygon({{4, 3}, {20, 3}, {20, 12}, {12, 22}, {4, 12}}, ink);
        c.Line(12, 4, 12, 19, 2, light);
        break;
    case Shape::Boots:
        c.FillRect(5, 4, 6, 13, ink);
        c.FillRect(5, 15, 11, 5, ink);
        c.FillRect(13, 4, 5, 11, dark);
        break;
    case Shape::Ring:
        c.Ring(12, 13, 7, 3, ink);
        c.FillEllipse(12, 5, 3, 3, light);
        break;
    case Shape::Charm:
        c.Line(12, 1, 12, 8, 1, dark);
        c.FillPolygon({{12, 7}, {19, 14}, {12, 22}, {5, 14}}, ink);
        c.FillEllipse(12, 14, 2, 2, light);
        break;
    case Shape::Gem:
        c.FillPolygon({{7, 5}, {17, 5}, {21, 10}, {12, 21}, {3, 10}}, ink);
        c.Line(3, 10, 21, 10, 1, light);
        break;
    case Shape::Spell:
        c.FillRect(4, 5, 16, 14, light);
        c.FillEllipse(12, 12, 5, 5, ink);
        c.FillRect(3, 4, 18, 2, dark);
        c.FillRect(3, 18, 18, 2, dark);
        break;
    case Shape::Map:
        c.FillRect(3, 4, 18, 16, ink);
        c.Line(6, 15, 11, 9, 1, dark);
        c.Line(11, 9, 17, 13, 1, dark);
        c.FillEllipse(17, 13, 2, 2, light);
        break;
    }
}

// Clamps to 0..255 before narrowing. A red of 250 lightened by 60 gives 310 and becomes 255; a
// bare cast would wrap it to 54, a dark tone.
uint8_t Channel(int value) {
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

} // namespace

bool WriteItemIcons(const std::string& directory) {
    std::ofstream source(directory + "/item00.src");
    source << "# The item icons: one action \"@N\" per item number N.\nsprites item00.spr\n";
    Palette palette;
    const uint8_t outline = palette.Add({20, 18, 24});
    int image = 0;
    for (const Icon& icon : Icons()) {
        const Rgb c = icon.colour;
        // Each icon makes three Add calls, and an index is a uint8_t, so the table's length is
        // bounded by what one palette can hold.
        const uint8_t ink = palette.Add(c);
        const uint8_t light = palette.Add({Channel(c.r + 60), Channel(c.g + 60), Channel(c.b + 60)});
        const uint8_t dark = palette.Add({Channel(c.r - 70), Channel(c.g - 70), Channel(c.b - 70)});
        Canvas canvas(kIcon, kIcon);
        Draw(canvas, icon.shape, ink, light, dark);
        canvas.Outline(outline);
        const std::string file = "item" + std::to_string(icon.number) + ".png";
        if (!canvas.WritePng(directory + "/" + file, palette)) {
            return false;
        }
        source << "frame " << file << " " << kIcon / 2 << " " << kIcon / 2 << "\n";
        // The image number counts the frame lines written so far, from 0: item 7 gets "action @7
        // 0" and item 11 "action @11 1". It must advance once per frame line.
        source << "action @" << icon.number << " " << image << "\n";
        ++image;
    }
    return static_cast<bool>(source);
}

bool WriteLoadingBar(const std::string& directory) {
    Palette palette;
    const uint8_t rim = palette.Add({30, 24, 16});
    const uint8_t gold = palette.Add({236, 186, 60});
    const uint8_t light = palette.Add({255, 236, 150});
    Canvas canvas(12, 10);
    // Painted from the outside in: the gold is inset by one pixel, so the rim stays visible as a
    // border.
    canvas.FillRect(0, 0, 12, 10, rim);
    canvas.FillRect(1, 1, 10, 8, gold);
    canvas.FillRect(2, 2, 8, 2, light);
    // Saved before the source is opened, so a failure here leaves "win8.src" untouched.
    if (!canvas.WritePng(directory + "/step.png", palette)) {
        return false;
    }
    // Step 0 at play-area pixel (440, 462): the reference point lies left of and above the picture.
    std::ofstream source(directory + "/win8.src");
    // The reference point is subtracted from the drawing position. Step 0 is drawn at (-145, 0),
    // and -145 + 585 = 440, 0 + 462 = 462. Step 1 lands at x = 427, one pixel clear of it as the
    // picture is 12 wide.
    source << "# The loading bar: one step, drawn once per step still to load.\nsprites win8.spr\n"
           << "frame step.png " << -(145 + 440) << " " << -462 << "\naction step 0\n";
    return static_cast<bool>(source);
}
