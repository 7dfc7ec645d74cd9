#include "game/required_files.h"

#include "winshim/kernel_services.h"

#include <cstdio>

const char* const requiredFiles[kRequiredFileCount] = {"morvik.pak", "visual.pak", "music.pak"};

bool CheckRequiredFileMissing() {
    for (const char* name : requiredFiles) {
        // Opened as the file layer opens archives, so a FIFO of that name cannot make the check wait.
        HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "File is missing: %s\n", name);
            std::fflush(stderr);
            return true;
        }
        CloseHandle(file);
    }
    return false;
}
