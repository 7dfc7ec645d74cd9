// demo-front-end DIR: draws the demo's movies (as PNG frames and lists for "morvik-data movie build"),
// and writes their sounds, "visual.txt" and the menu music into DIR.
#include "front_end_art.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo-front-end DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::filesystem::create_directories(std::filesystem::path(dir) / "files");
    // A calm arpeggio over a minute and a half, the time after which the menu starts it again.
    const std::vector<std::pair<int, int>> menuTune = {
        {57, 2}, {60, 2}, {64, 2}, {69, 2}, {64, 2}, {60, 2}, {57, 4}, {53, 2}, {57, 2},
        {60, 2}, {65, 2}, {60, 2}, {57, 2}, {53, 4}, {55, 2}, {59, 2}, {62, 2}, {67, 2},
        {62, 2}, {59, 2}, {55, 4}, {52, 2}, {56, 2}, {59, 2}, {64, 6}, {0, 4}};
    const bool ok = WriteMovieSources(dir) &&
                    WriteFile(dir + "/files/menu.snd", SynthesiseTune(menuTune, 11025, 150, 90000));
    return ok ? 0 : 1;
}
