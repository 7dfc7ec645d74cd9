// The one creature without limbs: a hopping blob, drawn for the same images as the people.
#pragma once

#include "figure.h"
#include "poses.h"

void DrawSlime(Canvas& canvas, const Look& look, const Inks& inks, int image, int direction, double gx,
               double gy);
