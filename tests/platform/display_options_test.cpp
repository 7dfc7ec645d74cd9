/*
 * Runs ParseDisplayOptions over a table of command lines. Each row gives the arguments and the
 * expected outcome; the single test body puts a program name in front, parses, and compares the
 * success flag and error text, then the options if parsing succeeded.
 */
#include "platform/display_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct OptionsCase {
    std::vector<const char*> args; // after the program name
    bool ok;
    // From here to height, values are compared only when ok is true; rejected rows just fill them
    // in.
    PlatScale scale;
    // Expected result of NearestFilter(), which depends on the scale too: integer scaling gives
    // nearest unless --filter linear is passed, and fit gives linear unless --filter nearest is.
    bool nearest;
    // 0 by 0 stands for no --window-size; a given side must be 1 to 16384.
    int width;
    int height;
    std::string error;
};

class DisplayOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(DisplayOptionsTest, ReadsScaleFilterAndWindowSize) {
    const OptionsCase& c = GetParam();
    std::vector<const char*> argv = {"morvik"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    DisplayOptions options;
    std::string error;
    ASSERT_EQ(ParseDisplayOptions(int(argv.size()), argv.data(), &options, &error), c.ok) << error;
    // Accepted rows expect an empty string, so success must leave no message behind.
    EXPECT_EQ(error, c.error);
    if (c.ok) {
        EXPECT_EQ(options.scale, c.scale);
        EXPECT_EQ(options.NearestFilter(), c.nearest);
        EXPECT_EQ(options.windowWidth, c.width);
        EXPECT_EQ(options.windowHeight, c.height);
    }
}

// A repeated option takes its last value: integer then fit ends as fit, and nearest filtering goes
// with it. Arguments such as --replay are passed over without error. The width 99999999999 exceeds
// a 32-bit int and must be refused, not wrapped into range.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, DisplayOptionsTest,
    ::testing::Values(
        OptionsCase{{}, true, PlatScale::Fit, false, 0, 0, ""},
        OptionsCase{{"--window", "--replay", "x.rpl"}, true, PlatScale::Fit, false, 0, 0, ""},
        OptionsCase{{"--scale", "integer"}, true, PlatScale::Integer, true, 0, 0, ""},
        OptionsCase{{"--scale", "integer", "--filter", "linear"}, true, PlatScale::Integer, false, 0, 0, ""},
        OptionsCase{{"--filter", "nearest"}, true, PlatScale::Fit, true, 0, 0, ""},
        OptionsCase{{"--scale", "integer", "--scale", "fit"}, true, PlatScale::Fit, false, 0, 0, ""},
        OptionsCase{{"--window-size", "1024x768"}, true, PlatScale::Fit, false, 1024, 768, ""},
        OptionsCase{{"--window-size", "1x16384"}, true, PlatScale::Fit, false, 1, 16384, ""},
        OptionsCase{{"--scale", "big"},
                    false,
                    PlatScale::Fit,
                    false,
                    0,
                    0,
                    "platform: --scale takes fit or integer, not 'big'"},
        OptionsCase{{"--filter"}, false, PlatScale::Fit, false, 0, 0, "platform: --filter needs a value"},
        OptionsCase{{"--window-size", "800"},
                    false,
                    PlatScale::Fit,
                    false,
                    0,
                    0,
                    "platform: --window-size takes WIDTHxHEIGHT (1 to 16384 each), not '800'"},
        OptionsCase{{"--window-size", "0x480"},
                    false,
                    PlatScale::Fit,
                    false,
                    0,
                    0,
                    "platform: --window-size takes WIDTHxHEIGHT (1 to 16384 each), not '0x480'"},
        OptionsCase{{"--window-size", "16385x480"},
                    false,
                    PlatScale::Fit,
                    false,
                    0,
                    0,
                    "platform: --window-size takes WIDTHxHEIGHT (1 to 16384 each), not '16385x480'"},
        OptionsCase{{"--window-size", "99999999999x1"},
                    false,
                    PlatScale::Fit,
                    false,
                    0,
                    0,
                    "platform: --window-size takes WIDTHxHEIGHT (1 to 16384 each), not '99999999999x1'"},
        OptionsCase{{"--window-size", "-640x480"},
                    false,
                    PlatScale::Fit,
                    false,
                    0,
                    0,
                    "platform: --window-size takes WIDTHxHEIGHT (1 to 16384 each), not '-640x480'"}));

} // namespace
