// morvik-session-art: draws the art of the demo's running game, the item icons ("item00.act") and the
// loading bar step ("win8.act"), as indexed PNG frames with a sprite source each, which "morvik-data act
// build" compiles, and the selection marker "mark2.bmp".
#include "icon_art.h"
#include "marker_art.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: morvik-session-art OUTPUT-DIRECTORY\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    if (!WriteItemIcons(argv[1]) || !WriteLoadingBar(argv[1]) || !WriteSelectionMarker(argv[1])) {
        std::fprintf(stderr, "morvik-session-art: cannot write the art into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
