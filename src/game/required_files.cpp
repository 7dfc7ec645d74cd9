#include "game/required_files.h"

#include <cstdio>

const char* const requiredFiles[kRequiredFileCount] = {"morvik.pak", "visual.pak", "music.pak"};

const char* FindMissingRequiredFile() {
    for (const char* name : requiredFiles) {
        std::FILE* file = std::fopen(name, "rb");
        if (file == nullptr) {
            return name;
        }
        std::fclose(file);
    }
    return nullptr;
}
