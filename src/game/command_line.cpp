/*
 * Answers the command line in separate passes over argv, each starting at index 1 and none
 * changing the array, so they can run in any order. The passes for folders and for unknown
 * arguments share the table of switches that take a value, and so agree on which arguments are
 * values and step over them. The passes for the window mode and the information switches look at
 * each argument by itself, values included. Usage and version go to standard output, warnings to
 * standard error.
 */
#include "game/command_line.h"

#include "winshim/window_shim.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

// With none of the four spellings present the flag keeps the value it had before the call.
void ParseCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--fullscreen") == 0 || std::strcmp(arg, "--full-screen") == 0) {
            ARGV_PLAY_IN_FULLSCREEN = 1;
        } else if (std::strcmp(arg, "--window") == 0 || std::strcmp(arg, "--windowed") == 0) {
            ARGV_PLAY_IN_FULLSCREEN = 0;
        }
    }
}

namespace {

// Switches that stand alone, and switches that take the next argument as their value.
constexpr const char* kPlainSwitches[] = {"--fullscreen", "--full-screen", "--window",   "--windowed",
                                          "--help",       "--version",     "--timedemo", "--headless"};
// A switch that takes a value has to stand here, or its value is taken for an argument of its own:
// WarnUnknownArguments would report it, and ParseFolderFlags could mistake it for a folder switch.
constexpr const char* kValueSwitches[] = {"--replay", "--record",      "--trace",    "--scale",
                                          "--filter", "--window-size", "--data-dir", "--save-dir"};

// N is deduced from the table, so entries can be added without a count to update. The comparison
// is exact and minds case: "--scale=fit" does not match "--scale".
template <size_t N>
bool Listed(const char* arg, const char* const (&names)[N]) {
    for (const char* name : names) {
        if (std::strcmp(arg, name) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

void ParseFolderFlags(int argc, char** argv, std::string* dataDir, std::string* saveDir) {
    // Stops one short of the end, since a folder switch needs an argument after it: a closing
    // "--data-dir" leaves its string as the caller passed it.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--data-dir") == 0) {
            *dataDir = argv[++i];
        } else if (std::strcmp(argv[i], "--save-dir") == 0) {
            *saveDir = argv[++i];
        } else if (Listed(argv[i], kValueSwitches)) {
            // Steps over the other switch's value, so that in "--record --save-dir x" the word
            // "--save-dir" is the file for --record and no folder is set.
            ++i;
        }
    }
}

void WarnUnknownArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (Listed(argv[i], kValueSwitches)) {
            // For a value switch in last place this moves i to argc, and the loop ends without
            // reading past the arguments.
            ++i;
        } else if (!Listed(argv[i], kPlainSwitches)) {
            std::fprintf(stderr, "morvik: ignoring unknown argument '%s'\n", argv[i]);
        }
    }
}

InfoRequest FindInfoRequest(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            return InfoRequest::Help;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            return InfoRequest::Version;
        }
    }
    return InfoRequest::None;
}

void PrintUsage() {
    std::fputs("Usage: morvik [--fullscreen | --window] [OPTIONS]\n"
               "\n"
               "  --fullscreen, --full-screen  play full screen (the default)\n"
               "  --window, --windowed         play in a window (640x480 unless --window-size says)\n"
               "  --scale fit|integer          fit: the picture as large as fits (the default);\n"
               "                               integer: the largest whole multiple of 640x480\n"
               "  --filter nearest|linear      how the picture's pixels are scaled (nearest by default\n"
               "                               for integer scaling, linear for fit)\n"
               "  --window-size WxH            the window's first size in window mode\n"
               "  --data-dir DIR               read the archives and loose files from DIR\n"
               "  --save-dir DIR               write saved games and screenshots to DIR\n"
               "  --help                       show this text and exit\n"
               "  --version                    show the version and exit\n"
               "\n"
               "Alt+Enter switches between full screen and a window while the game runs.\n"
               "\n"
               "Headless runs, for testers and benchmarks:\n"
               "  --replay FILE                take keyboard, mouse and window events from FILE, on a\n"
               "                               virtual clock that never waits\n"
               "  --record FILE                write the input as the game samples it to FILE\n"
               "  --trace FILE                 write \"<tick> <frame> <hash>\" for every presented frame\n"
               "  --timedemo                   with --replay: print the run's figures at the end\n"
               "  --headless                   no display and no sound device (offscreen and dummy drivers)\n"
               "\n"
               "The game reads visual.pak, morvik.pak and music.pak (and the patches hpatch.001 and\n"
               "hpatch.002 when present) from its data folder; a loose file there takes the place of the\n"
               "archive entry of the same name. The data folder is --data-dir, else the working directory\n"
               "when it holds the three archives, else the folder MORVIK_DATA_DIR names or the installed\n"
               "demo data (<prefix>/share/morvik), whichever holds them first. Screenshots (F11) go to\n"
               "--save-dir, else to the working directory when the data is there, else to\n"
               "$XDG_DATA_HOME/morvik (~/.local/share/morvik).\n",
               stdout);
    std::fflush(stdout);
}

void PrintVersion() {
    std::printf("morvik %s\n", MORVIK_VERSION);
    std::fflush(stdout);
}
