// The program's icon: a gold ring and a capital M on a night-blue tile, drawn afresh at each size so that
// every size stays sharp. Written as morvik-SIZE.png for the desktop entry.
#pragma once

#include <string>

// The sizes written, in pixels (square).
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// Writes DIR/morvik-SIZE.png for every size; false when a file cannot be written.
bool WriteIcons(const std::string& dir);
