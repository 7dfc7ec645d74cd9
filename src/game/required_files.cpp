#include "game/required_files.h"

#include "winshim/kernel_services.h"

#include <string>

const char* const requiredFiles[kRequiredFileCount] = {"morvik.pak", "visual.pak", "music.pak"};

const char* FindMissingRequiredFileIn(const std::string& folder) {
    for (const char* name : requiredFiles) {
        const std::string path = folder.empty() ? std::string(name) : folder + "/" + name;
        // Opened as the file layer opens archives, so a FIFO of that name cannot make the check wait.
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return name;
        }
        CloseHandle(file);
    }
    return nullptr;
}

const char* FindMissingRequiredFile() {
    return FindMissingRequiredFileIn("");
}
