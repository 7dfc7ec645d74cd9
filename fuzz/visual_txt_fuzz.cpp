// Reads any bytes as the movie list "visual.txt", as a loose file in a private working directory.
#include "graphics/visual_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

char g_directory[] = "/tmp/morvik-visual-fuzz-XXXXXX";

void RemoveDirectory() {
    std::remove("visual.txt");
    rmdir(g_directory);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (mkdtemp(g_directory) == nullptr || chdir(g_directory) != 0) {
        std::abort();
    }
    std::atexit(RemoveDirectory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen("visual.txt", "wb");
    if (file == nullptr) {
        std::abort();
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    if (!LoadVisualTxt()) {
        std::abort();
    }
    // Every name the list holds is terminated inside its field.
    for (const VisualTxtItem& item : VisualTxtItems) {
        if (std::memchr(item.movieName, 0, sizeof(item.movieName)) == nullptr ||
            std::memchr(item.soundName, 0, sizeof(item.soundName)) == nullptr) {
            __builtin_trap();
        }
    }
    return 0;
}
