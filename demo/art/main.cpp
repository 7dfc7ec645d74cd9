// morvik-art: draws the demo's sprite art (the mouse cursors and the start menu) as indexed PNG frames with
// a sprite source for each, which "morvik-data act build" compiles; with --icons, the program's icon in
// every size instead.
#include "cursor_art.h"
#include "icon_art.h"
#include "menu_art.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    const bool icons = argc == 3 && std::string(argv[1]) == "--icons";
    if (argc != 2 && !icons) {
        std::fprintf(stderr, "usage: morvik-art [--icons] OUTPUT-DIRECTORY\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[argc - 1], error);
    if (icons) {
        if (!WriteIcons(argv[2])) {
            std::fprintf(stderr, "morvik-art: cannot write the icons into %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (!WriteCursorArt(argv[1]) || !WriteMenuArt(argv[1])) {
        std::fprintf(stderr, "morvik-art: cannot write the art into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
