#include "game/required_files.h"

#include <cstdio>

const char* const requiredFiles[kRequiredFileCount] = {"morvik.pak", "visual.pak", "music.pak"};

bool CheckRequiredFileMissing() {
    for (const char* name : requiredFiles) {
        std::FILE* file = std::fopen(name, "rb");
        if (file == nullptr) {
            std::fprintf(stderr, "File is missing: %s\n", name);
            std::fflush(stderr);
            return true;
        }
        std::fclose(file);
    }
    return false;
}
