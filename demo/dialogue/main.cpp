// morvik-dialogue-art: draws the demo's dialogue art into a directory: the font's glyph sheet, the talk-box
// picture, and the frames and sprite source of the faces and question buttons.
#include "dialogue_art.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: morvik-dialogue-art OUTPUT-DIRECTORY\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    if (!WriteFontSheet(argv[1]) || !WriteTalkboxPicture(argv[1]) || !WriteWindowSprites(argv[1])) {
        std::fprintf(stderr, "morvik-dialogue-art: cannot write the art into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
