// settings.ini: what it puts in force together with the command line, what it reports, and a remapped
// key driving the game's key.
#include "platform/display_options.h"
#include "platform/platform.h"
#include "platform/player_settings.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// What is in force after the settings and then the command line: the window mode (the last switch), the
// display options and the folders (the last of each).
struct InForce {
    // Held without its leading dashes, because Resolve cuts "--window" to "window". The initial
    // value is what remains when neither the settings nor the flags carry a mode switch.
    std::string mode = "fullscreen";
    PlatScale scale = PlatScale::Fit;
    bool nearest = false;
    // Zero stands for no window size given. It can't come from a setting, since a size of 0x0 is
    // reported and dropped.
    int width = 0;
    int height = 0;
    std::string dataDir;
    std::string saveDir;
};

// Joins both sources into one command line, settings first and flags after them, so the later one
// wins wherever an option appears twice. The mode and the folders are picked out here, and the
// display options come from ParseDisplayOptions run over the same list.
InForce Resolve(const PlayerSettings& settings, const std::vector<std::string>& flags) {
    std::vector<std::string> args = {"morvik"};
    args.insert(args.end(), settings.arguments.begin(), settings.arguments.end());
    args.insert(args.end(), flags.begin(), flags.end());
    InForce result;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--window" || args[i] == "--fullscreen") {
            result.mode = args[i].substr(2);
        } else if (args[i] == "--data-dir" && i + 1 < args.size()) {
            // Taking the value with ++i keeps a folder name from being examined as a switch on the
            // next pass. A switch at the very end has no value and changes nothing.
            result.dataDir = args[++i];
        } else if (args[i] == "--save-dir" && i + 1 < args.size()) {
            result.saveDir = args[++i];
        }
    }
    // These pointers borrow from the strings in args, so args must not change until parsing is
    // done. The whole list is passed, which means ParseDisplayOptions has to accept the mode and
    // folder switches as well.
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    DisplayOptions options;
    std::string error;
    EXPECT_TRUE(ParseDisplayOptions(int(argv.size()), argv.data(), &options, &error)) << error;
    result.scale = options.scale;
    // Asked through the method because the answer depends on the scale when no filter is set:
    // integer scale with an empty filter gives nearest, while the default fit gives linear.
    result.nearest = options.NearestFilter();
    result.width = options.windowWidth;
    result.height = options.windowHeight;
    return result;
}

struct SettingsCase {
    const char* what;
    const char* text;
    std::vector<std::string> flags;
    InForce expected;
    // Complete texts in file order; an empty list requires that nothing was reported.
    std::vector<std::string> messages;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's description instead of
// the bytes of the struct.
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.what;
}

class SettingsTable : public ::testing::TestWithParam<SettingsCase> {};

// ParseSettings works on text, so no file is opened and "settings.ini" serves only as the name in
// messages. What it yields in arguments is judged by its effect through Resolve, not by its
// spelling.
TEST_P(SettingsTable, PutsOptionsInForceAndReportsBadLines) {
    const SettingsCase& c = GetParam();
    PlayerSettings settings;
    ParseSettings(c.text, "settings.ini", &settings);
    EXPECT_EQ(settings.messages, c.messages);
    const InForce got = Resolve(settings, c.flags);
    EXPECT_EQ(got.mode, c.expected.mode);
    EXPECT_EQ(got.scale, c.expected.scale);
    EXPECT_EQ(got.nearest, c.expected.nearest);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
    EXPECT_EQ(got.dataDir, c.expected.dataDir);
    EXPECT_EQ(got.saveDir, c.expected.saveDir);
}

const InForce kDefaults{};

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsTable,
    ::testing::Values(
        SettingsCase{"no file: the defaults", "", {}, kDefaults, {}},
        SettingsCase{"the file written on the first run changes nothing", "", {}, kDefaults, {}},
        SettingsCase{"every setting",
                     "mode = window\nscale = integer\nfilter = linear\nwindow-size = 1280x960\n"
                     "data-dir = /games/morvik\nsave-dir = /saves\n",
                     {},
                     {"window", PlatScale::Integer, false, 1280, 960, "/games/morvik", "/saves"},
                     {}},
        SettingsCase{"the command line wins",
                     "mode = window\nscale = integer\nwindow-size = 800x600\ndata-dir = /a\n",
                     {"--fullscreen", "--scale", "fit", "--data-dir", "/b"},
                     {"fullscreen", PlatScale::Fit, false, 800, 600, "/b", ""},
                     {}},
        SettingsCase{"comments, blanks, spaces and an empty value",
                     "# a comment\n\n  scale=integer   ; after it\r\nfilter =\n",
                     {},
                     {"fullscreen", PlatScale::Integer, true, 0, 0, "", ""},
                     {}},
        SettingsCase{
            "malformed lines are reported with file and line and skipped",
            "scale = huge\nmode = tiny\nvolume = 11\njust words\nwindow-size = 0x0\nfilter = nearest\n"
            "key.Jump = Space\nkey.Escape = NoSuchKey\nkey.M = pad:nosuch\n",
            {},
            {"fullscreen", PlatScale::Fit, true, 0, 0, "", ""},
            {"settings: settings.ini:1: --scale takes fit or integer, not 'huge'; the line is ignored",
             "settings: settings.ini:2: mode takes window or fullscreen, not 'tiny'; the line is ignored",
             "settings: settings.ini:3: unknown setting 'volume'; the line is ignored",
             "settings: settings.ini:4: expected 'name = value'; the line is ignored",
             "settings: settings.ini:5: --window-size takes WIDTHxHEIGHT (1 to 16384 each), not "
             "'0x0'; the line is ignored",
             "settings: settings.ini:7: the game has no key named 'Jump'; the line is ignored",
             "settings: settings.ini:8: no key named 'NoSuchKey'; the line is ignored",
             "settings: settings.ini:9: no gamepad button named 'nosuch'; the line is ignored"}}));

TEST(SettingsKeys, AKeyListRemapsKeysAndGamepadButtons) {
    PlayerSettings settings;
    ParseSettings("key.Escape = Q, Keypad 0\nkey.M = pad:back\nkey.F11 = pad:y, F5\n", "s.ini", &settings);
    // The streamed messages[0] is evaluated only when the assertion fails, which is when a first
    // message exists.
    ASSERT_TRUE(settings.messages.empty()) << settings.messages[0];
    bool keys[SDL_SCANCODE_COUNT] = {};
    // Captures the key array by reference, so each call sees the keys as they are set at that
    // moment.
    auto down = [&](int virtualKey) {
        return settings.keys.Down(virtualKey, keys, SDL_SCANCODE_COUNT, false, false);
    };
    keys[SDL_SCANCODE_ESCAPE] = true;
    EXPECT_FALSE(down(27)) << "the usual key no longer gives Escape";
    keys[SDL_SCANCODE_ESCAPE] = false;
    // Each key is released before the next is tried, so both alternatives must give Escape on
    // their own.
    for (const SDL_Scancode key : {SDL_SCANCODE_Q, SDL_SCANCODE_KP_0}) {
        keys[key] = true;
        EXPECT_TRUE(down(27));
        keys[key] = false;
    }
    keys[SDL_SCANCODE_F5] = true;
    // F11 (122) lists a gamepad button and a key together; the key part must work on the keyboard
    // while the button goes to padButtons.
    EXPECT_TRUE(down(122));
    keys[SDL_SCANCODE_F5] = false;
    keys[SDL_SCANCODE_M] = true;
    EXPECT_TRUE(down(77)) << "a gamepad button alone keeps the keyboard's key";
    // Maps the SDL button to the virtual key it drives. Escape has no entry because its list names
    // keyboard keys only.
    EXPECT_EQ(settings.padButtons,
              (std::map<int, int>{{SDL_GAMEPAD_BUTTON_BACK, 77}, {SDL_GAMEPAD_BUTTON_NORTH, 122}}));
}

// The real start-up: the first run writes the commented defaults, which change nothing; a remapped key
// then drives the game's key through plat_key_down, and the usual key no longer does.
TEST(SettingsStart, TheFirstRunWritesDefaultsAndARemappedKeyDrivesTheGameKey) {
    // The process id keeps simultaneous runs apart, and the folder is removed first because a
    // leftover settings file would make this no first run.
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("morvik-settings-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    // Must come before plat_settings_start, so the file is looked for and written under the
    // temporary folder.
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    char program[] = "morvik";
    char window[] = "--window";
    char* argv[] = {program, window, nullptr};
    const std::vector<std::string> first = plat_settings_start(2, argv);
    EXPECT_EQ(first, (std::vector<std::string>{"morvik", "--window"}));
    const std::filesystem::path file = home / "morvik" / "settings.ini";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    PlayerSettings defaults;
    ParseSettings(DefaultSettingsText(), "defaults", &defaults);
    EXPECT_TRUE(defaults.messages.empty() && defaults.arguments.empty() && defaults.keys.Empty());

    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the next start reads it.
    std::ofstream(file) << "mode = fullscreen\nkey.Escape = Q\n";
    // The file's options go in between the program name and the real arguments, so --window comes
    // last and wins.
    EXPECT_EQ(plat_settings_start(2, argv), (std::vector<std::string>{"morvik", "--fullscreen", "--window"}));
    plat_init();
    // Samples once, queues a press and its release, then samples again. The key is already up by
    // the second sample, so the tap counts only if a press between two samples is remembered.
    auto tap = [](SDL_Scancode key) {
        int x = 0;
        int y = 0;
        plat_cursor_pos(&x, &y);
        for (const bool isDown : {true, false}) {
            SDL_Event event{};
            event.type = isDown ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
            event.key.scancode = key;
            event.key.down = isDown;
            SDL_PushEvent(&event);
        }
        plat_cursor_pos(&x, &y);
        return plat_key_down(27) != 0;
    };
    EXPECT_TRUE(tap(SDL_SCANCODE_Q));
    EXPECT_FALSE(tap(SDL_SCANCODE_ESCAPE));
    // A replay neither reads nor writes the file.
    char replay[] = "--replay";
    char name[] = "x.rpl";
    char* scripted[] = {program, replay, name, nullptr};
    EXPECT_EQ(plat_settings_start(3, scripted), (std::vector<std::string>{"morvik", "--replay", "x.rpl"}));
    // The usual key gives Escape again, so this start also dropped the remapping left by the
    // previous one.
    EXPECT_TRUE(tap(SDL_SCANCODE_ESCAPE));
    plat_shutdown();
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(home);
}

} // namespace
