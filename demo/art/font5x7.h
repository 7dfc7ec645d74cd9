// A 5 x 7 pixel font of capitals, digits and a few signs, drawn for the demo's menus and cursors.
#pragma once

#include <cstdint>

// Seven rows of five bits (bit 4 the leftmost column); unknown characters are blank.
const uint8_t* Font5x7Glyph(char c);
