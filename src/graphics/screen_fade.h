// The full-screen fade shown when a game state ends: the current picture redrawn at falling brightness.
#pragma once

#include <cstdint>
#include <vector>

// Fills table[p] (65,536 entries) with pixel p at brightness step/count: each channel's 8-bit value
// c becomes c x step / count (truncating) in the current pixel format.
void BuildFadeTable(int step, int count, std::vector<uint16_t>& table);

// Saves the primary surface's 640 x 480 picture, then for each step i from count down to last shows it
// at brightness i/count, one unlock (and so one presented frame) per step: last = 0 ends black. Called by
// the destructors of the session, the start menu, the load screen and the movies, and by the sidebar.
// Does nothing without a primary surface or when count is not positive.
void PixelCalculations_DirectDrawSurface(int count, int last);
