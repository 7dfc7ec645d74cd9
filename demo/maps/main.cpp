// demo-maps: draws the demo game's maps (the village, the dungeon and the forest path) as map sources, one
// directory each, which "morvik-data map build" compiles into "village.tmp", "dungeon.tmp" and "forest.tmp".
#include "maps.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo-maps OUTPUT-DIRECTORY\n");
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(out / "village", error);
    std::filesystem::create_directories(out / "dungeon", error);
    std::filesystem::create_directories(out / "forest", error);
    if (!WriteVillage((out / "village").string()) || !WriteDungeon((out / "dungeon").string()) ||
        !WriteForest((out / "forest").string())) {
        return 1;
    }
    return 0;
}
