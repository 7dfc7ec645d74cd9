// Scene grids drawn as text for the tests: '#' a wall, '.' free floor, a digit 0..9 a cell held by the
// object with that id. Every row must have the same length.
#pragma once

#include <string>
#include <vector>

#include "scene/grid_handler.h"

void FillGridFromText(GridHandler& grid, const std::vector<std::string>& rows);

// An open floor of width x height cells with a one-cell wall border.
void FillWalledFloor(GridHandler& grid, int width, int height);
