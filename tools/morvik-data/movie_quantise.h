// Turning true-colour movie frames into palette frames for "morvik-data movie build".
#pragma once

#include "sprite_png.h"

#include <span>
#include <string>
#include <vector>

// Makes every true-colour picture of frames indexed (alpha is ignored); indexed ones are left as they are.
// The build command calls it once per scene of the movie. With a fixed palette (256 colours of three bytes)
// each pixel takes the nearest colour of it; without one, all true-colour frames are quantised together by
// libimagequant to one shared 256-colour palette, so the movie needs no palette change between them. Returns
// false with a reason in *error.
bool IndexTrueColourFrames(std::span<FramePicture> frames, const std::vector<uint8_t>& fixedPalette,
                           std::string* error);
