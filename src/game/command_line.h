// The program's command line: the window-mode switches, and the two informational switches that answer
// without starting the game.
#pragma once

#include <string>

// Called by MorvikMain before the window is created: "--fullscreen" or "--full-screen" sets
// ARGV_PLAY_IN_FULLSCREEN to 1, "--window" or "--windowed" to 0; the last switch wins and every other
// argument is ignored.
void ParseCommandLine(int argc, char** argv);

// Called by MorvikMain: the values of the last "--data-dir DIR" and "--save-dir DIR", empty when absent.
void ParseFolderFlags(int argc, char** argv, std::string* dataDir, std::string* saveDir);

// Called by MorvikMain: one line "morvik: ignoring unknown argument 'X'" on standard error for each
// argument that neither the game, the platform's display switches nor the headless runner takes. The
// value after a switch that takes one is not an argument of its own.
void WarnUnknownArguments(int argc, char** argv);

enum class InfoRequest { None, Help, Version };

// Called by MorvikMain first of all: the first "--help" or "--version" among the arguments, if any.
InfoRequest FindInfoRequest(int argc, char** argv);

// Write the usage text and the version line to standard output.
void PrintUsage();
void PrintVersion();
