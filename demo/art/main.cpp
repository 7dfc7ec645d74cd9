// morvik-art: draws the demo's sprite art (the mouse cursors and the start menu) as indexed PNG frames with
// a sprite source for each, which "morvik-data act build" compiles.
#include "cursor_art.h"
#include "menu_art.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: morvik-art OUTPUT-DIRECTORY\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    if (!WriteCursorArt(argv[1]) || !WriteMenuArt(argv[1])) {
        std::fprintf(stderr, "morvik-art: cannot write the art into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
