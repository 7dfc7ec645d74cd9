// Settings that last between runs: an optional settings.ini in the player's configuration folder
// ($XDG_CONFIG_HOME/morvik, or ~/.config/morvik), written with commented defaults on the first run.
//
//   mode = window | fullscreen          scale = fit | integer          filter = nearest | linear
//   window-size = WxH                   data-dir = DIR                 save-dir = DIR
//   key.GAMEKEY = KEY[, KEY ...]        KEY is an SDL key name ("Q", "Keypad 8", "Return") or
//                                       pad:BUTTON, an SDL gamepad button name ("a", "start", "back")
//
// Each setting stands for the command-line switch of the same name, placed before the real command line,
// so a switch given there wins. A line that is not a known setting with a valid value is reported as
// "settings: FILE:LINE: reason" on standard error and skipped. Replays, recordings, traces and headless
// runs neither read nor write the file: they mean the same on every machine.
#pragma once

#include "platform/key_remap.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct PlayerSettings {
    std::vector<std::string> arguments; // the switches the settings stand for, in file order
    KeyRemap keys;                      // keyboard keys of the game keys that were remapped
    std::map<int, int> padButtons;      // SDL gamepad button -> virtual key, where remapped
    std::vector<std::string> messages;  // one line per malformed line
};

// Reads the text of a settings file (named `fileName` in messages) into *settings.
void ParseSettings(std::string_view text, const std::string& fileName, PlayerSettings* settings);

// The file written on the first run: every setting, commented out, with its default.
std::string DefaultSettingsText();

// The settings file of this player: $XDG_CONFIG_HOME/morvik/settings.ini, else
// $HOME/.config/morvik/settings.ini; empty when neither variable is set.
std::string SettingsFilePath();

// Called by main() first of all: reads (or first writes) the settings file unless a runner switch is
// given, applies its key map, writes its messages to standard error, and returns the arguments the
// program runs with: the program name, the settings' switches, then argv[1..].
std::vector<std::string> plat_settings_start(int argc, char** argv);

// The key map and gamepad buttons in force (the built-in ones until plat_settings_start changes them).
const PlayerSettings& plat_player_settings();
