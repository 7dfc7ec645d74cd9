// The demo's dialogue font: a printable ASCII set of our own design, 8 x 16 pixels a glyph, one byte per
// row with the leftmost pixel in the top bit. Codes without a glyph (the space among them) stay blank.
#pragma once

#include <array>
#include <cstdint>

std::array<uint8_t, 4096> DrawDemoFont();
