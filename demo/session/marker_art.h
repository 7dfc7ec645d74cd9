// The selection marker "mark2.bmp": a flat ring drawn under every selected character.
#pragma once

#include <string>

// Writes OUT/mark2.bmp (an 8-bit palettised BMP, palette entry 0 transparent). False when it cannot.
bool WriteSelectionMarker(const std::string& outputDirectory);
