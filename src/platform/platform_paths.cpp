// The user's directories.
#include "platform/platform_state.h"

std::string plat_base_path() {
    const char* path = SDL_GetBasePath();
    return path != nullptr ? std::string(path) : std::string();
}

bool plat_pref_path(const char* organisation, const char* application, std::string* out) {
    char* path = SDL_GetPrefPath(organisation, application);
    if (path == nullptr) {
        return false;
    }
    // The path is copied before SDL_free releases it; a null out still returns true.
    if (out != nullptr) {
        *out = path;
    }
    SDL_free(path);
    return true;
}

bool plat_documents_path(std::string* out) {
    // Unlike the string from SDL_GetPrefPath, this one stays SDL's own, so it is copied and not
    // freed.
    const char* path = SDL_GetUserFolder(SDL_FOLDER_DOCUMENTS);
    if (path == nullptr) {
        return false;
    }
    if (out != nullptr) {
        *out = path;
    }
    return true;
}
