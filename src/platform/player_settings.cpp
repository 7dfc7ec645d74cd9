/*
 * Turns the player's settings file into command-line arguments, key assignments and messages.
 * plat_settings_start drives the work: it writes a default file when none exists, or else reads
 * the text and has ParseSettings split it into lines. ApplySetting checks each name and value and
 * adds the result to the PlayerSettings it is given, while a rejected line leaves a message and
 * parsing goes on. The outcome stays in g_settings, which plat_player_settings returns by
 * reference, so it holds only defaults until plat_settings_start has run.
 */
#include "platform/player_settings.h"

#include "platform/display_options.h"
#include "platform/runner_options.h"

#include <SDL3/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

// A settings file larger than this is not read: it cannot be one a player wrote.
constexpr std::uintmax_t kMaxSettingsBytes = 256 * 1024;

PlayerSettings g_settings;

// The result is a view into the caller's text, not a copy. Stripping '\r' lets files with Windows
// line ends parse the same way.
std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Validates a display setting by the command line's own parser; empty when it is good.
std::string CheckDisplaySwitch(const std::string& name, const std::string& value) {
    // For scale and fit the parser sees "morvik --scale fit", as if typed. Only its error text is
    // used; the parsed options are dropped.
    const std::string sw = "--" + name;
    const char* argv[] = {"morvik", sw.c_str(), value.c_str()};
    DisplayOptions ignored;
    std::string error;
    ParseDisplayOptions(3, argv, &ignored, &error);
    // The prefix is cut because ParseSettings puts its own "settings: file:line: " in front of the
    // reason.
    const std::string prefix = "platform: ";
    return error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
}

// "KEY[, KEY ...]" into scan codes and gamepad buttons; false with the reason on an unknown name.
bool ParseKeyList(const std::string& value, int virtualKey, PlayerSettings* settings, std::string* reason) {
    // Both lists are gathered before settings is touched, so one bad name rejects the line without
    // applying half of it. "F11, pad:y" gives one scan code and one button.
    std::vector<int> scanCodes;
    std::vector<int> buttons;
    std::stringstream items(value);
    std::string item;
    while (std::getline(items, item, ',')) {
        const std::string name(Trim(item));
        if (name.rfind("pad:", 0) == 0) {
            const SDL_GamepadButton button = SDL_GetGamepadButtonFromString(name.c_str() + 4);
            if (button == SDL_GAMEPAD_BUTTON_INVALID) {
                *reason = "no gamepad button named '" + name.substr(4) + "'";
                return false;
            }
            buttons.push_back(int(button));
            continue;
        }
        const SDL_Scancode scanCode = SDL_GetScancodeFromName(name.c_str());
        if (scanCode == SDL_SCANCODE_UNKNOWN) {
            *reason = "no key named '" + name + "'";
            return false;
        }
        scanCodes.push_back(int(scanCode));
    }
    if (scanCodes.empty() && buttons.empty()) {
        *reason = "no key given";
        return false;
    }
    // A line with gamepad buttons only, such as "key.M = pad:back", leaves the keyboard keys of
    // that game key as they were.
    if (!scanCodes.empty()) {
        settings->keys.Set(virtualKey, scanCodes);
    }
    // The map is keyed by button, so a button named for two game keys belongs to the later line.
    for (const int button : buttons) {
        settings->padButtons[button] = virtualKey;
    }
    return true;
}

// One "name = value" line; false with the reason when it is not a valid setting.
bool ApplySetting(const std::string& name, const std::string& value, PlayerSettings* settings,
                  std::string* reason) {
    if (name == "mode") {
        if (value != "window" && value != "fullscreen") {
            *reason = "mode takes window or fullscreen, not '" + value + "'";
            return false;
        }
        // mode becomes a single switch without a value, unlike the settings below, which add a
        // switch and its value as two arguments.
        settings->arguments.push_back(value == "window" ? "--window" : "--fullscreen");
        return true;
    }
    if (name == "scale" || name == "filter" || name == "window-size") {
        *reason = CheckDisplaySwitch(name, value);
    } else if (name == "data-dir" || name == "save-dir") {
        *reason = "";
    } else if (name.rfind("key.", 0) == 0) {
        // Skips the four characters of "key.", so "key.Escape" looks up "Escape"; 0 means no such
        // game key.
        const int virtualKey = GameKeyByName(name.c_str() + 4);
        if (virtualKey == 0) {
            *reason = "the game has no key named '" + name.substr(4) + "'";
            return false;
        }
        return ParseKeyList(value, virtualKey, settings, reason);
    } else {
        *reason = "unknown setting '" + name + "'";
        return false;
    }
    if (!reason->empty()) {
        return false;
    }
    settings->arguments.push_back("--" + name);
    settings->arguments.push_back(value);
    return true;
}

bool ReadSmallFile(const std::string& path, std::string* text) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // The error is tested along with the size, so a path whose size cannot be found is never
    // opened.
    if (error || size > kMaxSettingsBytes) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    *text = content.str();
    // A failed open leaves the stream bad without reaching the end, and so returns false.
    return bool(in) || in.eof();
}

// Writes the defaults through a temporary file and a rename, so a half-written file is never read.
void WriteDefaults(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename below. Failure to create the
        // directory is not checked above; it shows up here as a failed write.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << DefaultSettingsText();
        if (!out.flush()) {
            std::fprintf(stderr, "settings: cannot write %s\n", path.c_str());
            std::filesystem::remove(temporary, error);
            return;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::fprintf(stderr, "settings: cannot write %s: %s\n", path.c_str(), error.message().c_str());
        std::filesystem::remove(temporary, error);
    }
}

} // namespace

void ParseSettings(std::string_view text, const std::string& fileName, PlayerSettings* settings) {
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a line break: it is then taken whole and the rest becomes empty,
        // which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        // A '#' or ';' starts a comment anywhere in the line, not only at its beginning.
        if (const size_t comment = line.find_first_of("#;"); comment != std::string_view::npos) {
            line = line.substr(0, comment);
        }
        line = Trim(line);
        if (line.empty()) {
            continue;
        }
        // The first '=' divides the line, so a value may contain further ones.
        const size_t equals = line.find('=');
        std::string reason;
        if (equals == std::string_view::npos) {
            reason = "expected 'name = value'";
        } else {
            const std::string name(Trim(line.substr(0, equals)));
            const std::string value(Trim(line.substr(equals + 1)));
            if (value.empty()) {
                continue; // an empty value keeps the default
            }
            // The return value is not needed: reason stays empty exactly when the setting was
            // accepted.
            ApplySetting(name, value, settings, &reason);
        }
        if (!reason.empty()) {
            settings->messages.push_back("settings: " + fileName + ":" + std::to_string(lineNumber) + ": " +
                                         reason + "; the line is ignored");
        }
    }
}

// Every setting here is commented out, so parsing this text unchanged yields no arguments and no
// messages.
std::string DefaultSettingsText() {
    return "# Morvik's settings, read at every start. Remove the '#' before a line to change it;\n"
           "# an empty value keeps the default. Command-line options win over these.\n"
           "\n"
           "# window or fullscreen (Alt+Enter switches while the game runs)\n"
           "#mode = fullscreen\n"
           "# fit: the picture as large as fits; integer: the largest whole multiple of 640x480\n"
           "#scale = fit\n"
           "# nearest or linear (nearest is the default for integer scaling, linear for fit)\n"
           "#filter =\n"
           "# the window's first size in window mode\n"
           "#window-size = 640x480\n"
           "# where the archives are read, and where saves and screenshots go\n"
           "#data-dir =\n"
           "#save-dir =\n"
           "\n"
           "# The key map: key.GAMEKEY = KEY, KEY ... where KEY is a key's name (Q, Return, Keypad 8)\n"
           "# or pad:BUTTON for a gamepad button (a, b, x, y, back, start, leftshoulder, dpad_up ...).\n"
           "# Game keys: Escape Space Left Up Right Down 1 2 3 4 5 C F I K M P U W F1 F2 F3 F4 F11\n"
           "# Shift Control. A key given here replaces that game key's usual key.\n"
           "#key.Escape = Escape\n"
           "#key.F11 = F11, pad:y\n"
           "#key.M = M, pad:back\n";
}

// An empty variable counts as unset. With neither variable usable the path is empty, and
// plat_settings_start then neither reads nor writes a file.
std::string SettingsFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && *config != '\0') {
        return (std::filesystem::path(config) / "morvik" / "settings.ini").string();
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return (std::filesystem::path(home) / ".config" / "morvik" / "settings.ini").string();
    }
    return {};
}

std::vector<std::string> plat_settings_start(int argc, char** argv) {
    g_settings = PlayerSettings{};
    std::vector<std::string> arguments;
    arguments.emplace_back(argc > 0 && argv[0] != nullptr ? argv[0] : "morvik");
    RunnerOptions runner;
    std::string ignored;
    // Any runner option, or a command line the runner parser rejects, leaves the player's file out
    // of the run altogether.
    const bool scripted = !ParseRunnerOptions(argc, argv, &runner, &ignored) || runner.Any();
    const std::string path = scripted ? std::string() : SettingsFilePath();
    if (!path.empty()) {
        std::error_code error;
        if (!std::filesystem::exists(path, error)) {
            WriteDefaults(path);
        } else if (std::string text; ReadSmallFile(path, &text)) {
            ParseSettings(text, path, &g_settings);
        } else {
            std::fprintf(stderr, "settings: %s: cannot read the file (or it is over 256 KiB)\n",
                         path.c_str());
        }
        for (const std::string& message : g_settings.messages) {
            std::fprintf(stderr, "%s\n", message.c_str());
        }
    }
    // The file's arguments go between the program name and the typed ones. With "mode = window"
    // and a typed --fullscreen the list is morvik, --window, --fullscreen, so the typed option
    // comes last.
    arguments.insert(arguments.end(), g_settings.arguments.begin(), g_settings.arguments.end());
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    return arguments;
}

const PlayerSettings& plat_player_settings() {
    return g_settings;
}
