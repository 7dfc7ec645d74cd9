// morvik-world-art: draws the demo's fixture, scenery and spell sprites as indexed PNG frames with a sprite
// source for each, which "morvik-data act build" compiles.
#include "world_art.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: morvik-world-art OUTPUT-DIRECTORY\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    if (!WriteFixtureArt(argv[1]) || !WriteSceneryArt(argv[1]) || !WriteSpellArt(argv[1])) {
        std::fprintf(stderr, "morvik-world-art: cannot write the art into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
