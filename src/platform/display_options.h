// What the player chooses about the picture and the window, read from the command line before anything
// starts: how the 640x480 picture is scaled into the window, how its pixels are filtered, and the size
// the window first opens at in window mode. None of it reaches the game, which always draws 640x480.
//
//   --scale fit|integer        fit (the default): as large as fits; integer: the largest whole multiple
//   --filter nearest|linear    nearest is the default for integer scaling, linear for fit
//   --window-size WxH          the window's first size in window mode (the default 640x480)
#pragma once

#include "platform/frame_math.h"

#include <string>

enum class PlatFilter { Default, Nearest, Linear };

struct DisplayOptions {
    PlatScale scale = PlatScale::Fit;
    PlatFilter filter = PlatFilter::Default;
    int windowWidth = 0; // 0: the size the game asks for
    int windowHeight = 0;

    // The filter in force: the chosen one, else nearest for integer scaling and linear for fit.
    bool NearestFilter() const {
        return filter == PlatFilter::Nearest ||
               (filter == PlatFilter::Default && scale == PlatScale::Integer);
    }
};

// The largest window side --window-size accepts; beyond any display there is.
constexpr int kLargestWindowSide = 16384;

// Reads the three switches from argv[1..argc-1], a later one winning; every other argument is left alone.
// Returns false with one line in *error ("platform: --scale takes fit or integer, not 'big'") for a
// missing or bad value.
bool ParseDisplayOptions(int argc, const char* const* argv, DisplayOptions* options, std::string* error);

// Called by main() before anything else starts: keeps the options for the platform layer, or returns the
// exit code 2 after the error line on standard error. 0 to go on.
int plat_display_start(int argc, char** argv);

// The options in force (the defaults until plat_display_start has run).
const DisplayOptions& plat_display_options();
