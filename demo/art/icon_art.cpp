/*
 * Paints one square PNG per entry of kIconSizes, with measures taken as fractions of the size
 * instead of scaling one picture.
 */
#include "icon_art.h"

#include "canvas.h"

#include <algorithm>

namespace {

bool WriteIcon(const std::string& dir, int size) {
    Palette palette;
    const uint8_t night = palette.Add({18, 24, 52});
    const uint8_t dusk = palette.Add({40, 56, 112});
    const uint8_t gold = palette.Add({236, 186, 60});
    const uint8_t goldLight = palette.Add({255, 236, 150});
    const uint8_t ink = palette.Add({12, 10, 20});

    Canvas canvas(size, size, night);
    const double centre = size / 2.0;
    canvas.FillEllipse(centre, centre, size * 0.46, size * 0.46, dusk);
    canvas.Ring(centre, centre, size * 0.42, std::max(1.0, size * 0.07), gold);
    // The letter at the largest whole scale that leaves the ring free: 5x7 font pixels.
    const int scale = std::max(1, size / 12);
    // For size 48 the scale is 4, so the letter is 28 high and starts at row 10; size 16 gives
    // scale 1.
    const int textWidth = Canvas::TextWidth("M", scale);
    const int textHeight = 7 * scale;
    const int x = (size - textWidth) / 2;
    const int y = (size - textHeight) / 2;
    // The shadow goes under the letter, so it is drawn first. Size 16 goes without: there the
    // least shift would be a whole font pixel.
    if (size >= 32) {
        canvas.Text(x + std::max(1, scale / 2), y + std::max(1, scale / 2), "M", scale, ink);
    }
    canvas.Text(x, y, "M", scale, goldLight);
    return canvas.WritePng(dir + "/morvik-" + std::to_string(size) + ".png", palette);
}

} // namespace

bool WriteIcons(const std::string& dir) {
    for (const int size : kIconSizes) {
        // Stops at the first failure; icons already written stay.
        if (!WriteIcon(dir, size)) {
            return false;
        }
    }
    return true;
}
