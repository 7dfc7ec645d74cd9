/*
 * Turns three command-line switches into one file-wide set of options for the platform layer.
 * plat_display_start fills that set through ParseDisplayOptions, which scans the arguments and
 * hands window sizes to ParseSize. A failure travels back as a line of text, printed before exit
 * code 2 is returned.
 */
#include "platform/display_options.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

DisplayOptions g_options;

// "WxH" with both sides 1..kLargestWindowSide.
bool ParseSize(std::string_view text, int* width, int* height) {
    // Splitting at the first x leaves a second one in the height part, where the digit test
    // rejects it, so "640x480x2" fails.
    const size_t x = text.find('x');
    if (x == std::string_view::npos || x == 0 || x + 1 >= text.size()) {
        return false;
    }
    int sides[2] = {0, 0};
    const std::string_view parts[2] = {text.substr(0, x), text.substr(x + 1)};
    for (int i = 0; i < 2; ++i) {
        for (const char c : parts[i]) {
            // The limit is tested before each further digit, so a side never exceeds 16384 * 10 +
            // 9 and a long digit string cannot overflow the int.
            if (c < '0' || c > '9' || sides[i] > kLargestWindowSide) {
                return false;
            }
            sides[i] = sides[i] * 10 + (c - '0');
        }
        if (sides[i] < 1 || sides[i] > kLargestWindowSide) {
            return false;
        }
    }
    *width = sides[0];
    *height = sides[1];
    return true;
}

} // namespace

bool ParseDisplayOptions(int argc, const char* const* argv, DisplayOptions* options, std::string* error) {
    *options = DisplayOptions{};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
        if (arg != "--scale" && arg != "--filter" && arg != "--window-size") {
            continue;
        }
        if (i + 1 >= argc || argv[i + 1] == nullptr) {
            *error = "platform: " + std::string(arg) + " needs a value";
            return false;
        }
        // Taking the value advances i, so it is not read as a switch itself: "--scale --filter"
        // fails as a bad scale.
        const std::string_view value = argv[++i];
        bool ok = false;
        const char* takes = "";
        if (arg == "--scale") {
            ok = value == "fit" || value == "integer";
            // Stored before ok is checked, so a bad value leaves Fit here; after a false return
            // the options are not meaningful.
            options->scale = value == "integer" ? PlatScale::Integer : PlatScale::Fit;
            takes = "fit or integer";
        } else if (arg == "--filter") {
            ok = value == "nearest" || value == "linear";
            options->filter = value == "nearest" ? PlatFilter::Nearest : PlatFilter::Linear;
            takes = "nearest or linear";
        } else {
            ok = ParseSize(value, &options->windowWidth, &options->windowHeight);
            takes = "WIDTHxHEIGHT (1 to 16384 each)";
        }
        if (!ok) {
            *error =
                "platform: " + std::string(arg) + " takes " + takes + ", not '" + std::string(value) + "'";
            return false;
        }
    }
    return true;
}

int plat_display_start(int argc, char** argv) {
    std::string error;
    if (!ParseDisplayOptions(argc, argv, &g_options, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    return 0;
}

const DisplayOptions& plat_display_options() {
    return g_options;
}
