#include "game/command_line.h"

#include "winshim/window_shim.h"

#include <cstdio>
#include <cstring>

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
    std::fputs("Usage: morvik [--fullscreen | --window] [--help] [--version]\n"
               "\n"
               "  --fullscreen, --full-screen  play full screen (the default)\n"
               "  --window, --windowed         play in a 640x480 window\n"
               "  --help                       show this text and exit\n"
               "  --version                    show the version and exit\n"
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
               "hpatch.002 when present) from the working directory; a loose file there takes the place\n"
               "of the archive entry of the same name.\n",
               stdout);
    std::fflush(stdout);
}

void PrintVersion() {
    std::printf("morvik %s\n", MORVIK_VERSION);
    std::fflush(stdout);
}
